// The desktop program (desktop/shyglimpse of a native build), run off screen and
// silent on a settings folder of its own, as the reference the page is held to.

import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { checkout } from './server.mjs';

export function desktopProgram() {
  const candidates = process.env.SHYGLIMPSE_PROGRAM
    ? [process.env.SHYGLIMPSE_PROGRAM]
    : ['build/sanitize', 'build/release', 'build/webtest'].map(folder => path.join(checkout, folder, 'desktop/shyglimpse'));
  const found = candidates.find(candidate => fs.existsSync(candidate));
  assert.ok(found, `no desktop program at ${candidates.join(' or ')}: build it, or set SHYGLIMPSE_PROGRAM`);
  return found;
}

// In a sanitizer build leaks are not looked for: Mesa's own allocations outlive the
// program (the native suite's window tests do the same).
function environment() {
  const asan = [process.env.ASAN_OPTIONS, 'detect_leaks=0'].filter(Boolean).join(':');
  return { ...process.env, SDL_VIDEODRIVER: 'offscreen', SDL_AUDIODRIVER: 'dummy', ASAN_OPTIONS: asan };
}

// Runs the program with `options` and a fresh --writable folder; fails the test unless it exits with 0.
export function runDesktop(options) {
  const writable = fs.mkdtempSync(path.join(os.tmpdir(), 'shyglimpse-desktop-'));
  try {
    const run = spawnSync(desktopProgram(), ['--host', 'none', '--writable', writable, ...options],
                          { env: environment(), encoding: 'utf8', timeout: 120000 });
    assert.equal(run.status, 0, `the desktop program failed (${run.status ?? run.signal}):\n${run.stdout}${run.stderr}`);
  } finally {
    fs.rmSync(writable, { recursive: true, force: true });
  }
}

export const scriptPath = name => path.join(checkout, 'tests/web/scripts', name);
