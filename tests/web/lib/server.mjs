// A static server on 127.0.0.1 and a free port for the built page (build/web/) and
// the PixiJS reference scene. Scripts the page asks for under scripts/ come from the
// build when it has them, else from this folder's scripts/ and the program's plays,
// so a test can use a script the build has not copied yet.

import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
export const checkout = path.resolve(here, '../../..');
export const webBuild = path.resolve(process.env.SHYGLIMPSE_WEB_DIR || path.join(checkout, 'build/web'));

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.json': 'application/json',
  '.wasm': 'application/wasm',
  '.png': 'image/png',
  '.txt': 'text/plain; charset=utf-8',
  '.plist': 'application/xml',
};

// URL prefix -> folders searched in turn.
const mounts = [
  ['/scripts/', [path.join(webBuild, 'scripts'), path.join(here, '../scripts'), path.join(checkout, 'tests/program/plays')]],
  ['/pixi/', [path.join(here, '../bench'), path.join(here, '../node_modules/pixi.js/dist'), path.join(checkout, 'bench/data')]],
  ['/', [webBuild]],
];

function locate(urlPath) {
  for (const [prefix, folders] of mounts) {
    if (!urlPath.startsWith(prefix))
      continue;
    const rest = urlPath.slice(prefix.length) || 'index.html';
    for (const folder of folders) {
      const file = path.join(folder, rest);
      if (!file.startsWith(folder + path.sep))
        return null;
      if (fs.statSync(file, { throwIfNoEntry: false })?.isFile())
        return file;
    }
    return null;
  }
  return null;
}

// Starts serving; resolves to { origin, close }.
export function serve() {
  const server = http.createServer((request, response) => {
    const urlPath = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
    const file = locate(urlPath);
    if (!file) {
      response.writeHead(404, { 'Content-Type': 'text/plain' });
      response.end(`not found: ${urlPath}\n`);
      return;
    }
    response.writeHead(200, {
      'Content-Type': types[path.extname(file)] || 'application/octet-stream',
      'Cache-Control': 'no-store',
    });
    fs.createReadStream(file).pipe(response);
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(0, '127.0.0.1', () => {
      resolve({
        origin: `http://127.0.0.1:${server.address().port}`,
        close: () => new Promise(done => { server.closeAllConnections(); server.close(done); }),
      });
    });
  });
}
