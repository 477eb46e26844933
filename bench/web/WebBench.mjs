#!/usr/bin/env node
// The web build's benchmark in headless Chromium, served from loopback by the companion server
// (or a static server beside it): the download sizes (raw and gzip -9), the page's time to its
// first drawn frame and to the interactive menu (a first visit ends at the consent screen, a
// visit after consent at the menu), and the frame times of the menu and the jigsaw on the
// page's own clock (the director's step and the interval between animation frames). Then the
// same page on a line throttled by the browser (10 Mbit/s): the first screen that takes a tap
// on a first visit (the consent screen) and on a second (the menu, from the service worker's
// cache), and for each game, tapped as soon as the menu takes taps on a first visit, how long
// the app waits for that game's package before it starts the game (its own launch, the title
// spoken and the fade, comes on top and is the same on every line). And the menu's frame rate
// in a 1920 x 1080 window at a 3x device pixel ratio.
//   node bench/web/WebBench.mjs [--runs N] [--line-mbit M]   (after scripts/web and the native build)
import { readdirSync, readFileSync, statSync } from 'node:fs';
import { join } from 'node:path';
import { gzipSync } from 'node:zlib';
import { launchBrowser } from '../../tests/web/lib/Browser.js';
import { openGame, storageSaved } from '../../tests/web/lib/GamePage.js';
import { SERVER, WEB_SITE } from '../../tests/web/lib/Paths.js';
import { parseScript } from '../../tests/web/lib/ScriptFile.js';
import { ScriptDriver } from '../../tests/web/lib/ScriptDriver.js';
import { startWebServers } from '../../tests/web/lib/Servers.js';

const GOAL_MENU_MS = 3000;
const GOAL_WASM_GZIP = 3 * 1024 * 1024;
const SAMPLE_MS = 3000;
const runs = Number(process.argv[process.argv.indexOf('--runs') + 1]) || 3;
const lineMbit = Number(process.argv[process.argv.indexOf('--line-mbit') + 1]) || 10;
const GOAL_FIRST_VISIT_MS = 3500;
const GOAL_SECOND_VISIT_MS = 2700;
const GOAL_GAME_WAIT_MS = 2000;
const GOAL_FPS = 58;  // 60 fps, give or take the odd late frame
const HIGH_DENSITY = { width: 1920, height: 1080 };
// The games' tiles in the menu's order (the folders game3_0_en ... game3_7_en).
const GAME_TILES = [[122, 228], [316, 228], [511, 228], [707, 228], [902, 228], [122, 102], [316, 102], [511, 102]];
const CONSENT_TAPS = 'tap 400 352\ntap 400 264\ntap 512 166';

const mib = (bytes) => `${(bytes / 1024 / 1024).toFixed(2)} MiB`;
const ms = (value) => (value === null || value === undefined ? '-' : `${value.toFixed(1)} ms`);
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
function stats(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return {
    mean: sorted.reduce((s, v) => s + v, 0) / sorted.length,
    p99: sorted[Math.min(sorted.length - 1, Math.floor(sorted.length * 0.99))],
    max: sorted[sorted.length - 1],
  };
}

function downloadSizes() {
  // The start package (gamepack.data) and the games' package the page loads beside the app.
  const files = readdirSync(WEB_SITE).filter((file) => !file.endsWith('.gz'));
  return files.map((file) => {
    const path = join(WEB_SITE, file);
    const raw = statSync(path).size;
    return { file, raw, gzip: gzipSync(readFileSync(path), { level: 9 }).length };
  });
}

// The browser's own throttling of the page's line, both ways.
async function throttle(page) {
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('Network.enable');
  const bytesPerSecond = (lineMbit * 1e6) / 8;
  await cdp.send('Network.emulateNetworkConditions', { offline: false, latency: 2, downloadThroughput: bytesPerSecond, uploadThroughput: bytesPerSecond });
}

// Taps on the page's own clock: the driver sends them and steps nothing.
const realTime = { step: async () => {} };

// Navigation start to the first drawn frame and to the first frame of `scene`, on the page's
// own clock (no ?test), in a tab of `context`; `scene` is null when the splash led elsewhere.
async function timeToScene(browser, servers, context, scene, { throttled = false, keep = false } = {}) {
  const session = await openGame(browser, servers, { context, test: false, beforeLoad: throttled ? throttle : null });
  const handle = await session.page.waitForFunction(
    () => window.gamepackTest.scenes.find((s) => s.name !== 'LogoScene'),
    null,
    { timeout: 30_000, polling: 'raf' },
  );
  const reached = await handle.jsonValue();
  const firstFrame = await session.page.evaluate(() => window.gamepackTest.firstFrameAt);
  if (!keep) await session.page.close();
  return { firstFrame, scene: reached.name === scene ? reached.at : null, reached: reached.name, errors: session.errors, session };
}

// A first visit on the throttled line: the consent screen, consent given, the promotion
// closed, and game `index` tapped as soon as the menu is there; the time the app waited for
// the game's package after the tap.
async function firstVisitIntoGame(browser, servers, index) {
  // Without the service worker: its own downloads would pass the page's throttled line by.
  const context = await browser.newContext({ viewport: { width: 1024, height: 614 }, hasTouch: true, serviceWorkers: 'block' });
  const visit = await timeToScene(browser, servers, context, 'PrivacyPopupScene', { throttled: true, keep: true });
  const page = visit.session.page;
  await new ScriptDriver(page, { clock: realTime }).play(parseScript(CONSENT_TAPS));
  await page.waitForFunction(() => window.gamepackTest.scene === 'MainScene', null, { timeout: 30_000 });
  await page.waitForTimeout(1500);  // the promotion popup's entrance
  await new ScriptDriver(page, { clock: realTime }).play(parseScript('tap 852 517'));
  await page.waitForTimeout(300);
  const folder = `game3_${index}_en`;
  const tappedAt = await page.evaluate(() => performance.now());
  const [x, y] = GAME_TILES[index];
  await new ScriptDriver(page, { clock: realTime }).play(parseScript(`tap ${x} ${y}`));
  const readyAt = await (await page.waitForFunction((f) => Module.contentReady(f) && performance.now(), folder, { timeout: 60_000, polling: 'raf' })).jsonValue();
  const opened = await page.waitForFunction(() => /^Game/.test(window.gamepackTest.scene), null, { timeout: 30_000 }).then(() => true, () => false);
  const openedAt = opened ? await page.evaluate(() => window.gamepackTest.scenes.at(-1).at) : null;
  await context.close();
  return { folder, consent: visit.scene, wait: Math.max(0, readyAt - tappedAt), open: openedAt === null ? null : openedAt - tappedAt, errors: visit.session.errors };
}

// Visits on the throttled line: first visits into each game, then a second visit of one of
// them (consent kept, everything in the service worker's cache).
async function throttledVisits(browser, servers) {
  const games = [];
  for (let i = 0; i < GAME_TILES.length; ++i) games.push(await firstVisitIntoGame(browser, servers, i));
  const context = await browser.newContext({ viewport: { width: 1024, height: 614 }, hasTouch: true });
  const setUp = await timeToScene(browser, servers, context, 'PrivacyPopupScene', { throttled: true, keep: true });
  await new ScriptDriver(setUp.session.page, { clock: realTime }).play(parseScript(CONSENT_TAPS));
  await storageSaved(setUp.session.page);
  await setUp.session.page.waitForFunction(async (files) => {
    const names = await caches.keys();
    if (names.length !== 1) return false;
    const kept = (await (await caches.open(names[0])).keys()).map((r) => new URL(r.url).pathname.slice(1));
    return files.every((f) => kept.includes(f));
  }, downloadSizes().filter((f) => f.file.endsWith('.data')).map((f) => f.file), { timeout: 120_000, polling: 500 });
  await setUp.session.page.close();
  const second = [];
  for (let i = 0; i < runs; ++i) second.push(await timeToScene(browser, servers, context, 'MainScene', { throttled: true }));
  await context.close();
  return { games, second };
}

// The director's step times and the animation-frame intervals over a stretch of real time.
async function frameTimes(page) {
  return page.evaluate(async (sampleMs) => {
    const test = window.gamepackTest;
    const startFrame = test.frames;
    const intervals = [];
    let last = performance.now();
    const end = last + sampleMs;
    await new Promise((done) => {
      const tick = (now) => {
        intervals.push(now - last);
        last = now;
        if (now < end) requestAnimationFrame(tick);
        else done();
      };
      requestAnimationFrame(tick);
    });
    const frames = test.frames - startFrame;
    return { steps: test.stepMs.slice(-frames), intervals: intervals.slice(1) };
  }, SAMPLE_MS);
}

// The menu in a large window at a 3x device pixel ratio: the drawing buffer is capped near
// the design size, so the frame rate holds.
async function highDensityMenu(browser, servers) {
  const context = await browser.newContext({ viewport: HIGH_DENSITY, deviceScaleFactor: 3 });
  const session = await openGame(browser, servers, { context, test: false });
  await session.page.waitForFunction(() => window.gamepackTest.scene === 'PrivacyPopupScene', null, { timeout: 30_000 });
  await new ScriptDriver(session.page, { clock: realTime }).play(parseScript(CONSENT_TAPS));
  await session.page.waitForFunction(() => window.gamepackTest.scene === 'MainScene', null, { timeout: 30_000 });
  // Once the games' packages are in: their adding to the file system is no frame's work.
  await session.page.waitForFunction((n) => [...Array(n).keys()].every((i) => Module.contentReady(`game3_${i}_en`)), GAME_TILES.length, { timeout: 60_000 });
  await session.page.waitForTimeout(1500);
  const sample = await frameTimes(session.page);
  const buffer = await session.page.evaluate(() => [document.getElementById('canvas').width, document.getElementById('canvas').height]);
  await context.close();
  return { sample, buffer, errors: session.errors };
}

async function main() {
  const browser = await launchBrowser();
  const servers = await startWebServers(SERVER, WEB_SITE);
  const rows = [];
  try {
    // A first visit: the splash, then the consent screen.
    const first = [];
    for (let i = 0; i < runs; ++i) {
      const context = await browser.newContext({ viewport: { width: 1024, height: 614 }, hasTouch: true });
      first.push(await timeToScene(browser, servers, context, 'PrivacyPopupScene'));
      await context.close();
    }
    // Consent given once (on the test clock); then visits that go straight to the menu.
    const context = await browser.newContext({ viewport: { width: 1024, height: 614 }, hasTouch: true });
    const setUp = await openGame(browser, servers, { context });
    await new ScriptDriver(setUp.page, { clock: setUp.clock }).play(parseScript('wait 2.7\ntap 400 352\ntap 400 264\ntap 512 166\nwait 1'));
    await storageSaved(setUp.page);
    await setUp.page.close();
    const again = [];
    for (let i = 0; i < runs; ++i) again.push(await timeToScene(browser, servers, context, 'MainScene'));

    // Frame times: the menu, then the jigsaw opened by a click.
    const session = await openGame(browser, servers, { context, test: false });
    // (through the consent screen where it was not kept)
    await session.page.waitForFunction(() => window.gamepackTest.scene !== 'LogoScene', null, { timeout: 30_000 });
    const consentAgain = await session.page.evaluate(() => window.gamepackTest.scene === 'PrivacyPopupScene');
    if (consentAgain) await new ScriptDriver(session.page, { clock: { step: async () => {} } }).play(parseScript('tap 400 352\ntap 400 264\ntap 512 166'));
    await session.page.waitForFunction(() => window.gamepackTest.scene === 'MainScene', null, { timeout: 30_000 });
    await session.page.waitForTimeout(1500);
    const menu = await frameTimes(session.page);
    await new ScriptDriver(session.page, { clock: { step: async () => {} } }).play(parseScript('tap 852 517\ntap 122 102'));
    const jigsawOpened = await session.page
      .waitForFunction(() => window.gamepackTest.scene === 'GameJigsawPuzzle', null, { timeout: 15_000 })
      .then(() => true, () => false);
    await session.page.waitForTimeout(5000);
    const jigsaw = jigsawOpened ? await frameTimes(session.page) : null;
    const errors = [...first, ...again].flatMap((r) => r.errors).concat(session.errors);
    const highDensity = await highDensityMenu(browser, servers);
    errors.push(...highDensity.errors);

    const sizes = downloadSizes();
    const wasm = sizes.find((s) => s.file === 'gamepack.wasm');
    const reachedMenu = again.filter((r) => r.scene !== null);
    const menuMs = reachedMenu.length === again.length ? median(again.map((r) => r.scene)) : null;
    const menuGoal = menuMs === null
      ? `not reached: the page showed ${again.map((r) => r.reached).join(', ')} (consent not kept)`
      : `< ${GOAL_MENU_MS} ms: ${menuMs < GOAL_MENU_MS ? 'met' : 'MISSED'}`;
    console.log(`web benchmark (${runs} visits each, loopback server ${servers.pageUrl})\n`);
    console.log('| measure | value | goal |');
    console.log('|---|---|---|');
    for (const s of sizes) rows.push([`${s.file} download (raw / gzip -9)`, `${mib(s.raw)} / ${mib(s.gzip)}`, s === wasm ? `gzip < ${mib(GOAL_WASM_GZIP)}: ${s.gzip < GOAL_WASM_GZIP ? 'met' : 'MISSED'}` : '']);
    rows.push(['first drawn frame (median, first visit)', ms(median(first.map((r) => r.firstFrame))), '']);
    rows.push(['consent screen interactive (median, first visit)', ms(median(first.map((r) => r.scene))), '']);
    rows.push(['first drawn frame (median, after consent)', ms(median(again.map((r) => r.firstFrame))), '']);
    rows.push(['menu interactive (median, after consent)', ms(menuMs), menuGoal]);
    for (const [name, sample] of [['menu', menu], ['jigsaw', jigsaw]]) {
      if (sample === null) {
        rows.push([`${name}: frame times`, `not measured: the ${name} did not open (scene ${await session.page.evaluate(() => window.gamepackTest.scene)})`, '']);
        continue;
      }
      const step = stats(sample.steps), interval = stats(sample.intervals);
      rows.push([`${name}: director step (mean / p99 / max)`, `${ms(step.mean)} / ${ms(step.p99)} / ${ms(step.max)}`, '']);
      rows.push([`${name}: animation frame interval (mean / p99 / max)`, `${ms(interval.mean)} / ${ms(interval.p99)} / ${ms(interval.max)} (${(1000 / interval.mean).toFixed(0)} fps)`, '']);
    }
    const fps = 1000 / stats(highDensity.sample.intervals).mean;
    rows.push([`menu at a ${HIGH_DENSITY.width} x ${HIGH_DENSITY.height} window, 3x pixel ratio: drawing buffer, frame rate`,
      `${highDensity.buffer.join(' x ')}, ${fps.toFixed(0)} fps`, `>= ${GOAL_FPS} fps: ${fps >= GOAL_FPS ? 'met' : 'MISSED'}`]);
    await context.close();

    const line = await throttledVisits(browser, servers);
    const goal = (value, limit) => (value === null ? 'not reached' : `<= ${limit} ms: ${value <= limit ? 'met' : 'MISSED'}`);
    const firstMs = median(line.games.map((g) => g.consent ?? Infinity));
    const secondMs = median(line.second.map((r) => r.scene ?? Infinity));
    rows.push([`${lineMbit} Mbit/s: first screen interactive, first visit (median of ${line.games.length})`, ms(firstMs), goal(firstMs, GOAL_FIRST_VISIT_MS)]);
    rows.push([`${lineMbit} Mbit/s: first drawn frame, second visit (median of ${runs})`, ms(median(line.second.map((r) => r.firstFrame))), '']);
    rows.push([`${lineMbit} Mbit/s: menu interactive, second visit (median of ${runs})`, ms(secondMs), goal(secondMs, GOAL_SECOND_VISIT_MS)]);
    for (const g of line.games) {
      rows.push([`${lineMbit} Mbit/s: ${g.folder} tapped on a first visit: wait for its package (then in the game)`, `${ms(g.wait)} (${ms(g.open)})`, goal(g.wait, GOAL_GAME_WAIT_MS)]);
    }
    errors.push(...line.games.flatMap((g) => g.errors), ...line.second.flatMap((r) => r.errors));
    for (const row of rows) console.log(`| ${row.join(' | ')} |`);
    if (errors.length) console.log(`\nconsole errors:\n${errors.join('\n')}`);
  } finally {
    await browser.close();
    await servers.stop();
  }
}

await main();
