// Opening the game's page (index.html) with the query the page reads (script, seed,
// scene, ticks) and waiting until it has drawn, played its script and stored its saves.

// How long a page may take to load and play a script: every tick of a script is drawn,
// by a software rasteriser, on a machine shared with other work.
export const pageTimeoutMs = Number(process.env.SHYGLIMPSE_WEB_TIMEOUT_MS || 180000);

export function gameUrl(origin, query) {
  return `${origin}/index.html?${new URLSearchParams(query)}`;
}

// What the page printed, for failure messages.
export function watchConsole(page) {
  const lines = [];
  page.on('console', message => lines.push(`${message.type()}: ${message.text()}`));
  page.on('pageerror', error => lines.push(`page error: ${error.message}`));
  return { tail: (count = 20) => lines.slice(-count).join('\n') };
}

// A promise that rejects on the page's first uncaught error (an aborted program, say),
// to race a wait against; stop() ends the watch.
export function pageFailure(page, url) {
  let listener;
  const failed = new Promise((_, reject) => {
    listener = error => reject(new Error(`${url}: the page failed: ${error.message}`));
    page.on('pageerror', listener);
  });
  failed.catch(() => {});
  return { failed, stop: () => page.off('pageerror', listener) };
}

// Loads `url` and waits until the page has drawn a frame and, when it was given a
// script, played it to the end. Resolves to a copy of window.shyglimpse. An uncaught
// error in the page ends the wait at once; a timeout says how far the page got.
export async function openGame(page, url, { withScript }) {
  const failure = pageFailure(page, url);
  const done = withScript
    ? () => window.shyglimpse?.ready === true && window.shyglimpse.script?.done === true
    : () => window.shyglimpse?.ready === true;
  try {
    await Promise.race([failure.failed, (async () => {
      await page.goto(url, { waitUntil: 'load', timeout: pageTimeoutMs });
      await page.waitForFunction(done, { timeout: pageTimeoutMs, polling: 100 });
    })()]);
  } catch (error) {
    const state = await page.evaluate(() => window.shyglimpse &&
      { ready: window.shyglimpse.ready, script: window.shyglimpse.script, log: window.shyglimpse.log.slice(-10) })
      .catch(() => null);
    throw new Error(`${error.message}\nthe page's state: ${JSON.stringify(state)}`);
  } finally {
    failure.stop();
  }
  return readGame(page);
}

export function readGame(page) {
  return page.evaluate(() => JSON.parse(JSON.stringify(window.shyglimpse)));
}

// Waits until the page's IndexedDB has stored every settings flush it was asked to.
export async function waitForSaves(page) {
  await page.waitForFunction(() => window.shyglimpse.savesPending === 0, { timeout: pageTimeoutMs, polling: 50 });
}

// Waits for two more frames of the page, so that the last one drawn is on screen.
export function nextFrames(page) {
  return page.evaluate(() => new Promise(resolve => requestAnimationFrame(() => requestAnimationFrame(resolve))));
}
