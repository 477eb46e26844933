// The page around the app as a visitor meets it: taps land on their targets at any window
// shape by mouse and by touch; the consent screen and the menu react while the games'
// package is still coming; a cut download is tried again and resumed, on a throttled line
// too; the app's end is a page of its own with "Play again"; a phone held upright shows the
// turn picture; the drawing buffer stays near the design size on a dense screen; and a
// second visit starts from the service worker's cache with the server stopped.
import assert from 'node:assert/strict';
import { existsSync, mkdirSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';
import { chromiumAvailable, launchBrowser, openPage } from '../lib/Browser.js';
import { openGame, scenesOf, storageSaved } from '../lib/GamePage.js';
import { readPng } from '../lib/ImageCompare.js';
import { RUNNER, SERVER, WEB_BUILD, WEB_SITE } from '../lib/Paths.js';
import { PageClock, ScriptDriver } from '../lib/ScriptDriver.js';
import { parseScript } from '../lib/ScriptFile.js';
import { startWebServers } from '../lib/Servers.js';

const missing = [
  [chromiumAvailable(), 'chromium'],
  [existsSync(join(WEB_SITE, 'gamepack.wasm')), `the web build (${WEB_SITE}, scripts/web)`],
  [existsSync(RUNNER) && existsSync(SERVER), 'the native build (the runner and the companion server)'],
].filter(([present]) => !present).map(([, what]) => what);
const SHOTS = join(WEB_BUILD, 'test-shapes');

// Consent ticked and accepted, the promotion popup closed by its ✕, the jigsaw's tile tapped:
// each tap must land for the next to mean anything.
const CONSENT = 'wait 2.7\ntap 400 352\ntap 400 264\ntap 512 166\nwait 3.7\n';
const TO_JIGSAW = `${CONSENT}tap 852 517\nwait 0.5\ntap 122 102\nwait 4.5\n`;

async function play(session, script, input = 'mouse') {
  const driver = new ScriptDriver(session.page, { clock: session.clock, input });
  await driver.play(parseScript(script));
}

// Steps the page's clock a tenth of a second at a time until `condition` holds in the page.
async function stepUntil(session, condition, timeoutMs = 60_000) {
  const deadline = Date.now() + timeoutMs;
  while (!(await session.page.evaluate(condition))) {
    if (Date.now() > deadline) throw new Error(`not reached within ${timeoutMs} ms: ${condition}`);
    await play(session, 'wait 0.1');
  }
}

// The menu completes once its start-up reply and its four pictures have come, in real time,
// and opens its promotion a simulated half second later. The app takes the reply, and asks
// for the pictures, only in a step of its clock: step it until all are in, then give the menu
// that second, so that a tap on the promotion's close finds it open.
async function stepUntilTheMenuIsComplete(session) {
  await stepUntil(session, () => {
    const loaded = performance.getEntriesByType('resource').map((entry) => entry.name);
    return loaded.some((name) => name.includes('/init/')) && loaded.filter((name) => name.includes('/images/')).length >= 4;
  });
  await play(session, 'wait 1');
}

async function sceneNames(page) {
  return (await scenesOf(page)).map((s) => s.name);
}

function display(page, id) {
  return page.evaluate((which) => getComputedStyle(document.getElementById(which)).display, id);
}

// A context of its own: a window shape, touch or not, a phone's density.
async function contextFor(browser, { width, height, mobile = false, scale = 1 }) {
  return browser.newContext({ viewport: { width, height }, hasTouch: true, isMobile: mobile, deviceScaleFactor: scale });
}

// Failed requests a test provoked itself are not the page's errors.
function errorsBut(session, pattern) {
  return session.errors.filter((e) => !pattern.test(e));
}

describe('the page around the app', { skip: missing.length > 0 && `missing: ${missing.join(', ')}` }, () => {
  let browser, servers;
  before(async () => {
    browser = await launchBrowser();
    servers = await startWebServers(SERVER, WEB_SITE);
    mkdirSync(SHOTS, { recursive: true });
  });
  after(async () => {
    await browser?.close();
    await servers?.stop();
  });

  const shapes = [
    { width: 1366, height: 657, input: 'mouse' },
    { width: 960, height: 1080, input: 'mouse' },
    { width: 1920, height: 1080, input: 'mouse' },
    { width: 1366, height: 657, input: 'touch' },
    { width: 960, height: 1080, input: 'touch' },
    { width: 844, height: 390, input: 'touch', mobile: true, scale: 3 },
    { width: 844, height: 390, input: 'mouse', mobile: true, scale: 3 },
  ];
  for (const shape of shapes) {
    const name = `${shape.width}x${shape.height}${shape.mobile ? ' phone' : ''}`;
    test(`at ${name} by ${shape.input} the ticks, Accept, the popup's ✕ and a game tile take their taps`, async () => {
      const context = await contextFor(browser, shape);
      const session = await openGame(browser, servers, { context });
      await play(session, CONSENT, shape.input);
      await session.page.screenshot({ path: join(SHOTS, `${name.replace(' ', '-')}-${shape.input}-menu.png`) });
      await play(session, 'tap 852 517\nwait 0.5\ntap 122 102\nwait 4.5', shape.input);
      await session.page.screenshot({ path: join(SHOTS, `${name.replace(' ', '-')}-${shape.input}-jigsaw.png`) });
      assert.deepEqual(await sceneNames(session.page), ['LogoScene', 'PrivacyPopupScene', 'MainScene', 'GameJigsawPuzzle']);
      assert.deepEqual(session.errors, []);
      await context.close();
    });
  }

  test('the drawing buffer stays near the design size at a 3x pixel ratio, the canvas fills the window', async () => {
    for (const [shape, buffer, css] of [
      [{ width: 1920, height: 1080, scale: 3 }, [1536, 921], [1800, 1080]],
      [{ width: 844, height: 390, scale: 3, mobile: true }, [1536, 922], [650, 390]],
      [{ width: 1024, height: 614, scale: 1 }, [1024, 614], [1024, 614]],
    ]) {
      const context = await contextFor(browser, shape);
      const session = await openGame(browser, servers, { context });
      await session.clock.step(5);
      const got = await session.page.evaluate(() => {
        const c = document.getElementById('canvas'), box = c.getBoundingClientRect();
        return { buffer: [c.width, c.height], css: [Math.round(box.width), Math.round(box.height)] };
      });
      assert.ok(got.css.every((v, i) => Math.abs(v - css[i]) <= 1), `${shape.width}x${shape.height}: ${got.css}`);
      assert.ok(Math.abs(got.buffer[0] - buffer[0]) <= 1 && Math.abs(got.buffer[1] - buffer[1]) <= 1, `${shape.width}x${shape.height}: ${got.buffer}`);
      await context.close();
    }
  });

  test('the consent screen and the menu react before the games\' package is in; a game waits for it', async () => {
    const context = await contextFor(browser, { width: 1024, height: 614 });
    let release;
    const held = new Promise((done) => (release = done));
    await context.route('**/gamepack-game3_*.data', async (route) => {
      await held;
      await route.continue();
    });
    const session = await openGame(browser, servers, { context });
    await play(session, `${CONSENT}tap 852 517\nwait 0.5\ntap 122 102\nwait 1`);
    assert.deepEqual(await sceneNames(session.page), ['LogoScene', 'PrivacyPopupScene', 'MainScene']);
    assert.equal(await session.page.evaluate(() => Module.contentReady('game3_5_en')), false);
    assert.equal(await display(session.page, 'wait'), 'flex');
    await session.page.screenshot({ path: join(SHOTS, 'waiting-for-a-game.png') });
    release();
    await session.page.waitForFunction(() => Module.contentReady('game3_5_en'), null, { timeout: 30_000 });
    await session.clock.step(270);
    assert.equal((await sceneNames(session.page)).at(-1), 'GameJigsawPuzzle');
    assert.equal(await display(session.page, 'wait'), 'none');
    assert.deepEqual(session.errors, []);
    await context.close();
  });

  // The first try of each package is cut in the middle: the page says so, tries again, and
  // the app starts and a game opens.
  for (const file of ['gamepack.data', 'gamepack-common.data', 'gamepack-game3_5_en.data']) {
    test(`a download of ${file} cut in the middle is tried again and the game goes on`, async () => {
      const context = await contextFor(browser, { width: 1024, height: 614 });
      let tries = 0;
      await context.route(`**/${file}`, async (route) => {
        tries += 1;
        if (tries > 1) return route.continue();
        const whole = await (await route.fetch()).body();
        await route.fulfill({ status: 200, contentType: 'application/octet-stream', body: whole.subarray(0, whole.length >> 1) });
      });
      const session = await openGame(browser, servers, { context });
      await play(session, CONSENT);
      await session.page.waitForFunction(() => Module.contentReady('game3_5_en'), null, { timeout: 30_000 });
      await stepUntilTheMenuIsComplete(session);
      await play(session, 'tap 852 517\nwait 0.5\ntap 122 102\nwait 4.5');
      assert.deepEqual(await sceneNames(session.page), ['LogoScene', 'PrivacyPopupScene', 'MainScene', 'GameJigsawPuzzle']);
      assert.equal(tries, 2);
      assert.ok(session.log.some((line) => line.includes(`${file}: cut after`) && line.includes('trying again in 1 s')), session.log.join('\n'));
      assert.deepEqual(session.errors, []);
      await context.close();
    });
  }

  // On a line the browser throttles (40 Mbit/s), the games' package's first try breaks off:
  // the connection reset while the request waits on the slow line, or the body cut in half.
  // The page tries again on the same throttled line and the game opens.
  for (const [how, cut] of [
    ['reset while it waits', async (route) => { await new Promise((done) => setTimeout(done, 500)); await route.abort('connectionreset'); }],
    ['cut in half', async (route) => {
      const whole = await (await route.fetch()).body();
      await route.fulfill({ status: 200, contentType: 'application/octet-stream', body: whole.subarray(0, whole.length >> 1) });
    }],
  ]) {
    test(`on a throttled line, the games' package ${how} is tried again and the game opens`, async () => {
      const context = await contextFor(browser, { width: 1024, height: 614 });
      let tries = 0;
      await context.route('**/gamepack-game3_5_en.data', (route) => (++tries === 1 ? cut(route) : route.continue()));
      const throttle = async (page) => {
        const cdp = await page.context().newCDPSession(page);
        await cdp.send('Network.enable');
        await cdp.send('Network.emulateNetworkConditions', { offline: false, latency: 20, downloadThroughput: 5e6, uploadThroughput: 5e6 });
      };
      const session = await openGame(browser, servers, { context, beforeLoad: throttle });
      await play(session, CONSENT);
      await session.page.waitForFunction(() => Module.contentReady('game3_5_en'), null, { timeout: 60_000 });
      await stepUntilTheMenuIsComplete(session);  // over the slow line
      await play(session, 'tap 852 517\nwait 0.5\ntap 122 102\nwait 4.5');
      assert.deepEqual(await sceneNames(session.page), ['LogoScene', 'PrivacyPopupScene', 'MainScene', 'GameJigsawPuzzle']);
      assert.equal(tries, 2);
      assert.ok(session.log.some((line) => line.includes('gamepack-game3_5_en.data') && line.includes('trying again in 1 s')), session.log.join('\n'));
      assert.deepEqual(errorsBut(session, /ERR_CONNECTION_RESET/), []);
      await context.close();
    });
  }

  test('the retry is shown on the loading screen while the line is down', async () => {
    const context = await contextFor(browser, { width: 1024, height: 614 });
    let tries = 0;
    await context.route('**/gamepack.data', (route) => (++tries < 3 ? route.abort('connectionreset') : route.continue()));
    const session = await openPage(browser, { context });
    await session.page.goto(`${servers.pageUrl}?test=1`);
    await session.page.waitForFunction(() => /Trying again/.test(document.getElementById('status').textContent));
    assert.equal(await display(session.page, 'loading'), 'flex');
    await session.page.screenshot({ path: join(SHOTS, 'loading-retry.png') });
    await new PageClock(session.page).ready();
    assert.equal(tries, 3);
    assert.deepEqual(errorsBut(session, /ERR_CONNECTION_RESET/), []);
    await context.close();
  });

  test('when the app ends, its end page starts it again and back then leaves the page', async () => {
    const context = await contextFor(browser, { width: 1024, height: 614 });
    const session = await openGame(browser, servers, { context });
    // "Yes" to the quit question.
    await play(session, `${CONSENT}tap 852 517\nwait 0.5\nkey back\nwait 0.5\ntap 652 279\nwait 0.2`);
    assert.equal(await display(session.page, 'ended'), 'flex');
    assert.equal(await session.page.evaluate(() => getComputedStyle(document.getElementById('canvas')).visibility), 'hidden');
    await session.page.screenshot({ path: join(SHOTS, 'ended.png') });
    await session.page.getByRole('button', { name: 'Play again' }).click();
    session.clock = new PageClock(session.page);
    await session.clock.ready();
    await play(session, 'wait 6.4\nkey back\nwait 0.5\ntap 652 279\nwait 0.2');
    assert.deepEqual(await sceneNames(session.page), ['LogoScene', 'MainScene']);
    assert.equal(await display(session.page, 'ended'), 'flex');
    await session.page.goBack();
    assert.equal(session.page.url(), 'about:blank');
    assert.deepEqual(session.errors, []);
    await context.close();
  });

  test('a phone held upright shows the turn picture; turned, its first tap goes full screen', async () => {
    const context = await contextFor(browser, { width: 390, height: 844, mobile: true, scale: 3 });
    await context.addInitScript(() => {
      window.fullScreenAsked = 0;
      Element.prototype.requestFullscreen = function() {
        window.fullScreenAsked += 1;
        return Promise.resolve();
      };
      Object.defineProperty(Document.prototype, 'fullscreenElement', {
        get() { return window.fullScreenAsked ? document.documentElement : null; },
      });
    });
    const session = await openGame(browser, servers, { context });
    await session.clock.step(30);
    assert.equal(await display(session.page, 'turn'), 'flex');
    await session.page.screenshot({ path: join(SHOTS, 'phone-upright.png') });
    await session.page.setViewportSize({ width: 844, height: 390 });
    assert.equal(await display(session.page, 'turn'), 'none');
    await play(session, CONSENT, 'touch');
    assert.equal(await session.page.evaluate(() => window.fullScreenAsked), 1);
    assert.deepEqual(await sceneNames(session.page), ['LogoScene', 'PrivacyPopupScene', 'MainScene']);
    assert.deepEqual(session.errors, []);
    await context.close();
  });

  test('the manifest names the game, asks for landscape and full screen, and its icons are drawn', async () => {
    const manifest = JSON.parse(readFileSync(join(WEB_SITE, 'manifest.webmanifest'), 'utf8'));
    assert.deepEqual([manifest.name, manifest.display, manifest.orientation], ['Play Land', 'fullscreen', 'landscape']);
    for (const icon of manifest.icons) {
      const png = readPng(join(WEB_SITE, icon.src));
      assert.equal(`${png.width}x${png.height}`, icon.sizes);
    }
    for (const build of ['CMakeCache.txt', 'build.ninja', 'compile_commands.json']) assert.ok(!existsSync(join(WEB_SITE, build)), build);
  });

  test('a second visit starts from the service worker with the server stopped', async () => {
    const own = await startWebServers(SERVER, WEB_SITE);
    const context = await contextFor(browser, { width: 1024, height: 614 });
    const session = await openGame(browser, own, { context, sw: true });
    await play(session, CONSENT);
    await storageSaved(session.page);
    // Everything of the build in one cache once the games' package is in.
    await session.page.waitForFunction(async () => {
      if (!navigator.serviceWorker.controller || ![0, 1, 2, 3, 4, 5, 6, 7].every((i) => Module.contentReady(`game3_${i}_en`))) return false;
      const names = await caches.keys();
      if (names.length !== 1) return false;
      const kept = (await (await caches.open(names[0])).keys()).map((r) => new URL(r.url).pathname);
      return ['gamepack.data', 'gamepack-common.data', 'gamepack-common.js', ...[0, 1, 2, 3, 4, 5, 6, 7].flatMap((i) => [`gamepack-game3_${i}_en.data`, `gamepack-game3_${i}_en.js`]), 'gamepack.wasm', 'gamepack.js'].every((f) => kept.includes(`/${f}`));
    }, null, { timeout: 30_000, polling: 200 });
    await own.stop();
    await session.page.reload();
    session.clock = new PageClock(session.page);
    await session.clock.ready(20_000).catch(async (e) => {
      console.log(session.log.slice(-30).join('\n'));
      console.log(JSON.stringify(await session.page.evaluate(async () => ({
        resources: performance.getEntriesByType('resource').map((r) => `${r.name} ${r.responseStatus} ${r.transferSize}`),
        cached: (await (await caches.open((await caches.keys())[0])).keys()).map((r) => r.url),
        controlled: !!navigator.serviceWorker.controller,
      }))));
      throw e;
    });
    await play(session, 'wait 6.4');
    await session.page.waitForFunction(() => [0, 1, 2, 3, 4, 5, 6, 7].every((i) => Module.contentReady(`game3_${i}_en`)), null, { timeout: 10_000 });
    await session.page.screenshot({ path: join(SHOTS, 'offline-menu.png') });
    assert.deepEqual(await sceneNames(session.page), ['LogoScene', 'MainScene']);
    assert.deepEqual(errorsBut(session, /init\/v2|ERR_CONNECTION_REFUSED|Failed to load resource/), []);
    await context.close();
  });
});
