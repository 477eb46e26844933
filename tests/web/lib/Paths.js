// Where the tests find the builds: the native build (the desktop runner and the companion
// server) and the web build, both overridable for a build elsewhere.
import { fileURLToPath } from 'node:url';
import { resolve } from 'node:path';

export const REPO = resolve(fileURLToPath(new URL('../../..', import.meta.url)));
export const BUILD = resolve(REPO, process.env.GAMEPACK_BUILD || 'build');
export const WEB_BUILD = resolve(REPO, process.env.GAMEPACK_WEB_BUILD || 'build-web');
// The folder a server serves: only what the page needs.
export const WEB_SITE = resolve(WEB_BUILD, 'site');
export const RUNNER = resolve(BUILD, 'host/gamepack');
export const SERVER = resolve(BUILD, 'server/gamepack-server');
export const DEMO_SCRIPT = resolve(REPO, 'host/demo.script');
export const PLAY_SCRIPTS = resolve(REPO, 'host/play');
// The seed of the demo and the play scripts: it fixes every game's shuffle.
export const SCRIPT_SEED = 1700000000;
