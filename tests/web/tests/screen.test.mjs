// The page on a phone lays the game out for the phone's screen: the canvas in device
// pixels is the frame of the launch, whose fixed width (320 design units) gives the
// window's height, and the picture fills the canvas on every screen, with no band.
// A desktop browser's landscape window shows the portrait game in the middle.

import assert from 'node:assert/strict';
import { test } from 'node:test';
import { useBrowserSession } from '../lib/browser_session.mjs';
import { gameUrl, nextFrames, openGame } from '../lib/game_page.mjs';
import { readPng } from '../lib/images.mjs';

const session = useBrowserSession();

const phones = [
  { name: '390 x 844 x 3', width: 390, height: 844, deviceScaleFactor: 3 },
  { name: '412 x 915 x 2.6', width: 412, height: 915, deviceScaleFactor: 2.6 },
];
const scenes = ['title', 'select', 'game:1', 'result:clear:1', 'result:timeup:1', 'gallery'];
const designWidth = 320;
// The program's frame when the page does not give one (a window wider than tall).
const portraitFrame = { width: 640, height: 1136 };

// The launch's fixed-width rule: the design width fills the frame's width; the height
// in design units is the frame's at that scale, rounded up.
const windowFor = frame => [designWidth, Math.ceil(frame.height / (frame.width / designWidth))];

const isBlack = (image, x, y) => {
  const i = (y * image.width + x) * 4;
  return image.data[i] === 0 && image.data[i + 1] === 0 && image.data[i + 2] === 0;
};
const rowIsBlack = (image, y) => [...Array(image.width).keys()].every(x => isBlack(image, x, y));
const columnIsBlack = (image, x) => [...Array(image.height).keys()].every(y => isBlack(image, x, y));

async function showScene(device, scene) {
  const { page } = session;
  await page.setViewport({ width: device.width, height: device.height, deviceScaleFactor: device.deviceScaleFactor,
                           isMobile: device.isMobile ?? true, hasTouch: device.hasTouch ?? true });
  const game = await openGame(page, gameUrl(session.server.origin, { scene }), { withScript: false });
  await nextFrames(page);
  const picture = readPng(await (await page.$('canvas')).screenshot({ type: 'png' }));
  const windowSize = game.hostRequests.find(request => request.method === 'setWindowSize')?.arguments;
  // The browser keeps the ratio as a float (2.6 is 2.5999999…), and so does the page.
  const [canvas, frame] = await page.evaluate(() => [
    { width: document.getElementById('canvas').width, height: document.getElementById('canvas').height },
    { width: Math.floor(innerWidth * devicePixelRatio), height: Math.floor(innerHeight * devicePixelRatio) }]);
  return { picture, windowSize, canvas, frame };
}

async function expectFilled(phone, sceneList) {
  for (const scene of sceneList) {
    const { picture, windowSize, canvas, frame } = await showScene(phone, scene);
    assert.deepEqual(canvas, frame, `${scene}: the canvas's drawing buffer is the frame`);
    assert.deepEqual(windowSize, windowFor(frame), `${scene}: the window in design units`);
    // One pixel in from each edge: the screenshot resamples the buffer to whole device pixels.
    const last = { x: picture.width - 2, y: picture.height - 2 };
    for (const [edge, black] of [['top', rowIsBlack(picture, 1)], ['bottom', rowIsBlack(picture, last.y)],
                                 ['left', columnIsBlack(picture, 1)], ['right', columnIsBlack(picture, last.x)]])
      assert.ok(!black, `${scene}: a black band at the ${edge} edge`);
  }
}

for (const phone of phones) {
  test(`on a ${phone.name} phone the game fills the screen`, () => expectFilled(phone, scenes));
}

test('a landscape desktop window shows the portrait game in the middle', async () => {
  const desktop = { width: 1366, height: 768, deviceScaleFactor: 1, isMobile: false, hasTouch: false };
  const { picture, windowSize } = await showScene(desktop, 'title');
  assert.deepEqual(windowSize, windowFor(portraitFrame));
  // The portrait frame scaled to the window's height, centred between two bars.
  const shownWidth = portraitFrame.width * desktop.height / portraitFrame.height;
  const left = (desktop.width - shownWidth) / 2;
  for (const x of [0, Math.floor(left) - 1, Math.ceil(left + shownWidth) + 1, desktop.width - 1])
    assert.ok(columnIsBlack(picture, x), `column ${x} is outside the picture, in a bar`);
  for (const x of [Math.ceil(left) + 1, desktop.width / 2, Math.floor(left + shownWidth) - 2])
    assert.ok(!columnIsBlack(picture, x), `column ${x} is inside the picture`);
});
