// A picture of the game's page as headless Chromium shows it in a 640 x 1136 window:
// by default the title at its 180th tick, held still.
//
//   node tests/web/screenshot.mjs FILE [QUERY]
//   (QUERY default: scene=title&script=scripts/web_title_still.txt)

import fs from 'node:fs';
import { launchChromium } from './lib/chromium.mjs';
import { nextFrames, openGame, pageTimeoutMs } from './lib/game_page.mjs';
import { serve } from './lib/server.mjs';

const [file, query = 'scene=title&script=scripts/web_title_still.txt'] = process.argv.slice(2);
if (!file) {
  console.error('usage: node tests/web/screenshot.mjs FILE [QUERY]');
  process.exit(2);
}

const server = await serve();
const chromium = await launchChromium({ width: 640, height: 1136 });
try {
  const page = await chromium.browser.newPage();
  const game = await openGame(page, `${server.origin}/index.html?${query}`,
                              { withScript: new URLSearchParams(query).has('script') });
  if (game.script && game.script.exitCode !== 0)
    throw new Error(`the page's script ended with ${game.script.exitCode}: ${game.script.message}`);
  await nextFrames(page);
  fs.writeFileSync(file, await page.screenshot({ type: 'png', timeout: pageTimeoutMs }));
  console.log(file);
} finally {
  await chromium.close();
  await server.close();
}
