// The web build in headless Chromium: the page loads and draws; the demo (consent, menu, the
// jigsaw solved, home, a visit to each other game) plays as on the desktop, frame for frame and
// scene for scene; the start-up request reaches the companion server; consent and the sound
// switch survive a reload; and the console stays free of errors throughout.
import assert from 'node:assert/strict';
import { existsSync, readFileSync, rmSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';
import { chromiumAvailable, launchBrowser } from '../lib/Browser.js';
import { desktopFrames } from '../lib/DesktopFrames.js';
import { openGame, scenesOf, storageSaved } from '../lib/GamePage.js';
import { compareImages, readPng } from '../lib/ImageCompare.js';
import { DEMO_SCRIPT, RUNNER, SERVER, WEB_BUILD, WEB_SITE } from '../lib/Paths.js';
import { loadScript, parseScript } from '../lib/ScriptFile.js';
import { ScriptDriver } from '../lib/ScriptDriver.js';
import { compareShots, traceScenes } from '../lib/ShotComparison.js';
import { startCompanionServer, startWebServers } from '../lib/Servers.js';

const missing = [
  [chromiumAvailable(), 'chromium'],
  [existsSync(join(WEB_SITE, 'gamepack.wasm')), `the web build (${WEB_BUILD}, scripts/web)`],
  [existsSync(RUNNER) && existsSync(SERVER), 'the native build (the runner and the companion server)'],
].filter(([present]) => !present).map(([, what]) => what);
const FRAMES_OUT = join(WEB_BUILD, 'test-frames');

// The script's shots as the page draws them, keyed by file name.
async function playOnPage(session, commands) {
  const shots = new Map();
  const driver = new ScriptDriver(session.page, {
    clock: session.clock,
    input: ScriptDriver.inputFor(commands),
    onShot: (file, png) => shots.set(file, png),
  });
  await driver.play(commands);
  return shots;
}

describe('the game in the browser', { skip: missing.length > 0 && `missing: ${missing.join(', ')}` }, () => {
  let browser, servers;
  before(async () => {
    browser = await launchBrowser();
    servers = await startWebServers(SERVER, WEB_SITE);
  });
  after(async () => {
    await browser?.close();
    await servers?.stop();
  });

  test('the page loads, draws its first frame and hides the loading screen', async () => {
    const session = await openGame(browser, servers);
    await session.clock.step(30);
    const canvas = await session.page.evaluate(() => {
      const c = document.querySelector('canvas');
      return { width: c.width, height: c.height, loading: getComputedStyle(document.getElementById('loading')).display, title: document.title };
    });
    assert.deepEqual(canvas, { width: 1024, height: 614, loading: 'none', title: 'Play Land' });
    const splash = readPng(await new ScriptDriver(session.page).screenshot());
    const black = { width: 1024, height: 614, data: Buffer.alloc(1024 * 614 * 4) };
    assert.ok(!compareImages(splash, black).within, 'the first frames are drawn, not black');
    assert.deepEqual(session.errors, []);
    await session.close();
  });

  describe('the demo, as the desktop runner plays it', () => {
    const commands = loadScript(DEMO_SCRIPT);
    let session, pageShots, desktop, desktopServer, pageScenes;
    before(async () => {
      desktopServer = await startCompanionServer(SERVER);
      const desktopRun = desktopFrames(DEMO_SCRIPT, desktopServer);
      session = await openGame(browser, servers);
      pageShots = await playOnPage(session, commands);
      pageScenes = await scenesOf(session.page);
      desktop = await desktopRun;
    });
    after(async () => {
      await session?.close();
      await desktopServer?.stop();
      if (desktop) rmSync(desktop, { recursive: true, force: true });
    });

    test('every shot matches the desktop frame', () => {
      // The games deal from the seed alike on both (the same rand and shuffle), so the shots
      // inside the games are compared whole too: the jigsaw solved by the same drags.
      assert.equal(pageShots.size, commands.filter((c) => c.kind === 'shot').length);
      const results = compareShots(pageShots, desktop, FRAMES_OUT);
      const report = results.map((r) => `${r.within ? 'ok  ' : 'FAIL'} ${r.file}: ${r.summary}`).join('\n');
      console.log(`frames in ${FRAMES_OUT}\n${report}`);
      assert.ok(results.every((r) => r.within), report);
    });

    test('the same scenes in the same frames', () => {
      const expected = traceScenes(readFileSync(join(desktop, 'trace.jsonl'), 'utf8'));
      assert.ok(expected.length >= 10, 'the desktop visited the menu and the games');
      assert.deepEqual(pageScenes.map((s) => s.name), expected.map((s) => s.name));
      pageScenes.forEach((s, i) => assert.ok(Math.abs(s.frame - expected[i].frame) <= 2, `${s.name} in frame ${s.frame}, on the desktop ${expected[i].frame}`));
    });

    test('the start-up request reached the companion server, and the promotion was reported', async () => {
      // As often as on the desktop: each visit of the menu asks again.
      const trace = readFileSync(join(desktop, 'trace.jsonl'), 'utf8').split('\n').filter(Boolean).map((l) => JSON.parse(l));
      const desktopInit = trace.filter((e) => e.type === 'http' && e.url.endsWith('/init/v2'));
      const init = session.requests.filter((r) => r.url === servers.companion.initUrl);
      assert.ok(desktopInit.length >= 1);
      assert.equal(init.length, desktopInit.length, JSON.stringify(session.requests.map((r) => r.url)));
      assert.equal(init[0].method, 'POST');
      assert.equal(init[0].status, 200);
      assert.match(init[0].body, /package_name=/);
      const stats = await servers.companion.stats();
      assert.ok(JSON.stringify(stats).includes('show'), `reports: ${JSON.stringify(stats)}`);
    });

    test('no console error', () => {
      assert.deepEqual(session.errors, []);
    });
  });

  // On a slow network the games' package comes after the menu: a game tapped at once opens
  // with its pictures once the package is in, its progress shown over the menu meanwhile.
  test('a game tapped before the games arrived opens with its pictures once they are in', async () => {
    const context = await browser.newContext({ viewport: { width: 1024, height: 614 }, hasTouch: true });
    const toMenu = 'wait 2.7\nwait 3.7\n';
    const toJigsaw = 'tap 122 102\nwait 4.5\nshot jigsaw.png\n';
    const setUp = await openGame(browser, servers, { context });
    await playOnPage(setUp, parseScript('wait 2.7\ntap 400 352\ntap 400 264\ntap 512 166\nwait 3.7\ntap 852 517\nwait 0.5'));
    await storageSaved(setUp.page);
    await setUp.page.close();
    const onTime = await openGame(browser, servers, { context });
    const expected = await playOnPage(onTime, parseScript(toMenu + toJigsaw));
    await onTime.page.close();

    let release;
    const held = new Promise((done) => (release = done));
    await context.route('**/gamepack-game3_*.data', async (route) => {
      await held;
      await route.continue();
    });
    const late = await openGame(browser, servers, { context });
    await playOnPage(late, parseScript(`${toMenu}tap 122 102\nwait 1`));
    const waiting = await late.page.evaluate(() => ({
      scene: window.gamepackTest.scene,
      wait: getComputedStyle(document.getElementById('wait')).display,
      line: document.getElementById('wait-line').textContent,
    }));
    assert.deepEqual({ ...waiting, line: waiting.line.replace(/\d+/, 'N') }, { scene: 'MainScene', wait: 'flex', line: 'Loading… N %' });
    release();
    await late.page.waitForFunction(() => window.Module.contentReady('game3_5_en'), null, { timeout: 30_000 });
    const shots = await playOnPage(late, parseScript('wait 4.5\nshot jigsaw.png'));
    const scenes = (await scenesOf(late.page)).map((s) => s.name);
    assert.equal(scenes.at(-1), 'GameJigsawPuzzle', `scenes: ${scenes}`);
    const same = compareImages(readPng(shots.get('jigsaw.png')), readPng(expected.get('jigsaw.png')));
    assert.ok(same.within, `the jigsaw opened late as on time: ${same.summary}`);
    assert.equal(await late.page.evaluate(() => getComputedStyle(document.getElementById('wait')).display), 'none');
    assert.deepEqual(late.log.filter((line) => /not found|cannot open|cannot read/.test(line)), []);
    assert.deepEqual([...setUp.errors, ...onTime.errors, ...late.errors], []);
    await context.close();
  });

  test('consent and the sound switch survive a reload', async () => {
    const context = await browser.newContext({ viewport: { width: 1024, height: 614 }, hasTouch: true });
    const session = await openGame(browser, servers, { context });
    const toPauseWithSoundOff = parseScript(`
      wait 2.7
      tap 400 352
      tap 400 264
      tap 512 166       # consent
      wait 3.7
      tap 852 517       # the promotion popup
      wait 0.5
      tap 122 102       # the jigsaw
      wait 4.5
      tap 984 574       # pause
      wait 0.5
      shot sound-on.png
      tap 511 307       # the sound switch
      wait 0.5
      shot sound-off.png
      tap 420 307       # home
      wait 4`);
    const before = await playOnPage(session, toPauseWithSoundOff);
    // The settings reach IndexedDB after their flush, outside the frames.
    await storageSaved(session.page);
    await session.page.reload();
    await session.clock.ready();
    const reopened = await playOnPage(session, parseScript(`
      wait 2.7
      wait 3.7
      shot menu.png
      tap 122 102
      wait 4.5
      tap 984 574
      wait 0.5
      shot paused.png`));
    const scenes = (await scenesOf(session.page)).map((s) => s.name);
    assert.ok(!scenes.some((name) => /Privacy/.test(name)), `no consent screen after the reload: ${scenes}`);
    // The pause panel's buttons, the sound switch among them.
    const panel = { x: 370, y: 250, width: 290, height: 115 };
    const off = compareImages(readPng(reopened.get('paused.png')), readPng(before.get('sound-off.png')), { meanPerChannel: 3, shareOver: 0.01 }, { region: panel });
    const on = compareImages(readPng(reopened.get('paused.png')), readPng(before.get('sound-on.png')), { meanPerChannel: 3, shareOver: 0.01 }, { region: panel });
    assert.ok(off.within && !on.within, `sound switch after the reload: as off ${off.summary}; as on ${on.summary}`);
    assert.deepEqual(session.errors, []);
    await context.close();
  });
});
