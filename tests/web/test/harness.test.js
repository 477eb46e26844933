// The test harness itself, on a stand-in page: scripts read as the runner reads them, touches
// arrive at the design points and frames the runner would deliver them on, and the frame
// comparison passes the desktop's own frame drawn by WebGL while it fails a different scene.
import assert from 'node:assert/strict';
import { copyFileSync, existsSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';
import { chromiumAvailable, launchBrowser, openPage } from '../lib/Browser.js';
import { desktopFrames } from '../lib/DesktopFrames.js';
import { compareImages, readPng } from '../lib/ImageCompare.js';
import { DEMO_SCRIPT, PLAY_SCRIPTS, RUNNER } from '../lib/Paths.js';
import { parseScript, loadScript } from '../lib/ScriptFile.js';
import { ScriptDriver } from '../lib/ScriptDriver.js';
import { startStaticServer } from '../lib/Servers.js';

const FIXTURE = new URL('../fixture/index.html', import.meta.url).pathname;

describe('script reader', () => {
  test('reads every script the runner plays', async () => {
    const { readdirSync } = await import('node:fs');
    for (const name of readdirSync(PLAY_SCRIPTS)) assert.ok(loadScript(join(PLAY_SCRIPTS, name)).length > 0, name);
    const demo = loadScript(DEMO_SCRIPT);
    assert.deepEqual(demo[0], { kind: 'wait', seconds: 1.2, line: 5 });
  });

  const bad = [
    ['wait -1', /wait takes seconds/],
    ['wait 2000000', /wait takes seconds/],
    ['tap 1', /tap takes X Y/],
    ['tap 1 2 3', /tap takes X Y/],
    ['down 32 1 2', /touch id/],
    ['down 1.5 1 2', /touch id/],
    ['drag 1 2 3 4', /drag takes/],
    ['key home', /only key/],
    ['monkey 5 -1', /seed/],
    ['jump 1', /unknown command "jump"/],
    ['tap 1e 2', /tap takes X Y/],
  ];
  for (const [line, message] of bad) {
    test(`refuses "${line}" naming its line`, () => {
      assert.throws(() => parseScript(`# comment\n\n${line}\n`), (e) => e.message.startsWith('script line 3:') && message.test(e.message));
    });
  }

  test('comments and blank lines are skipped, numbers as the runner writes them', () => {
    assert.deepEqual(parseScript('  tap 1.5 .5  # here\nkey back\n'), [
      { kind: 'tap', x: 1.5, y: 0.5, line: 1 },
      { kind: 'back', line: 2 },
    ]);
  });
});

describe('driver and comparison on a stand-in page', { skip: !chromiumAvailable() && 'no chromium' }, () => {
  let browser, files, folder;
  before(async () => {
    folder = mkdtempSync(join(tmpdir(), 'gamepack-harness-'));
    copyFileSync(FIXTURE, join(folder, 'index.html'));
    browser = await launchBrowser();
  });
  after(async () => {
    await browser?.close();
    await files?.stop();
    rmSync(folder, { recursive: true, force: true });
  });

  async function harnessPage(query = '', viewport = {}) {
    files ??= await startStaticServer(folder);
    const session = await openPage(browser, viewport);
    await session.page.goto(files.url + query);
    await session.page.waitForFunction(() => window.gamepackTest?.running);
    return session;
  }

  // Each touch lands at its design point on the frame after the previous command's frames.
  for (const [viewport, input] of [[{ width: 1024, height: 614 }, 'mouse'], [{ width: 800, height: 600 }, 'touch']]) {
    test(`touches at design points on a ${viewport.width}x${viewport.height} canvas by ${input}`, async () => {
      const session = await harnessPage('', viewport);
      const script = parseScript('wait 0.5\ntap 100 50\ndrag 1000 600 500 300 0.05\nkey back\n' +
        (input === 'touch' ? 'down 0 10 10\ndown 1 900 500\nmove 1 800 400\nup 1 800 400\nup 0 10 10\n' : ''));
      const driver = new ScriptDriver(session.page, { input });
      await driver.play(script);
      const got = await session.page.evaluate(() => window.gamepackTest.touches);
      // type, id, design x, y, frame
      const expected = [
        ['down', 0, 100, 50, 31], ['up', 0, 100, 50, 32],
        // three moves of 1/60 s along the line
        ['down', 0, 1000, 600, 33], ['move', 0, 833.33, 500, 34], ['move', 0, 666.67, 400, 35],
        ['move', 0, 500, 300, 36], ['up', 0, 500, 300, 37],
        ['back', undefined, null, null, 38],
      ];
      if (input === 'touch') {
        expected.push(['down', 0, 10, 10, 39], ['down', 1, 900, 500, 40], ['move', 1, 800, 400, 41],
          ['up', 1, 800, 400, 42], ['up', 0, 10, 10, 43]);
      }
      assert.equal(got.length, expected.length, JSON.stringify(got));
      // One CSS pixel of the smaller canvas is more than a design point.
      const slack = 1024 / viewport.width + 0.01;
      expected.forEach(([type, id, x, y, frame], i) => {
        assert.deepEqual([got[i].type, got[i].id, got[i].frame], [type, id, frame], `touch ${i}`);
        if (x === null) return;
        assert.ok(Math.abs(got[i].x - x) <= slack && Math.abs(got[i].y - y) <= slack, `touch ${i} at ${got[i].x},${got[i].y}`);
      });
      assert.deepEqual(session.errors, []);
      await session.close();
    });
  }

  test('the desktop frame drawn by WebGL matches it; another scene does not', { skip: !existsSync(RUNNER) && 'no desktop runner' }, async () => {
    const script = join(folder, 'two-shots.script');
    writeFileSync(script, 'wait 1.2\nshot splash.png\nwait 1.5\nshot consent.png\n');
    const frames = await desktopFrames(script, {});
    const splash = readPng(join(frames, 'splash.png')), consent = readPng(join(frames, 'consent.png'));
    assert.equal(splash.width, 1024);
    copyFileSync(join(frames, 'consent.png'), join(folder, 'consent.png'));
    const session = await harnessPage('?picture=consent.png', { width: 1024, height: 614 });
    const shown = readPng(await new ScriptDriver(session.page).screenshot());
    const same = compareImages(shown, consent);
    assert.ok(same.within, same.summary);
    const other = compareImages(shown, splash);
    assert.ok(!other.within, other.summary);
    const flipped = { ...consent, data: Buffer.alloc(consent.data.length) };
    const row = consent.width * 4;
    for (let y = 0; y < consent.height; ++y) consent.data.copy(flipped.data, y * row, (consent.height - 1 - y) * row, (consent.height - y) * row);
    const upsideDown = compareImages(shown, flipped);
    assert.ok(!upsideDown.within, upsideDown.summary);
    await session.close();
    rmSync(frames, { recursive: true, force: true });
  });
});
