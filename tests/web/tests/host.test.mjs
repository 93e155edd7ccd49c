// The page's host acts on the game's requests, seen through spies on the browser's
// share sheet, clipboard and window.open: shares carry the game's text (and its
// picture where the sheet takes files), or go to the clipboard and the share page
// without a sheet; web views open the maker's page; the ranking shows the progress
// the save holds. Every address is the build's, opened with noopener.

import assert from 'node:assert/strict';
import { test } from 'node:test';
import { useBrowserSession } from '../lib/browser_session.mjs';
import { gameUrl, openGame } from '../lib/game_page.mjs';

const session = useBrowserSession();

// Replaces what the host may call before the page's scripts run; `shareSheet`: whether
// the browser has navigator.share (taking files).
function installSpies(shareSheet) {
  return session.page.evaluateOnNewDocument(withSheet => {
    const spied = { shared: [], copied: [], opened: [] };
    window.spied = spied;
    Object.defineProperty(navigator, 'share', {
      configurable: true,
      value: withSheet ? async data => {
        spied.shared.push({ text: data.text, files: (data.files || []).map(file => ({ name: file.name, type: file.type, size: file.size })) });
      } : undefined,
    });
    Object.defineProperty(navigator, 'canShare', { configurable: true, value: withSheet ? () => true : undefined });
    Object.defineProperty(navigator, 'clipboard', {
      configurable: true,
      value: { writeText: async text => { spied.copied.push(text); } },
    });
    window.open = (url, target, features) => {
      spied.opened.push({ url, target, features });
      return null;
    };
  }, shareSheet);
}

async function playWithSpies(shareSheet, script) {
  const spies = await installSpies(shareSheet);
  try {
    const game = await openGame(session.page, gameUrl(session.server.origin, { script: `scripts/${script}`, seed: 1 }),
                                { withScript: true });
    assert.equal(game.script.exitCode, 0, `${game.script.message}\n${session.console.tail()}`);
    // A share waits for its picture, which may be fetched.
    await session.page.waitForFunction(() => window.spied.shared.length + window.spied.opened.length > 0 || window.spied.copied.length > 0,
                                       { timeout: 10000 }).catch(() => {});
    const seen = await session.page.evaluate(async () => ({
      spied: window.spied,
      build: window.shyglimpseBuild,
      progress: document.getElementById('progress').hidden ? null
        : [document.getElementById('progress-unlocked').textContent, document.getElementById('progress-cleared').textContent],
      capture: window.shyglimpse.readFile('/save/result.png')?.length ?? 0,
      shareImage: (await (await fetch('resources/images/share_image.png')).arrayBuffer()).byteLength,
    }));
    return { game, ...seen };
  } finally {
    await session.page.removeScriptToEvaluateOnNewDocument(spies.identifier);
  }
}

const requested = (game, method) => game.hostRequests.filter(request => request.method === method).map(request => request.arguments);

test('after a clear: the share sheet gets the text and the picture, the ranking the progress, the maker\'s page a tab', async () => {
  const { game, spied, build, progress, shareImage } = await playWithSpies(true, 'web_hosts_after_clear.txt');

  const [[text, picture]] = requested(game, 'launchTwitterWithImage');
  assert.equal(picture, 'images/share_image.png');
  assert.deepEqual(spied.shared, [{ text, files: [{ name: 'share_image.png', type: 'image/png', size: shareImage }] }]);
  assert.deepEqual(spied.copied, [], 'with a share sheet nothing goes to the clipboard');

  assert.equal(requested(game, 'rankingShowLeaderBoard').length, 1);
  assert.deepEqual(progress, ['Stages unlocked: 2 of 10', 'Stages cleared: 1']);

  assert.equal(requested(game, 'launchWebView').length, 1);
  assert.deepEqual(spied.opened, [{ url: build.makerPage, target: '_blank', features: 'noopener' }]);
});

test('the title\'s share: the capture goes to the sheet, or without one the text to the clipboard and the share page', async () => {
  const withSheet = await playWithSpies(true, 'web_title_share.txt');
  const [[text, capture]] = requested(withSheet.game, 'launchTwitterWithImage');
  assert.ok(withSheet.capture > 0, `no capture at ${capture}`);
  assert.deepEqual(withSheet.spied.shared, [{ text, files: [{ name: 'result.png', type: 'image/png', size: withSheet.capture }] }]);
  assert.deepEqual(withSheet.spied.opened, []);

  const withoutSheet = await playWithSpies(false, 'web_title_share.txt');
  assert.deepEqual(withoutSheet.spied.copied, [text]);
  assert.deepEqual(withoutSheet.spied.opened,
                   [{ url: `${withoutSheet.build.sharePage}?text=${encodeURIComponent(text)}`, target: '_blank', features: 'noopener' }]);
});
