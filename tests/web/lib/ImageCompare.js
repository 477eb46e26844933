// Compares two frames of the same moment drawn by different rasterizers (the desktop runner's
// GL driver and the browser's WebGL): both are brought to the design size, averaged over
// small blocks so that anti-aliasing and sub-pixel text placement do not count, and then
// measured by the mean absolute difference per channel and the share of blocks whose largest
// channel difference passes a threshold. A wrong scene, a missing picture or a shifted panel
// moves both figures far past what rasterizers differ by.
import { readFileSync, writeFileSync } from 'node:fs';
import { PNG } from 'pngjs';

export const DESIGN_WIDTH = 1024;
export const DESIGN_HEIGHT = 614;

export const DEFAULT_TOLERANCE = {
  block: 2,            // pixels a side averaged before comparing
  meanPerChannel: 6,   // of 255, over all blocks and the three colour channels
  threshold: 64,       // a block differs when one of its channels differs by more
  shareOver: 0.04,     // of the blocks that may differ
};

export function readPng(pathOrBuffer) {
  const bytes = typeof pathOrBuffer === 'string' ? readFileSync(pathOrBuffer) : pathOrBuffer;
  const png = PNG.sync.read(bytes);
  return { width: png.width, height: png.height, data: png.data };
}

export function writePng(path, image) {
  const png = new PNG({ width: image.width, height: image.height });
  image.data.copy ? image.data.copy(png.data) : png.data.set(image.data);
  writeFileSync(path, PNG.sync.write(png));
}

// Nearest-pixel scaling to a size, as the runner brings a window's frame to the design size.
export function resized(image, width, height) {
  if (image.width === width && image.height === height) return image;
  const data = Buffer.alloc(width * height * 4);
  for (let y = 0; y < height; ++y) {
    const sy = Math.floor((y * image.height) / height);
    for (let x = 0; x < width; ++x) {
      const sx = Math.floor((x * image.width) / width);
      image.data.copy(data, (y * width + x) * 4, (sy * image.width + sx) * 4, (sy * image.width + sx) * 4 + 4);
    }
  }
  return { width, height, data };
}

// RGB averages of block x block squares, one Float32Array of 3 values a block.
function blockAverages(image, block) {
  const bw = Math.floor(image.width / block), bh = Math.floor(image.height / block);
  const out = new Float32Array(bw * bh * 3);
  for (let by = 0; by < bh; ++by) {
    for (let bx = 0; bx < bw; ++bx) {
      const o = (by * bw + bx) * 3;
      for (let dy = 0; dy < block; ++dy) {
        for (let dx = 0; dx < block; ++dx) {
          const i = ((by * block + dy) * image.width + bx * block + dx) * 4;
          for (let c = 0; c < 3; ++c) out[o + c] += image.data[i + c];
        }
      }
      for (let c = 0; c < 3; ++c) out[o + c] /= block * block;
    }
  }
  return { width: bw, height: bh, values: out };
}

// The part of a design-size frame inside a region of design points (origin at the lower left).
function cropped(image, region) {
  if (!region) return image;
  const left = Math.round(region.x), top = Math.round(DESIGN_HEIGHT - region.y - region.height);
  const width = Math.round(region.width), height = Math.round(region.height);
  const data = Buffer.alloc(width * height * 4);
  for (let y = 0; y < height; ++y) {
    const from = ((top + y) * image.width + left) * 4;
    image.data.copy(data, y * width * 4, from, from + width * 4);
  }
  return { width, height, data };
}

// The figures of two frames (or of one region of them) and whether they stay inside the
// tolerance; `diff`, when asked for, is a picture of the blocks over the threshold (red) on a
// dimmed copy of `expected`.
export function compareImages(actual, expected, tolerance = DEFAULT_TOLERANCE, { diff = false, region = null } = {}) {
  const t = { ...DEFAULT_TOLERANCE, ...tolerance };
  const designSize = (image) => cropped(resized(image, DESIGN_WIDTH, DESIGN_HEIGHT), region);
  const a = blockAverages(designSize(actual), t.block);
  const e = blockAverages(designSize(expected), t.block);
  const blocks = a.width * a.height;
  let sum = 0, over = 0;
  const overBlocks = diff ? new Uint8Array(blocks) : null;
  for (let b = 0; b < blocks; ++b) {
    let largest = 0;
    for (let c = 0; c < 3; ++c) {
      const d = Math.abs(a.values[b * 3 + c] - e.values[b * 3 + c]);
      sum += d;
      largest = Math.max(largest, d);
    }
    if (largest > t.threshold) {
      ++over;
      if (overBlocks) overBlocks[b] = 1;
    }
  }
  const meanPerChannel = sum / (blocks * 3);
  const shareOver = over / blocks;
  const result = {
    meanPerChannel,
    shareOver,
    within: meanPerChannel <= t.meanPerChannel && shareOver <= t.shareOver,
    summary: `mean difference ${meanPerChannel.toFixed(2)}/255 per channel (at most ${t.meanPerChannel}), ` +
      `${(shareOver * 100).toFixed(2)}% of ${t.block}x${t.block} blocks over ${t.threshold} (at most ${(t.shareOver * 100).toFixed(1)}%)`,
  };
  if (diff) result.diff = diffPicture(designSize(expected), overBlocks, a.width, t.block);
  return result;
}

function diffPicture(expected, overBlocks, blocksWide, block) {
  const data = Buffer.from(expected.data);
  for (let i = 0; i < data.length; i += 4) {
    const x = (i / 4) % expected.width, y = Math.floor(i / 4 / expected.width);
    const b = Math.floor(y / block) * blocksWide + Math.floor(x / block);
    const hot = Math.floor(x / block) < blocksWide && overBlocks[b];
    data[i] = hot ? 255 : data[i] >> 2;
    data[i + 1] = hot ? 0 : data[i + 1] >> 2;
    data[i + 2] = hot ? 0 : data[i + 2] >> 2;
    data[i + 3] = 255;
  }
  return { width: expected.width, height: expected.height, data };
}
