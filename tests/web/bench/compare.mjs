// Sprite throughput of the game's page beside PixiJS's, in the same headless Chromium:
// our bunnymark page (build/web/bunnymark.html) and Pixi's scene (pixi_bunnymark.html
// here) with the same sprites, window and motion. Rounds are interleaved, the order
// turned by one each round (ours, Pixi's, Pixi's particles; then Pixi's, Pixi's
// particles, ours; ...), each run in a browser of its own with the frame rate unthrottled;
// a warm-up is dropped and the frames of the next seconds are counted. Then the time
// from navigation to the title's first frame of the game's page, cold (a new profile).
//
//   node tests/web/bench/compare.mjs
// Environment: ROUNDS (3), COUNTS ("10000 50000 100000"), WARMUP (seconds, 1), LENGTH (seconds, 3)

import { launchChromium, unthrottledFlags } from '../lib/chromium.mjs';
import { pageFailure } from '../lib/game_page.mjs';
import { serve } from '../lib/server.mjs';

const rounds = Number(process.env.ROUNDS || 3);
const counts = (process.env.COUNTS || '10000 50000 100000').split(/\s+/).filter(Boolean).map(Number);
const warmUpMs = 1000 * Number(process.env.WARMUP || 1);
const lengthMs = 1000 * Number(process.env.LENGTH || 3);
const loadTimeoutMs = 120000;

const contenders = [
  { name: 'ours', page: count => `/bunnymark.html?count=${count}` },
  { name: 'Pixi sprites', page: count => `/pixi/pixi_bunnymark.html?count=${count}&kind=sprites` },
  { name: 'Pixi particles', page: count => `/pixi/pixi_bunnymark.html?count=${count}&kind=particles` },
];

const sleep = ms => new Promise(resolve => setTimeout(resolve, ms));
const median = values => {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = sorted.length >> 1;
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
};

// Frames per second of one page over `lengthMs`, after `warmUpMs` from its first frame.
async function framesPerSecond(origin, address) {
  const chromium = await launchChromium({ width: 640, height: 480, extraFlags: unthrottledFlags });
  try {
    const page = await chromium.browser.newPage();
    const failure = pageFailure(page, address);
    await Promise.race([failure.failed, (async () => {
      await page.goto(origin + address, { timeout: loadTimeoutMs });
      await page.waitForFunction(() => window.bunnymark?.frames > 0, { timeout: loadTimeoutMs, polling: 50 });
    })()]);
    failure.stop();
    await sleep(warmUpMs);
    const sample = () => page.evaluate(() => ({ frames: window.bunnymark.frames, at: performance.now() }));
    const start = await sample();
    await sleep(lengthMs);
    const end = await sample();
    return (end.frames - start.frames) * 1000 / (end.at - start.at);
  } finally {
    await chromium.close();
  }
}

// Milliseconds from navigation to the title's first drawn frame, in a new profile.
async function firstFrameMs(origin) {
  const chromium = await launchChromium({ width: 640, height: 1136 });
  try {
    const page = await chromium.browser.newPage();
    await page.goto(`${origin}/index.html`, { timeout: loadTimeoutMs });
    await page.waitForFunction(() => window.shyglimpse?.ready === true, { timeout: loadTimeoutMs, polling: 20 });
    return await page.evaluate(() => window.shyglimpse.firstFrameMs);
  } finally {
    await chromium.close();
  }
}

const server = await serve();
try {
  const rates = new Map();
  for (const count of counts) {
    for (let round = 1; round <= rounds; ++round) {
      const turn = (round - 1) % contenders.length;
      for (const contender of [...contenders.slice(turn), ...contenders.slice(0, turn)]) {
        const fps = await framesPerSecond(server.origin, contender.page(count));
        const key = `${contender.name}/${count}`;
        rates.set(key, [...(rates.get(key) || []), fps]);
        console.error(`round ${round}, ${count} sprites, ${contender.name}: ${fps.toFixed(1)} fps`);
      }
    }
  }
  const firstFrames = [];
  for (let round = 1; round <= rounds; ++round)
    firstFrames.push(await firstFrameMs(server.origin));

  const [ours, ...theirs] = contenders;
  console.log(`| sprites | ${contenders.map(c => `${c.name} fps`).join(' | ')} | ${theirs.map(c => `ours / ${c.name}`).join(' | ')} |`);
  console.log(`|---:|${contenders.map(() => '---:').join('|')}|${theirs.map(() => '---:').join('|')}|`);
  for (const count of counts) {
    const medians = contenders.map(c => median(rates.get(`${c.name}/${count}`)));
    const ratios = medians.slice(1).map(their => (medians[0] / their).toFixed(2));
    console.log(`| ${count} | ${medians.map(m => m.toFixed(1)).join(' | ')} | ${ratios.join(' | ')} |`);
  }
  console.log(`\nmedian of ${rounds} rounds of ${lengthMs / 1000} s after ${warmUpMs / 1000} s of warm-up, the order turned each round`);
  console.log(`navigation to the title's first frame: median ${median(firstFrames).toFixed(0)} ms ` +
              `(${firstFrames.map(ms => ms.toFixed(0)).join(', ')})`);
} finally {
  await server.close();
}
