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
// paces the bodies, to measure a slow link; `files` adds files beside the
// site's (a page path to a file on disk).
export async function serveFolder(folder, { bitsPerSecond = 0, files = {} } = {}) {
  const root = path.resolve(folder);
  const served = { bytes: 0 };
  const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
    const file = files[name] || path.resolve(root, '.' + (name === '/' ? '/index.html' : name));
    if ((!files[name] && !file.startsWith(root + path.sep)) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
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
    const point = { x: Number(parts[2]), y: Number(parts[3]), frame };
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

// The game's reference screen (pointer positions in tapes: y up).
export const kReference = { width: 1280, height: 720 };

// Waits until the game has simulated `seconds` of its own time (the browser
// runs it in real time, so frames may be longer than 1/60 s).
export async function waitForGameTime(page, seconds) {
  await page.waitForFunction((s) => Module.zbFrameStats && Module.zbFrameStats.gameSeconds >= s, seconds, {
    timeout: 120000,
    polling: 'raf',
  });
}

async function gameSeconds(page) {
  return page.evaluate(() => (Module.zbFrameStats ? Module.zbFrameStats.gameSeconds : 0));
}

async function waitUntilFrame(page, frame) {
  await page.waitForFunction((n) => Module.zbFrameStats && Module.zbFrameStats.frames >= n, frame, { polling: 'raf' });
}

async function waitFrames(page, count) {
  const start = await page.evaluate(() => (Module.zbFrameStats ? Module.zbFrameStats.frames : 0));
  await waitUntilFrame(page, start + count);
}

// Where a reference-screen point is on the page.
async function pagePoint(page, point) {
  const box = await page.locator('#canvas').boundingBox();
  return {
    x: box.x + (point.x * box.width) / kReference.width,
    y: box.y + ((kReference.height - point.y) * box.height) / kReference.height,
  };
}

const kDragMargin = 1.0;

// Plays the tape's pointer presses and drags by mouse, or by touch (the
// browser's own touch events through `cdp`). Each gesture comes as long
// after the one before it, in game time, as on the tape, or later: driving
// the page takes real time, and a gesture that comes late delays the rest.
// Within a drag, moves and release come as many frames apart as recorded.
export async function playTape(page, tape, { touch = false, cdp = null } = {}) {
  const start = await gameSeconds(page);
  let late = 0;
  for (const gesture of tape.gestures) {
    // The browser's own arithmetic (its libm) differs from the desktop's in
    // the last bits, so a bomb may fly and settle a little differently, and
    // the next one be ready a little later: a drag waits a second more.
    if (gesture.points.length > 2) late += kDragMargin;
    const due = start + gesture.startFrame / 60 + late;
    const now = await gameSeconds(page);
    if (now > due) {
      late += now - due;
    } else {
      await waitForGameTime(page, due);
    }
    await playGesture(page, gesture, { touch, cdp });
  }
}

// One press, its moves and its release, as many frames apart as recorded
// (a tap's release may come in the same frame as its press).
export async function playGesture(page, gesture, { touch = false, cdp = null } = {}) {
  const touchEvent = (type, at) =>
    cdp.send('Input.dispatchTouchEvent', { type, touchPoints: at ? [{ x: at.x, y: at.y }] : [] });
  let at = await pagePoint(page, gesture.points[0]);
  const pressedAt = await page.evaluate(() => Module.zbFrameStats.frames);
  if (touch) {
    await touchEvent('touchStart', at);
  } else {
    await page.mouse.move(at.x, at.y);
    await page.mouse.down();
  }
  const moves = gesture.points.slice(1);
  for (let i = 0; i < moves.length; i++) {
    if (gesture.points.length > 2) await waitUntilFrame(page, pressedAt + moves[i].frame - gesture.startFrame);
    at = await pagePoint(page, moves[i]);
    if (i === moves.length - 1) break;
    if (touch) {
      await touchEvent('touchMove', at);
    } else {
      await page.mouse.move(at.x, at.y);
    }
  }
  if (touch) {
    await touchEvent('touchEnd', null);
  } else {
    await page.mouse.move(at.x, at.y);
    await page.mouse.up();
  }
  await waitFrames(page, 1);
}

// A level goes on until its bombs are spent or the ground is gone: while it
// has not ended after the tape, its shots go again (the last first), each
// long enough after the one before for the next bomb to be on the hook.
const kNextShotSeconds = 6;
export async function playUntilEnded(page, tape, ended, { touch = false, cdp = null, maxShots = 14 } = {}) {
  await playTape(page, tape, { touch, cdp });
  const drags = tape.gestures.filter((g) => g.points.length > 2);
  for (let i = 0; i < maxShots; i++) {
    await waitForGameTime(page, (await gameSeconds(page)) + kNextShotSeconds);
    if (await ended()) return;
    await playGesture(page, drags[drags.length - 1 - (i % drags.length)], { touch, cdp });
  }
}
