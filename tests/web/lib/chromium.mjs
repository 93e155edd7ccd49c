// Debian's Chromium, headless, through its DevTools protocol. Every launch gets a
// fresh profile of its own, removed when the browser closes, so that no run sees
// another's saved progress; a reload in the same launch keeps the profile.

import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import puppeteer from 'puppeteer-core';

const quietFlags = [
  '--headless',
  '--disable-gpu',
  '--disable-background-networking',
  '--disable-component-update',
  '--disable-sync',
  '--no-first-run',
  // WebGL here is SwiftShader's; newer Chromiums want it asked for.
  '--enable-unsafe-swiftshader',
];

// Lets requestAnimationFrame run as fast as frames are made, for the frame rate comparisons.
export const unthrottledFlags = ['--disable-frame-rate-limit', '--disable-gpu-vsync'];

export function chromiumPath() {
  if (process.env.CHROMIUM)
    return process.env.CHROMIUM;
  for (const folder of (process.env.PATH || '').split(path.delimiter)) {
    for (const name of ['chromium', 'chromium-browser']) {
      const candidate = path.join(folder, name);
      if (fs.existsSync(candidate))
        return candidate;
    }
  }
  throw new Error('no Chromium on PATH (install Debian\'s chromium: scripts/setup web), or set CHROMIUM');
}

// Opens a browser whose pages are `width` x `height` CSS pixels at one device pixel each.
// Returns { browser, close }: close() ends the browser and removes its profile.
export async function launchChromium({ width, height, extraFlags = [] }) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'shyglimpse-chromium-'));
  const flags = [...quietFlags, ...extraFlags, `--window-size=${width},${height}`];
  // Chromium's sandbox refuses to start as root; puppeteer-core leaves that to us.
  if (process.getuid?.() === 0)
    flags.push('--no-sandbox');
  let browser;
  try {
    browser = await puppeteer.launch({
      executablePath: chromiumPath(),
      headless: true,
      userDataDir: profile,
      args: flags,
      defaultViewport: { width, height, deviceScaleFactor: 1 },
    });
  } catch (error) {
    fs.rmSync(profile, { recursive: true, force: true });
    throw error;
  }
  // Chromium's last writes to its profile may land while the folder is being removed.
  const close = async () => {
    await browser.close();
    fs.rmSync(profile, { recursive: true, force: true, maxRetries: 5, retryDelay: 100 });
  };
  return { browser, close };
}
