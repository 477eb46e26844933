// Compares the page's shots of a script with the desktop runner's shots of the same script,
// writing both and a picture of the blocks that differ into a folder to look at.
import { copyFileSync, existsSync, mkdirSync, writeFileSync } from 'node:fs';
import { join, parse } from 'node:path';
import { compareImages, readPng, writePng } from './ImageCompare.js';

export function compareShots(pageShots, desktopFolder, outFolder, tolerance = {}) {
  mkdirSync(outFolder, { recursive: true });
  return [...pageShots].map(([file, png]) => {
    const { name } = parse(file);
    writeFileSync(join(outFolder, `${name}-page.png`), png);
    const desktopFile = join(desktopFolder, file);
    if (!existsSync(desktopFile)) return { file, within: false, summary: 'the desktop runner wrote no such shot' };
    copyFileSync(desktopFile, join(outFolder, `${name}-desktop.png`));
    const result = compareImages(readPng(png), readPng(desktopFile), tolerance[name], { diff: true });
    writePng(join(outFolder, `${name}-diff.png`), result.diff);
    return { file, within: result.within, summary: result.summary, meanPerChannel: result.meanPerChannel, shareOver: result.shareOver };
  });
}

// The scene changes of a desktop trace as [{name, frame}].
export function traceScenes(traceText) {
  return traceText
    .split('\n')
    .filter(Boolean)
    .map((line) => JSON.parse(line))
    .filter((event) => event.type === 'scene')
    .map((event) => ({ name: event.name, frame: Math.round(event.t * 60) }));
}
