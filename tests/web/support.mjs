// What the browser tests and measurements share: a static file server on
// loopback, Debian's chromium and its flags, and the input tape reader.

import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import zlib from 'node:zlib';

const kTypes = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.png': 'image/png',
};

// Serves `folder` on 127.0.0.1 at a free port, gzip-compressed when the
// browser asks (as a web server in front of the site would). `bitsPerSecond`
// paces the bodies, to measure a slow link.
export async function serveFolder(folder, { bitsPerSecond = 0 } = {}) {
  const root = path.resolve(folder);
  const served = { bytes: 0 };
  const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
    const file = path.resolve(root, '.' + (name === '/' ? '/index.html' : name));
    if (!file.startsWith(root + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      response.writeHead(404).end();
      return;
    }
    let body = fs.readFileSync(file);
    const headers = { 'Content-Type': kTypes[path.extname(file)] || 'application/octet-stream', 'Cache-Control': 'no-store' };
    if (/\bgzip\b/.test(request.headers['accept-encoding'] || '')) {
      body = zlib.gzipSync(body, { level: 9 });
      headers['Content-Encoding'] = 'gzip';
    }
    headers['Content-Length'] = body.length;
    served.bytes += body.length;
    response.writeHead(200, headers);
    if (!bitsPerSecond) {
      response.end(body);
      return;
    }
    // 50 ms slices of the link's rate.
    const slice = Math.max(1, Math.floor(bitsPerSecond / 8 / 20));
    let at = 0;
    const pump = () => {
      if (at >= body.length) {
        response.end();
        return;
      }
      response.write(body.subarray(at, at + slice));
      at += slice;
      setTimeout(pump, 50);
    };
    pump();
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  server.address = `http://127.0.0.1:${server.address().port}`;
  server.served = served;
  return server;
}

// Debian's chromium, or the one named by ZB_CHROMIUM, or the first on PATH.
export function findChromium() {
  const candidates = [process.env.ZB_CHROMIUM, '/usr/bin/chromium'];
  for (const dir of (process.env.PATH || '').split(':')) candidates.push(path.join(dir, 'chromium'));
  const found = candidates.find((c) => c && fs.existsSync(c));
  if (!found) throw new Error('chromium not found (Debian package chromium, or set ZB_CHROMIUM)');
  return found;
}

// Headless, no GPU, and none of chromium's own network traffic (the machine
// has no network beyond loopback). Playwright gives every launch a fresh
// profile folder of its own.
export function browserArguments() {
  return [
    '--headless',
    '--disable-gpu',
    '--disable-quic',
    '--no-first-run',
    '--disable-background-networking',
    '--disable-component-update',
    '--disable-sync',
    '--autoplay-policy=no-user-gesture-required',
  ];
}

// The pointer gestures of an input tape: each press, the moves while it is
// held, and its release, with the frame of the press.
export function parseTape(text) {
  const gestures = [];
  let current = null;
  for (const line of text.split('\n')) {
    const parts = line.trim().split(/\s+/);
    if (parts.length < 2 || !/^\d+$/.test(parts[0])) continue;
    const frame = Number(parts[0]);
    const kind = parts[1];
    const point = { x: Number(parts[2]), y: Number(parts[3]) };
    if (kind === 'down') {
      current = { startFrame: frame, endFrame: frame, points: [point] };
    } else if (kind === 'move' && current) {
      current.points.push(point);
    } else if (kind === 'up' && current) {
      current.points.push(point);
      current.endFrame = frame;
      gestures.push(current);
      current = null;
    }
  }
  return { gestures };
}
