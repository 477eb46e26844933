// The servers a browser test talks to, all on loopback: the companion server (init data,
// promotion pictures, reports), which also serves the web build's files when it has
// --web-root; otherwise a small static server of our own serves them beside it.
import { spawn, spawnSync } from 'node:child_process';
import { createReadStream, existsSync, mkdtempSync, rmSync, statSync } from 'node:fs';
import { createServer } from 'node:http';
import { tmpdir } from 'node:os';
import { extname, join, normalize, resolve, sep } from 'node:path';
import { createInterface } from 'node:readline';

const CONTENT_TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.json': 'application/json',
  '.png': 'image/png',
  '.jpg': 'image/jpeg',
  '.mp3': 'audio/mpeg',
};

// Serves the files of one folder on 127.0.0.1 at a free port; no path leaves the folder.
export async function startStaticServer(root) {
  const base = resolve(root);
  const server = createServer((request, response) => {
    let path;
    try {
      path = decodeURIComponent(new URL(request.url, 'http://x').pathname);
    } catch {
      path = null;
    }
    const file = path === null ? null : normalize(join(base, path === '/' ? 'index.html' : path));
    if (file === null || !file.startsWith(base + sep) || !existsSync(file) || !statSync(file).isFile()) {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, { 'Content-Type': CONTENT_TYPES[extname(file)] ?? 'application/octet-stream' });
    createReadStream(file).pipe(response);
  });
  await new Promise((done) => server.listen(0, '127.0.0.1', done));
  return {
    url: `http://127.0.0.1:${server.address().port}/`,
    stop: () => new Promise((done) => server.close(done)),
  };
}

export function serverHasWebRoot(serverBinary) {
  const help = spawnSync(serverBinary, ['--help'], { encoding: 'utf8' });
  return help.status === 0 && help.stdout.includes('--web-root');
}

// Starts gamepack-server on free ports with a fresh data folder; resolves once it named its
// ports (and, with a web root, the page's address).
export async function startCompanionServer(serverBinary, { webRoot = null, extraArgs = [] } = {}) {
  const data = mkdtempSync(join(tmpdir(), 'gamepack-web-server-'));
  const args = ['--data', data, '--init-port', '0', '--report-port', '0', ...extraArgs];
  if (webRoot) args.push('--web-root', webRoot);
  const child = spawn(serverBinary, args, { stdio: ['ignore', 'pipe', 'pipe'] });
  const stderr = [];
  child.stderr.on('data', (chunk) => stderr.push(chunk));
  const lines = createInterface({ input: child.stdout });
  const named = {};
  await new Promise((done, fail) => {
    const timer = setTimeout(() => fail(new Error('gamepack-server named no ports within 10 s')), 10_000);
    child.on('exit', (code) => fail(new Error(`gamepack-server ended with ${code}: ${Buffer.concat(stderr)}`)));
    lines.on('line', (line) => {
      for (const [, key, value] of line.matchAll(/([a-z-]+)=(\S+)/g)) named[key] = value;
      if (named['init-port'] && (!webRoot || named.web)) {
        clearTimeout(timer);
        done();
      }
    });
  });
  const init = `http://127.0.0.1:${named['init-port']}`;
  return {
    origin: init,
    initUrl: `${init}/rpc/mobile/other/main/init/v2`,
    reportUrl: `http://127.0.0.1:${named['report-port']}`,
    pageUrl: named.web ?? null,
    async stats() {
      const reply = await fetch(`http://127.0.0.1:${named['report-port']}/stats`);
      return reply.json();
    },
    async stop() {
      if (child.exitCode === null) {
        const ended = new Promise((done) => child.once('exit', done));
        child.kill('SIGTERM');
        await ended;
      }
      rmSync(data, { recursive: true, force: true });
    },
  };
}

// The whole set for a web build: the companion server and the page's address on it (or on a
// static server beside it).
export async function startWebServers(serverBinary, webRoot) {
  if (serverHasWebRoot(serverBinary)) {
    const companion = await startCompanionServer(serverBinary, { webRoot });
    return { companion, pageUrl: companion.pageUrl, stop: () => companion.stop() };
  }
  const companion = await startCompanionServer(serverBinary);
  const files = await startStaticServer(webRoot);
  return {
    companion,
    pageUrl: files.url,
    stop: async () => {
      await files.stop();
      await companion.stop();
    },
  };
}
