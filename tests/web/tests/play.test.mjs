// A seeded play of stage 1 in the page, driven by a script in the program's format,
// then a reload in the same browser profile that finds stage 2 still unlocked. The
// page's trace of the play is the desktop program's, event for event and tick for tick.

import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { test } from 'node:test';
import { useBrowserSession } from '../lib/browser_session.mjs';
import { runDesktop, scriptPath } from '../lib/desktop_program.mjs';
import { gameUrl, openGame, waitForSaves } from '../lib/game_page.mjs';

const session = useBrowserSession();
let stage1Saved = false;

function scriptFinished(game) {
  assert.ok(game.script, 'the page reports no script');
  assert.equal(game.script.exitCode, 0, `the script ended with ${game.script.exitCode}: ${game.script.message}\n${session.console.tail()}`);
}

function desktopTrace(script, seed) {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'shyglimpse-trace-'));
  try {
    const file = path.join(folder, 'trace.jsonl');
    runDesktop(['--headless', '--seed', String(seed), '--script', scriptPath(script), '--trace', file]);
    return fs.readFileSync(file, 'utf8').split('\n').filter(Boolean).map(line => JSON.parse(line));
  } finally {
    fs.rmSync(folder, { recursive: true, force: true });
  }
}

const scenesOf = game => game.trace.filter(event => event.event === 'scene' && event.entered !== 'TransitionFade')
                                  .map(event => event.entered);
const request = ({ method, signature, arguments: args }) => ({ method, signature, arguments: args });
const tracedRequestsOf = game => game.trace.filter(event => event.event === 'host-request').map(request);
const codesOf = requests => requests.filter(request => request.method === 'onSceneEnter').map(request => request.arguments[0]);

test('stage 1 is played from the title to the stage clear', async () => {
  const script = 'web_stage1_found.txt';
  const game = await openGame(session.page, gameUrl(session.server.origin, { script: `scripts/${script}`, seed: 1 }), { withScript: true });
  scriptFinished(game);
  assert.deepEqual(scenesOf(game), ['TitleLayer', 'StageSelectLayer', 'GameScene', 'ClearLayer']);
  assert.deepEqual(game.trace, desktopTrace(script, 1));

  // The JS host receives every request the game makes, in the order the trace shows them.
  const received = game.hostRequests.map(request);
  assert.deepEqual(received, tracedRequestsOf(game));
  const [first] = received;
  assert.equal(first.method, 'setWindowSize');
  assert.deepEqual(first.arguments, [320, 568]);
  // title, select, loading, play, result: the codes the host's screens are keyed on
  assert.deepEqual(codesOf(received), [1, 5, 4, 0, 2]);
  assert.ok(received.some(({ method }) => method === 'rankingReportScore'), 'no score was reported');

  assert.ok(game.trace.some(event => event.event === 'settings-flushed'), 'the progress was never flushed');
  await waitForSaves(session.page);
  stage1Saved = true;
});

test('after a reload stage 2 is still unlocked and opens', async t => {
  if (!stage1Saved)
    return t.skip('stage 1 was not played to the end');
  const game = await openGame(session.page, gameUrl(session.server.origin, { script: 'scripts/web_stage2_unlocked.txt', seed: 1 }),
                              { withScript: true });
  scriptFinished(game);
  assert.deepEqual(scenesOf(game), ['TitleLayer', 'StageSelectLayer', 'GameScene']);
});
