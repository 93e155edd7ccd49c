// Leaving the tab during a play is going to the background: the pause menu opens,
// and coming back leaves it open until the player chooses. The page hears the
// browser's visibilitychange itself, so the test raises that event, as hiding the
// tab does.

import assert from 'node:assert/strict';
import { test } from 'node:test';
import { useBrowserSession } from '../lib/browser_session.mjs';
import { gameUrl, nextFrames, openGame } from '../lib/game_page.mjs';

const session = useBrowserSession();

function setTabHidden(hidden) {
  return session.page.evaluate(isHidden => {
    Object.defineProperty(document, 'hidden', { value: isHidden, configurable: true });
    Object.defineProperty(document, 'visibilityState', { value: isHidden ? 'hidden' : 'visible', configurable: true });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
}

// Whether a visible node of the running scene shows the pause menu's "back to the game" button.
async function pauseMenuShown() {
  const scene = await session.page.evaluate(() => window.shyglimpse.dumpScene());
  assert.ok(scene, `the page dumped no scene\n${session.console.tail()}`);
  const shows = node => node.visible && (node.frame === 'main_btn_backgame.png' || node.children.some(shows));
  return shows(scene);
}

test('hiding the tab during a play opens the pause menu, which stays when the tab shows again', async () => {
  const game = await openGame(session.page, gameUrl(session.server.origin, { scene: 'game:1', seed: 1, script: 'scripts/web_play_started.txt' }),
                              { withScript: true });
  assert.equal(game.script.exitCode, 0, `${game.script.message}\n${session.console.tail()}`);
  await nextFrames(session.page);
  assert.equal(await pauseMenuShown(), false, 'the pause menu was open before the tab was hidden');

  await setTabHidden(true);
  assert.equal(await pauseMenuShown(), true, 'hiding the tab did not open the pause menu');

  await setTabHidden(false);
  await nextFrames(session.page);
  assert.equal(await pauseMenuShown(), true, 'the pause menu closed when the tab showed again');
});
