// In the browser's WebGL, the bunnymark's sprites drawn one point each show the same
// pixels as the same still frame drawn two triangles a sprite.

import assert from 'node:assert/strict';
import { test } from 'node:test';
import { useBrowserSession } from '../lib/browser_session.mjs';
import { pageFailure, pageTimeoutMs } from '../lib/game_page.mjs';
import { compareImages, readPng } from '../lib/images.mjs';

const session = useBrowserSession({ width: 640, height: 480 });
const count = 3000;

async function stillFrame(query) {
  const { page } = session;
  const url = `${session.server.origin}/bunnymark.html?count=${count}&still=1${query}`;
  const failure = pageFailure(page, url);
  try {
    await Promise.race([failure.failed, (async () => {
      await page.goto(url, { waitUntil: 'load', timeout: pageTimeoutMs });
      await page.waitForFunction(() => window.bunnymark.frames >= 3, { timeout: pageTimeoutMs, polling: 50 });
    })()]);
  } finally {
    failure.stop();
  }
  const picture = readPng(await (await page.$('canvas')).screenshot({ type: 'png' }));
  const { points } = await page.evaluate(() => window.bunnymark);
  return { picture, points };
}

test('the sprites drawn as points look as they do drawn as triangles', async () => {
  const triangles = await stillFrame('&triangles=1');
  const points = await stillFrame('');
  assert.equal(triangles.points, 0, `the triangles' page drew points\n${session.console.tail()}`);
  assert.equal(points.points, count, `not every sprite was drawn as a point\n${session.console.tail()}`);
  const { sameSize, differing, largest } = compareImages(triangles.picture, points.picture, 0);
  assert.ok(sameSize, 'the two canvases differ in size');
  assert.equal(differing, 0, `${differing} pixels differ, by up to ${largest}`);
});
