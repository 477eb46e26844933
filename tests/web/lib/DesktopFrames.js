// The desktop runner's frames of a script: it plays the script headless in a folder of its
// own, against the same companion server the page talks to, and writes the script's shots.
import { spawn } from 'node:child_process';
import { mkdirSync, mkdtempSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { RUNNER, SCRIPT_SEED } from './Paths.js';

export async function desktopFrames(scriptPath, { initUrl, reportUrl, seed = SCRIPT_SEED, out = null } = {}) {
  const folder = out ?? mkdtempSync(join(tmpdir(), 'gamepack-desktop-frames-'));
  mkdirSync(folder, { recursive: true });
  const args = ['--headless', '--script', scriptPath, '--seed', String(seed), '--trace', join(folder, 'trace.jsonl')];
  if (initUrl) args.push('--init-url', initUrl, '--report-url', reportUrl);
  else args.push('--offline');
  const child = spawn(RUNNER, args, {
    cwd: folder,
    stdio: ['ignore', 'ignore', 'pipe'],
    env: { ...process.env, MESA_SHADER_CACHE_DISABLE: 'true' },
  });
  const stderr = [];
  child.stderr.on('data', (chunk) => stderr.push(chunk));
  const code = await new Promise((done) => child.on('exit', done));
  if (code !== 0) throw new Error(`the desktop runner ended with ${code}: ${Buffer.concat(stderr).toString().slice(-2000)}`);
  return folder;
}
