// Pixel comparison of two pictures of the same frame drawn by different GL
// implementations (Mesa's llvmpipe on the desktop, SwiftShader in Chromium): a
// pixel differs when one of its colour channels is off by more than a tolerance,
// and the pictures match when few enough pixels differ.

import fs from 'node:fs';
import { PNG } from 'pngjs';

export function readPng(bufferOrFile) {
  const buffer = Buffer.isBuffer(bufferOrFile) ? bufferOrFile : fs.readFileSync(bufferOrFile);
  return PNG.sync.read(buffer);
}

export function writePng(file, image) {
  fs.writeFileSync(file, PNG.sync.write(image));
}

// Compares RGB (alpha ignored: both are drawn opaque). `tolerance` is per channel, 0..255.
// Returns { sameSize, differing, share (0..1), largest (channel difference), diff (a PNG) }.
export function compareImages(expected, actual, tolerance) {
  if (expected.width !== actual.width || expected.height !== actual.height)
    return { sameSize: false, differing: NaN, share: 1, largest: NaN, diff: null };
  const diff = new PNG({ width: expected.width, height: expected.height });
  let differing = 0;
  let largest = 0;
  for (let i = 0; i < expected.data.length; i += 4) {
    let worst = 0;
    for (let c = 0; c < 3; ++c)
      worst = Math.max(worst, Math.abs(expected.data[i + c] - actual.data[i + c]));
    largest = Math.max(largest, worst);
    // The diff shows the frame faded to grey, with every differing pixel in red.
    const grey = 128 + (expected.data[i] + expected.data[i + 1] + expected.data[i + 2]) / 6;
    const differs = worst > tolerance;
    if (differs)
      ++differing;
    diff.data[i] = differs ? 255 : grey;
    diff.data[i + 1] = differs ? 0 : grey;
    diff.data[i + 2] = differs ? 0 : grey;
    diff.data[i + 3] = 255;
  }
  return { sameSize: true, differing, share: differing / (expected.width * expected.height), largest, diff };
}
