// The title in the page against the desktop program's off-screen picture of the same
// frame (tick 180, held still by the script), both 640 x 1136 pixels. The two GL
// implementations round blending and sampling differently, so channels may differ a
// little, and a few pixels more (edges of scaled sprites). The three pictures (desktop,
// page, diff) are written to the output folder, to look at when the test fails.

import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { test } from 'node:test';
import { useBrowserSession } from '../lib/browser_session.mjs';
import { gameUrl, nextFrames, openGame } from '../lib/game_page.mjs';
import { runDesktop, scriptPath } from '../lib/desktop_program.mjs';
import { compareImages, readPng, writePng } from '../lib/images.mjs';
import { checkout } from '../lib/server.mjs';

const frame = { width: 640, height: 1136 };
const script = 'web_title_still.txt';
const channelTolerance = 8;
const differingShareBound = 0.002;
const outputFolder = path.resolve(process.env.SHYGLIMPSE_WEB_OUT || path.join(checkout, 'build/webtest/out'));

function desktopScreenshot(file) {
  runDesktop(['--frame-size', `${frame.width}x${frame.height}`, '--scene', 'title', '--script', scriptPath(script),
              '--screenshot', file]);
  return readPng(file);
}

const session = useBrowserSession(frame);

test('the title in the page is the desktop\'s title', async () => {
  fs.mkdirSync(outputFolder, { recursive: true });
  const desktop = desktopScreenshot(path.join(outputFolder, 'title_desktop.png'));

  const { page } = session;
  const game = await openGame(page, gameUrl(session.server.origin, { scene: 'title', script: `scripts/${script}` }),
                              { withScript: true });
  assert.equal(game.script.exitCode, 0, `${game.script.message}\n${session.console.tail()}`);
  await nextFrames(page);
  const canvas = await page.$('canvas');
  assert.ok(canvas, 'the page has no canvas');
  const shown = readPng(await canvas.screenshot({ type: 'png' }));
  writePng(path.join(outputFolder, 'title_page.png'), shown);

  const result = compareImages(desktop, shown, channelTolerance);
  if (result.diff)
    writePng(path.join(outputFolder, 'title_diff.png'), result.diff);
  const pictures = `pictures in ${outputFolder}`;
  assert.ok(result.sameSize, `the page shows ${shown.width} x ${shown.height}, the desktop ${desktop.width} x ${desktop.height}; ${pictures}`);
  assert.ok(result.share <= differingShareBound,
            `${(result.share * 100).toFixed(2)} % of the pixels differ by more than ${channelTolerance} ` +
            `(bound ${(differingShareBound * 100).toFixed(2)} %, largest ${result.largest}); ${pictures}`);
});
