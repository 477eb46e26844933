#!/usr/bin/env node
// The web build's benchmark in headless Chromium, served from loopback by the companion server
// (or a static server beside it): the download sizes (raw and gzip -9), the page's time to its
// first drawn frame and to the interactive menu (a first visit ends at the consent screen, a
// visit after consent at the menu), and the frame times of the menu and the jigsaw on the
// page's own clock (the director's step and the interval between animation frames).
//   node bench/web/WebBench.mjs [--runs N]      (after scripts/web and the native build)
import { existsSync, readFileSync, statSync } from 'node:fs';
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
  const files = ['gamepack.wasm', 'gamepack.js', 'gamepack.data', 'gamepack-games.data', 'gamepack-games.js', 'index.html'];
  return files.filter((file) => existsSync(join(WEB_SITE, file))).map((file) => {
    const path = join(WEB_SITE, file);
    const raw = statSync(path).size;
    return { file, raw, gzip: gzipSync(readFileSync(path), { level: 9 }).length };
  });
}

// Navigation start to the first drawn frame and to the first frame of `scene`, on the page's
// own clock (no ?test), in a tab of `context`; `scene` is null when the splash led elsewhere.
async function timeToScene(browser, servers, context, scene) {
  const session = await openGame(browser, servers, { context, test: false });
  const handle = await session.page.waitForFunction(
    () => window.gamepackTest.scenes.find((s) => s.name !== 'LogoScene'),
    null,
    { timeout: 30_000, polling: 'raf' },
  );
  const reached = await handle.jsonValue();
  const firstFrame = await session.page.evaluate(() => window.gamepackTest.firstFrameAt);
  await session.page.close();
  return { firstFrame, scene: reached.name === scene ? reached.at : null, reached: reached.name, errors: session.errors };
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
    for (const row of rows) console.log(`| ${row.join(' | ')} |`);
    if (errors.length) console.log(`\nconsole errors:\n${errors.join('\n')}`);
    await context.close();
  } finally {
    await browser.close();
    await servers.stop();
  }
}

await main();
