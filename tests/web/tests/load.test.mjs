// The page as a player's phone loads it: served by `scripts/web --serve` (each file
// compressed where the browser takes it), in a fresh profile under Chromium's
// emulation of a phone network. The test prints what was transferred, when the
// loading indicator showed and when the title's first frame was drawn, beside their
// goals; it fails only when one is far off. The indicator shows the program's version.

import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import net from 'node:net';
import path from 'node:path';
import { after, before, test } from 'node:test';
import zlib from 'node:zlib';
import { launchChromium } from '../lib/chromium.mjs';
import { pageTimeoutMs, watchConsole } from '../lib/game_page.mjs';
import { checkout, webBuild } from '../lib/server.mjs';

const network = { downloadMbits: 10, uploadMbits: 5, roundTripMs: 100 };
const goals = { megabytes: 3.0, indicatorSeconds: 0.5, firstFrameSeconds: 3.0 };
// Far off: what fails the test, well above what a shared machine's noise gives.
const farOff = { megabytes: 2 * goals.megabytes, indicatorSeconds: 4 * goals.indicatorSeconds,
                 firstFrameSeconds: 5 * goals.firstFrameSeconds };

let origin;
let server;

function freePort() {
  return new Promise((resolve, reject) => {
    const probe = net.createServer();
    probe.once('error', reject);
    probe.listen(0, '127.0.0.1', () => {
      const { port } = probe.address();
      probe.close(() => resolve(port));
    });
  });
}

before(async () => {
  const port = await freePort();
  server = spawn(path.join(checkout, 'scripts/web'), ['--serve', '--port', String(port)],
                 { env: { ...process.env, SHYGLIMPSE_WEB_DIR: webBuild }, stdio: ['ignore', 'ignore', 'inherit'] });
  origin = `http://127.0.0.1:${port}`;
  for (let tries = 0; ; ++tries) {
    try {
      await fetch(`${origin}/index.html`);
      return;
    } catch (error) {
      if (tries > 100)
        throw new Error(`scripts/web --serve did not answer on ${origin}: ${error.message}`);
      await new Promise(resolve => setTimeout(resolve, 100));
    }
  }
});

after(() => server?.kill());

test('scripts/web --serve sends each file compressed as the browser asks, with its own type', async () => {
  const decoders = { br: zlib.brotliDecompressSync, gzip: zlib.gunzipSync, identity: body => body };
  const cases = [
    ['gzip, deflate, br', 'br'],
    ['gzip', 'gzip'],
    ['br;q=0, gzip', 'gzip'],
    ['', 'identity'],
  ];
  for (const [file, type] of [['index.html', 'text/html'], ['shyglimpse.wasm', 'application/wasm'],
                              ['shyglimpse.data', 'application/octet-stream'], ['build.js', 'text/javascript']]) {
    const original = fs.readFileSync(path.join(webBuild, file));
    for (const [accepted, expected] of cases) {
      const response = await fetch(`${origin}/${file}`, { headers: { 'Accept-Encoding': accepted } });
      assert.equal(response.status, 200, `${file}`);
      // fetch() decodes for itself; the header says what was sent.
      assert.equal(response.headers.get('content-encoding') ?? 'identity', expected, `${file} for '${accepted}'`);
      assert.ok(response.headers.get('content-type').startsWith(type), `${file}: ${response.headers.get('content-type')}`);
      assert.match(response.headers.get('vary') ?? '', /Accept-Encoding/);
      const raw = await rawBody(file, accepted);
      assert.ok(decoders[expected](raw).equals(original), `${file} for '${accepted}' decodes to the file`);
    }
  }
  const missing = await fetch(`${origin}/no-such-file.js`);
  assert.equal(missing.status, 404);
});

// The body as sent, undecoded (fetch() would decode it).
function rawBody(file, accepted) {
  return new Promise((resolve, reject) => {
    const url = new URL(`${origin}/${file}`);
    const request = net.connect(Number(url.port), url.hostname, () => {
      request.write(`GET /${file} HTTP/1.0\r\nHost: ${url.host}\r\nAccept-Encoding: ${accepted}\r\n\r\n`);
    });
    const chunks = [];
    request.on('data', chunk => chunks.push(chunk));
    request.on('error', reject);
    request.on('end', () => {
      const whole = Buffer.concat(chunks);
      resolve(whole.subarray(whole.indexOf('\r\n\r\n') + 4));
    });
  });
}

test('on a phone network the indicator shows at once and the title soon after', async () => {
  const chromium = await launchChromium({ width: 390, height: 844 });
  try {
    const page = await chromium.browser.newPage();
    const pageConsole = watchConsole(page);
    await page.setViewport({ width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
    // Every percentage the indicator showed, from the page's first script on.
    await page.evaluateOnNewDocument(() => {
      window.indicatorShown = [];
      document.addEventListener('DOMContentLoaded', () => {
        const indicator = document.getElementById('loading');
        window.indicatorShown.push(indicator.getAttribute('aria-valuenow'));
        new MutationObserver(() => window.indicatorShown.push(indicator.getAttribute('aria-valuenow')))
          .observe(indicator, { attributes: true, attributeFilter: ['aria-valuenow'] });
      });
    });
    const devtools = await page.createCDPSession();
    await devtools.send('Network.enable');
    await devtools.send('Network.setCacheDisabled', { cacheDisabled: true });
    await devtools.send('Network.emulateNetworkConditions', {
      offline: false,
      latency: network.roundTripMs,
      downloadThroughput: network.downloadMbits * 1e6 / 8,
      uploadThroughput: network.uploadMbits * 1e6 / 8,
    });
    let transferred = 0;
    const encodings = {};
    devtools.on('Network.loadingFinished', event => { transferred += event.encodedDataLength; });
    devtools.on('Network.responseReceived', event => {
      encodings[path.basename(new URL(event.response.url).pathname)] =
        event.response.headers['content-encoding'] ?? event.response.headers['Content-Encoding'] ?? 'identity';
    });

    await page.goto(`${origin}/index.html`, { waitUntil: 'load', timeout: pageTimeoutMs });
    await page.waitForFunction(() => window.shyglimpse?.ready === true, { timeout: pageTimeoutMs, polling: 50 })
      .catch(error => { throw new Error(`${error.message}\n${pageConsole.tail()}`); });
    const seen = await page.evaluate(() => ({
      indicatorMs: performance.getEntriesByName('first-contentful-paint')[0]?.startTime ?? null,
      firstFrameMs: window.shyglimpse.firstFrameMs,
      shown: window.indicatorShown,
      indicatorHidden: document.getElementById('loading').hidden,
      version: document.querySelector('#loading .version-number').textContent,
    }));
    await new Promise(resolve => setTimeout(resolve, 200));

    const figures = {
      megabytes: transferred / 1e6,
      indicatorSeconds: seen.indicatorMs / 1000,
      firstFrameSeconds: seen.firstFrameMs / 1000,
    };
    console.log(`# page load on ${network.downloadMbits} Mbit/s, ${network.roundTripMs} ms round trip: ` +
                `${figures.megabytes.toFixed(2)} MB transferred (goal ${goals.megabytes}), ` +
                `indicator at ${figures.indicatorSeconds.toFixed(2)} s (goal ${goals.indicatorSeconds}), ` +
                `title's first frame at ${figures.firstFrameSeconds.toFixed(2)} s (goal ${goals.firstFrameSeconds}); ` +
                `sent as ${JSON.stringify(encodings)}`);

    for (const file of ['shyglimpse.wasm', 'shyglimpse.data', 'shyglimpse.js'])
      assert.notEqual(encodings[file] ?? 'identity', 'identity', `${file} was sent uncompressed`);
    const between = seen.shown.map(Number).filter(percent => percent > 0 && percent < 100);
    assert.ok(between.length >= 3, `the indicator showed no progress between 0 and 100 %: ${seen.shown}`);
    assert.ok(seen.indicatorHidden, 'the indicator stays over the first frame');
    const [, version] = fs.readFileSync(path.join(checkout, 'CMakeLists.txt'), 'utf8').match(/project\([^)]*VERSION\s+([0-9.]+)/);
    assert.equal(seen.version, version, 'the indicator shows the program\'s version');
    for (const key of Object.keys(goals))
      assert.ok(figures[key] <= farOff[key], `${key}: ${figures[key].toFixed(2)}, far off the goal ${goals[key]}`);
  } finally {
    await chromium.close();
  }
});
