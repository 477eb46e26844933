// The operator console in headless Chromium against the real server started with an admin
// token: without the token the page shows only its 401 view, with it the chart and the table
// show the reports the test sent, per day and promoted package, and follow new ones by
// themselves; the token is asked once and kept for the tab.
import assert from 'node:assert/strict';
import { existsSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';
import { chromiumAvailable, launchBrowser, openPage } from '../lib/Browser.js';
import { SERVER } from '../lib/Paths.js';
import { startCompanionServer } from '../lib/Servers.js';

const TOKEN = 'console-test-token-8c1f';

function config(versionCode) {
  return JSON.stringify({ reply: { status_info: { version_code: versionCode, active: 1 }, popup_period: 24 } });
}

function reportBody(action, target) {
  const targetKey = action === 'click' ? 'click_package' : 'popup_package';
  return `banner=0&${targetKey}=${target}&country=english&home=1&list=0&package=com.app&popup=0&os=android&language=english`;
}

const skip = (!chromiumAvailable() && 'no chromium') || (!existsSync(SERVER) && 'no gamepack-server');

describe('operator console', { skip }, () => {
  let browser, companion, folder;

  async function report(action, target, times = 1) {
    for (let i = 0; i < times; ++i) {
      const reply = await fetch(`${companion.reportUrl}/rpc/mobile/advertise/${action}`, {
        method: 'POST',
        body: reportBody(action, target),
      });
      assert.equal(reply.status, 200);
    }
  }

  // The counts of one line of the chart, oldest day first, today last.
  async function lineCounts(page, target, action) {
    const line = page.locator(`#chart polyline[data-package="${target}"][data-action="${action}"]`);
    return (await line.getAttribute('data-counts')).split(',').map(Number);
  }

  async function signIn(page, token) {
    await page.fill('#token', token);
    await page.click('#login-form button');
  }

  before(async () => {
    folder = mkdtempSync(join(tmpdir(), 'gamepack-console-'));
    writeFileSync(join(folder, 'token'), `${TOKEN}\n`, { mode: 0o600 });
    writeFileSync(join(folder, 'config.json'), config(10));
    companion = await startCompanionServer(SERVER, {
      extraArgs: ['--admin-token-file', join(folder, 'token'), '--config', join(folder, 'config.json'), '--config-poll-ms', '100'],
    });
    browser = await launchBrowser();
    await report('show', 'com.promo.puzzles', 5);
    await report('click', 'com.promo.puzzles', 2);
    await report('show', 'com.promo.animals', 3);
    await report('show', '<img src=x onerror=window.injected=1>');  // any client may send any name
  });

  after(async () => {
    await browser?.close();
    await companion?.stop();
    rmSync(folder, { recursive: true, force: true });
  });

  test('without the token: 401 and only the token prompt', async () => {
    const session = await openPage(browser, { width: 1280, height: 900 });
    const { page } = session;
    const reply = await page.goto(`${companion.reportUrl}/console`);
    assert.equal(reply.status(), 401);
    await page.waitForSelector('#login:not([hidden])');
    assert.equal(await page.isHidden('#console'), true);
    assert.equal((await page.textContent('body')).includes('com.promo'), false);

    await signIn(page, `${TOKEN}-wrong`);
    await page.waitForFunction(() => document.getElementById('login-title').textContent.startsWith('401'));
    assert.equal(await page.isHidden('#console'), true);
    assert.equal(await page.evaluate(() => sessionStorage.length), 0);
    const data = await page.evaluate(async () => (await fetch('/console/data')).status);
    assert.equal(data, 401);
    await session.close();
  });

  test('with the token: the reports per day and package, following new ones', async () => {
    const session = await openPage(browser, { width: 1280, height: 900 });
    const { page } = session;
    await page.goto(`${companion.reportUrl}/console`);
    await signIn(page, TOKEN);
    await page.waitForSelector('#chart polyline');

    const puzzles = await lineCounts(page, 'com.promo.puzzles', 'show');
    assert.equal(puzzles.length, 30);
    assert.deepEqual(puzzles.slice(0, 29), new Array(29).fill(0));
    assert.equal(puzzles[29], 5);
    assert.equal((await lineCounts(page, 'com.promo.puzzles', 'click'))[29], 2);
    assert.equal((await lineCounts(page, 'com.promo.animals', 'show'))[29], 3);
    const row = page.locator('#packages tr[data-package="com.promo.puzzles"] td');
    assert.deepEqual(await row.allTextContents(), ['com.promo.puzzles', '5', '2', '40.0 %', '5', '2']);
    assert.equal(await page.textContent('#today-shows'), '9 / 2');
    assert.equal(await page.textContent('#health-db'), 'reachable');
    assert.match(await page.textContent('#reply'), /"version_code": 10/);
    // A name is shown as text, never run as markup.
    const hostile = page.locator('#packages tr[data-package^="<img"] td').first();
    assert.equal(await hostile.textContent(), '<img src=x onerror=window.injected=1>');
    assert.equal(await page.locator('#console img').count(), 0);
    assert.equal(await page.evaluate(() => window.injected), undefined);

    // It updates itself; a reload keeps the token for the tab.
    await report('show', 'com.promo.animals');
    await page.waitForFunction(() => document.querySelector('#chart polyline[data-package="com.promo.animals"][data-action="show"]')
      ?.getAttribute('data-counts').endsWith(',4'), null, { timeout: 10_000 });
    await page.reload();
    await page.waitForSelector('#chart polyline');
    assert.equal(await page.isHidden('#login'), true);
    assert.deepEqual(session.errors.filter((e) => e.startsWith('page:')), []);
    await session.close();

    // Another tab's storage is its own: the token is asked again.
    const other = await openPage(browser, { width: 1280, height: 900 });
    await other.page.goto(`${companion.reportUrl}/console`);
    await other.page.waitForSelector('#login:not([hidden])');
    await other.close();
  });

  test('a configuration change shows; a bad file is refused and the reply stays', async () => {
    const session = await openPage(browser, { width: 1280, height: 900 });
    const { page } = session;
    await page.goto(`${companion.reportUrl}/console`);
    await signIn(page, TOKEN);
    await page.waitForSelector('#chart polyline');
    const loaded = await page.textContent('#config-loaded');

    writeFileSync(join(folder, 'config.json'), config(11));
    await page.waitForFunction(() => document.getElementById('reply').textContent.includes('"version_code": 11'), null, { timeout: 10_000 });
    const init = await fetch(companion.initUrl, { method: 'POST', body: 'package_name=com.app' });
    assert.equal((await init.json()).status_info.version_code, 11);
    assert.notEqual(await page.textContent('#config-loaded'), loaded);

    writeFileSync(join(folder, 'config.json'), '{"reply": {"status_info": {"active": "yes"}}}');
    await page.waitForSelector('#config-refusal:not([hidden])', { timeout: 10_000 });
    assert.match(await page.textContent('#config-refusal'), /"active" must be an integer/);
    assert.match(await page.textContent('#reply'), /"version_code": 11/);
    await session.close();
  });
});
