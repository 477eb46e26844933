// The game's page in a browser tab, on the test clock: the address with the test options
// (the clock stepped by the test, the seed that fixes every shuffle, the companion server when
// another server serves the page), the requests it sends, and its collected errors.
import { openPage } from './Browser.js';
import { PageClock } from './ScriptDriver.js';
import { SCRIPT_SEED } from './Paths.js';

export function gamePageUrl(servers, { test = true, seed = SCRIPT_SEED, sw = false } = {}) {
  const url = new URL(servers.pageUrl);
  if (test) url.searchParams.set('test', '1');
  // The service worker runs on the test clock only when asked for.
  if (sw) url.searchParams.set('sw', '1');
  if (seed !== null) url.searchParams.set('seed', String(seed));
  // The page's own origin is the default companion server; a page served elsewhere names it.
  if (url.origin !== servers.companion.origin) {
    url.searchParams.set('server', servers.companion.origin);
    url.searchParams.set('reportServer', servers.companion.reportUrl);
  }
  return url.toString();
}

// beforeLoad(page) runs before the page's address is opened (a throttled line, say).
export async function openGame(browser, servers, { context = null, viewport = {}, beforeLoad = null, ...options } = {}) {
  const session = await openPage(browser, { context, ...viewport });
  if (beforeLoad) await beforeLoad(session.page);
  session.requests = [];
  session.page.on('requestfinished', async (request) => {
    const response = await request.response();
    session.requests.push({ method: request.method(), url: request.url(), body: request.postData(), status: response?.status() });
  });
  session.url = gamePageUrl(servers, options);
  await session.page.goto(session.url);
  session.clock = new PageClock(session.page);
  await session.clock.ready();
  return session;
}

// The scenes the page has run so far, as [{name, frame}] (a transition is no scene of its own).
export async function scenesOf(page) {
  return page.evaluate(() => window.gamepackTest.scenes.map((s) => ({ ...s })));
}

// Settles once the writable folder is saved to IndexedDB (saves run outside the frames).
export async function storageSaved(page) {
  await page.evaluate(() => (typeof Module.whenStorageSaved === 'function' ? Module.whenStorageSaved() : null));
}
