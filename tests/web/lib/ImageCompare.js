// Compares two frames of the same moment drawn by different rasterizers (the desktop runner's
// GL driver and FreeType, the browser's WebGL and stb_truetype): both are brought to the
// design size and averaged over small blocks so that anti-aliasing does not count; each block
// is matched with the closest block of the other frame a few pixels around (glyph advances
// differ a little, so a line of text drifts), both ways; then the mean absolute difference
// per channel and the share of blocks whose largest channel difference passes a threshold
// are measured. A wrong scene, a missing picture or a shifted panel
// moves both figures far past what rasterizers differ by.
import { readFileSync, writeFileSync } from 'node:fs';
import { PNG } from 'pngjs';

export const DESIGN_WIDTH = 1024;
export const DESIGN_HEIGHT = 614;

export const DEFAULT_TOLERANCE = {
  block: 2,            // pixels a side averaged before comparing
  shift: { x: 3, y: 1 },  // pixels a block may lie off its place: text advances differ a little
  meanPerChannel: 2,   // of 255, over all blocks and the three colour channels
  threshold: 64,       // a block differs when one of its channels differs by more
  shareOver: 0.005,    // of the blocks that may differ (the consent screen as both draw it: 0.0013)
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

// The summed-area table of an image's RGB channels: any block's average in constant time,
// at any pixel offset.
function summedArea(image) {
  const w = image.width, h = image.height, stride = (w + 1) * 3;
  const table = new Float64Array(stride * (h + 1));
  for (let y = 0; y < h; ++y) {
    for (let x = 0; x < w; ++x) {
      const i = (y * w + x) * 4, o = (y + 1) * stride + (x + 1) * 3;
      for (let c = 0; c < 3; ++c) table[o + c] = image.data[i + c] + table[o - 3 + c] + table[o - stride + c] - table[o - stride - 3 + c];
    }
  }
  return { width: w, height: h, stride, table };
}

function blockAverage(area, x, y, block, out) {
  const { stride, table } = area;
  const a = y * stride + x * 3, b = a + block * 3, c = a + block * stride, d = c + block * 3;
  for (let k = 0; k < 3; ++k) out[k] = (table[d + k] - table[b + k] - table[c + k] + table[a + k]) / (block * block);
}

// For every block of `from`, the closest block of `to` within the shift: the largest channel
// difference and the sum of the channel differences there.
function closestBlocks(from, to, block, shift) {
  const bw = Math.floor(from.width / block), bh = Math.floor(from.height / block);
  const largest = new Float32Array(bw * bh), sums = new Float32Array(bw * bh);
  const own = [0, 0, 0], other = [0, 0, 0];
  for (let by = 0; by < bh; ++by) {
    for (let bx = 0; bx < bw; ++bx) {
      blockAverage(from, bx * block, by * block, block, own);
      let best = Infinity, bestSum = 0;
      for (let dy = -shift.y; dy <= shift.y; ++dy) {
        const y = by * block + dy;
        if (y < 0 || y + block > to.height) continue;
        for (let dx = -shift.x; dx <= shift.x; ++dx) {
          const x = bx * block + dx;
          if (x < 0 || x + block > to.width) continue;
          blockAverage(to, x, y, block, other);
          const d0 = Math.abs(own[0] - other[0]), d1 = Math.abs(own[1] - other[1]), d2 = Math.abs(own[2] - other[2]);
          const most = Math.max(d0, d1, d2);
          if (most < best) {
            best = most;
            bestSum = d0 + d1 + d2;
          }
        }
      }
      largest[by * bw + bx] = best;
      sums[by * bw + bx] = bestSum;
    }
  }
  return { width: bw, height: bh, largest, sums };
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
  const a = summedArea(designSize(actual)), e = summedArea(designSize(expected));
  // Both ways: a block missing on either side finds no match within the shift.
  const there = closestBlocks(a, e, t.block, t.shift), back = closestBlocks(e, a, t.block, t.shift);
  const blocks = there.width * there.height;
  let sum = 0, over = 0;
  const overBlocks = diff ? new Uint8Array(blocks) : null;
  for (let b = 0; b < blocks; ++b) {
    sum += Math.max(there.sums[b], back.sums[b]);
    if (Math.max(there.largest[b], back.largest[b]) > t.threshold) {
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
  if (diff) result.diff = diffPicture(designSize(expected), overBlocks, there.width, t.block);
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
