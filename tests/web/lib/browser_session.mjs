// What every browser test file needs around its tests: build/web/ served, one headless
// Chromium opened before the file's tests and closed after them, and a tab of it whose
// console is kept for failure messages. The fields are filled once the tests start.

import { after, before } from 'node:test';
import { launchChromium } from './chromium.mjs';
import { watchConsole } from './game_page.mjs';
import { serve } from './server.mjs';

export function useBrowserSession(frame = { width: 640, height: 1136 }) {
  const session = { server: null, chromium: null, page: null, console: null };
  before(async () => {
    session.server = await serve();
    session.chromium = await launchChromium(frame);
    session.page = await session.chromium.browser.newPage();
    session.console = watchConsole(session.page);
  });
  after(async () => {
    await session.chromium?.close();
    await session.server?.close();
  });
  return session;
}
