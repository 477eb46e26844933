// Debian's Chromium, headless, with WebGL 1 drawn by SwiftShader (no GPU here), driven by
// playwright-core; no browser of playwright's own is downloaded.
import { existsSync } from 'node:fs';
import { chromium } from 'playwright-core';

export const CHROMIUM = process.env.GAMEPACK_CHROMIUM || '/usr/bin/chromium';
export const CHROMIUM_FLAGS = [
  '--headless=new',
  '--no-sandbox',
  '--use-gl=angle',
  '--use-angle=swiftshader-webgl',
  '--enable-unsafe-swiftshader',
  '--ignore-gpu-blocklist',
  // A page in a headless tab is never hidden: its animation frames keep coming.
  '--disable-background-timer-throttling',
  '--disable-renderer-backgrounding',
  '--autoplay-policy=no-user-gesture-required',
];

export function chromiumAvailable() {
  return existsSync(CHROMIUM);
}

export async function launchBrowser() {
  return chromium.launch({ executablePath: CHROMIUM, args: CHROMIUM_FLAGS, headless: true });
}

// A page in a fresh context (its own storage) of the design size, touch enabled; collects
// what the console and the page report as errors.
export async function openPage(browser, { width = 1024, height = 614, context = null } = {}) {
  const owned = context === null;
  const ctx = context ?? (await browser.newContext({ viewport: { width, height }, hasTouch: true }));
  const page = await ctx.newPage();
  const errors = [];
  const log = [];
  page.on('console', (message) => {
    log.push(`${message.type()}: ${message.text()}`);
    if (message.type() === 'error') errors.push(`console: ${message.text()} (${message.location().url})`);
  });
  page.on('pageerror', (error) => errors.push(`page: ${error.message}`));
  // A request the page stopped itself (a background download giving way) is no failure.
  page.on('requestfailed', (request) => {
    if (request.failure()?.errorText === 'net::ERR_ABORTED') return;
    errors.push(`request failed: ${request.url()} (${request.failure()?.errorText})`);
  });
  return {
    page,
    context: ctx,
    errors,
    log,
    close: async () => (owned ? ctx.close() : page.close()),
  };
}
