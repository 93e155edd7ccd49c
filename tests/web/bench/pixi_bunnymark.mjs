// The motion is bench/bunnymark_bench.cpp's, in pixels: positions drawn at whole
// pixels, speeds up to 120 pixels a second on each axis, bounces off the canvas's
// edges less the sprite's size; the atlas is sampled at the nearest texel.
import { Application, Assets, Container, Particle, ParticleContainer, Rectangle, Sprite, Texture } from './pixi.min.mjs';

const query = new URLSearchParams(location.search);
const count = Number(query.get('count') || 10000);
const kind = query.get('kind') || 'sprites';
const width = 640;
const height = 480;
const size = 8;

// A small seeded generator, so every run starts from the same crowd.
function mulberry32(seed) {
  return () => {
    seed = (seed + 0x6d2b79f5) | 0;
    let t = Math.imul(seed ^ (seed >>> 15), 1 | seed);
    t = (t + Math.imul(t ^ (t >>> 7), 61 | t)) ^ t;
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

// The frames of the atlas from its property list: <key>frame</key><string>{{x,y},{w,h}}</string>.
async function atlasFrames(source) {
  const plist = new DOMParser().parseFromString(await (await fetch('bunnies.plist')).text(), 'application/xml');
  return [...plist.querySelectorAll('key')].filter(key => key.textContent === 'frame').map(key => {
    const [x, y, w, h] = key.nextElementSibling.textContent.match(/-?\d+/g).map(Number);
    return new Texture({ source, frame: new Rectangle(x, y, w, h) });
  });
}

const app = new Application();
await app.init({ width, height, preference: 'webgl', antialias: false, resolution: 1, background: 0x000000 });
document.body.appendChild(app.canvas);
const atlas = await Assets.load('bunnies.png');
atlas.source.scaleMode = 'nearest';
const textures = await atlasFrames(atlas.source);

const random = mulberry32(7);
const between = (low, high) => low + (high - low) * random();
const particles = kind === 'particles';
const parent = particles ? new ParticleContainer({ dynamicProperties: { position: true } }) : new Container();
app.stage.addChild(parent);
const bunnies = [];
for (let i = 0; i < count; ++i) {
  const texture = textures[i % textures.length];
  const x = Math.round(between(0, width - size));
  const y = Math.round(between(0, height - size));
  const view = particles ? new Particle({ texture, x, y }) : new Sprite(texture);
  if (particles)
    parent.addParticle(view);
  else {
    view.position.set(x, y);
    parent.addChild(view);
  }
  bunnies.push({ view, x, y, vx: between(-120, 120), vy: between(-120, 120) });
}

const bunnymark = window.bunnymark = { fps: 0, frames: 0 };
let secondStart = performance.now();
let framesThisSecond = 0;
app.ticker.add(ticker => {
  const dt = ticker.deltaMS / 1000;
  for (const bunny of bunnies) {
    let x = bunny.x + bunny.vx * dt;
    let y = bunny.y + bunny.vy * dt;
    if (x < 0 || x > width - size) {
      bunny.vx = -bunny.vx;
      x = Math.min(Math.max(x, 0), width - size);
    }
    if (y < 0 || y > height - size) {
      bunny.vy = -bunny.vy;
      y = Math.min(Math.max(y, 0), height - size);
    }
    bunny.x = x;
    bunny.y = y;
    bunny.view.x = Math.round(x);
    bunny.view.y = Math.round(y);
  }
  ++bunnymark.frames;
  ++framesThisSecond;
  const now = performance.now();
  if (now - secondStart >= 1000) {
    bunnymark.fps = framesThisSecond * 1000 / (now - secondStart);
    secondStart = now;
    framesThisSecond = 0;
  }
});
