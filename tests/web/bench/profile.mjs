// Where a sprite page's main thread spends its frames: a sampling profile of a few seconds
// in the same unthrottled headless Chromium as compare.mjs, split into the page's
// WebAssembly, its JavaScript (the WebGL calls included), the browser's own work outside
// any script ("(program)": the canvas handed to the compositor, the waits for the GPU
// process), idle and garbage collection, then the functions that took the most.
//
//   node tests/web/bench/profile.mjs [ADDRESS]
// ADDRESS: a page of the build or the Pixi scene, '/bunnymark.html?count=100000' by default
// ('/pixi/pixi_bunnymark.html?count=100000&kind=particles' for Pixi's particle container).
// Environment: WARMUP (seconds, 1), LENGTH (seconds, 3), TOP (functions listed, 12).
// WebAssembly functions have names when the page is linked with --profiling-funcs.

import { launchChromium, unthrottledFlags } from '../lib/chromium.mjs';
import { pageFailure } from '../lib/game_page.mjs';
import { serve } from '../lib/server.mjs';

const address = process.argv[2] || '/bunnymark.html?count=100000';
const warmUpMs = 1000 * Number(process.env.WARMUP || 1);
const lengthMs = 1000 * Number(process.env.LENGTH || 3);
const top = Number(process.env.TOP || 12);
const sleep = ms => new Promise(resolve => setTimeout(resolve, ms));

function share(profile) {
  const nodes = new Map(profile.nodes.map(node => [node.id, node]));
  const parts = new Map();
  const functions = new Map();
  for (const id of profile.samples) {
    const frame = nodes.get(id).callFrame;
    const browsers = ['(program)', '(idle)', '(garbage collector)', '(root)'];
    const name = frame.functionName || '(anonymous)';
    const part = browsers.includes(frame.functionName) ? frame.functionName
      : frame.url.endsWith('.wasm') || name.startsWith('wasm-') ? 'WebAssembly' : 'JavaScript';
    parts.set(part, (parts.get(part) || 0) + 1);
    const key = `${name} ${frame.url.split('/').pop()}`.trim();
    functions.set(key, (functions.get(key) || 0) + 1);
  }
  return { parts, functions, total: profile.samples.length };
}

const server = await serve();
const chromium = await launchChromium({ width: 640, height: 480, extraFlags: unthrottledFlags });
try {
  const page = await chromium.browser.newPage();
  const failure = pageFailure(page, address);
  await Promise.race([failure.failed, (async () => {
    await page.goto(server.origin + address, { timeout: 120000 });
    await page.waitForFunction(() => window.bunnymark?.frames > 0, { timeout: 120000, polling: 50 });
  })()]);
  failure.stop();
  await sleep(warmUpMs);
  const session = await page.createCDPSession();
  await session.send('Profiler.enable');
  await session.send('Profiler.setSamplingInterval', { interval: 200 });
  const framesBefore = await page.evaluate(() => window.bunnymark.frames);
  await session.send('Profiler.start');
  await sleep(lengthMs);
  const { profile } = await session.send('Profiler.stop');
  const frames = (await page.evaluate(() => window.bunnymark.frames)) - framesBefore;

  const { parts, functions, total } = share(profile);
  const percent = count => `${(100 * count / total).toFixed(1)} %`;
  console.log(`${address}: ${(frames * 1000 / lengthMs).toFixed(1)} fps over ${lengthMs / 1000} s, ${total} samples`);
  for (const [part, count] of [...parts].sort((a, b) => b[1] - a[1]))
    console.log(`  ${percent(count).padStart(7)}  ${part}`);
  console.log('the functions that took the most:');
  for (const [name, count] of [...functions].sort((a, b) => b[1] - a[1]).slice(0, top))
    console.log(`  ${percent(count).padStart(7)}  ${name.length > 110 ? `${name.slice(0, 110)}…` : name}`);
} finally {
  await chromium.close();
  await server.close();
}
