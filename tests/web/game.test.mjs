// The browser build in Debian's headless chromium: the page shows the home
// screen as the desktop's headless build draws it, a level is played to a
// win with real mouse and touch input, the save file survives a reload, and
// a phone-sized touch screen lays the game out and plays it; the page's
// one-off runs work too: a tape beside the page replays, and the reward demo
// shows the house advertisement (the trailer's still) and gets its bomb.
//
// tests/web/run.sh prepares what these read (ZB_WEB_*): the built site, the
// desktop's headless home screen, a recorded winning tape of a level with
// the desktop's save file after it.

import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { chromium } from 'playwright-core';

import {
  browserArguments,
  findChromium,
  kReference,
  parseTape,
  playUntilEnded,
  serveFolder,
  waitForGameTime,
} from './support.mjs';

const site = process.env.ZB_WEB_SITE;
const desktopHome = process.env.ZB_WEB_DESKTOP_HOME;
const tapeFile = process.env.ZB_WEB_TAPE;
const desktopSave = process.env.ZB_WEB_DESKTOP_SAVE;
const level = process.env.ZB_WEB_LEVEL;
const desktopGame = process.env.ZB_DESKTOP_GAME;
for (const [name, value] of Object.entries({ site, desktopHome, tapeFile, desktopSave, level, desktopGame })) {
  if (!value) throw new Error(`missing setting ${name}: run tests/web/run.sh`);
}

let server;
let browser;

before(async () => {
  server = await serveFolder(site, { files: { '/tapes/level.tape': tapeFile } });
  browser = await chromium.launch({ executablePath: findChromium(), args: browserArguments() });
});

after(async () => {
  await browser?.close();
  await new Promise((resolve) => server?.close(resolve));
});

async function openGame(context, query = '') {
  const page = await context.newPage();
  const problems = [];
  page.on('pageerror', (error) => problems.push(String(error)));
  page.on('console', (message) => {
    // Aborts, and the game's own complaints about its save file.
    if (/abort|RuntimeError|exception thrown|saved game/i.test(message.text())) problems.push(message.text());
  });
  await page.goto(`${server.address}/index.html${query}`);
  page.problems = problems;
  return page;
}

async function readDataFile(page, name) {
  return page.evaluate((file) => {
    try {
      return Array.from(FS.readFile('/data/' + file));
    } catch (e) {
      return null;
    }
  }, name);
}

// The game records a level's end in its analytics file ("Z Level Success 1 - 1").
async function levelEnd(page) {
  return page.evaluate((name) => {
    try {
      const text = new TextDecoder().decode(FS.readFile('/data/analytics.jsonl'));
      if (text.includes('Z Level Success ' + name)) return 'won';
      if (text.includes('Z Level Failed ' + name)) return 'lost';
    } catch (e) {
      // no analytics file yet
    }
    return null;
  }, level.replace('-', ' - '));
}

async function playToTheEnd(page, options) {
  const tape = parseTape(fs.readFileSync(tapeFile, 'utf8'));
  await playUntilEnded(page, tape, async () => (await levelEnd(page)) !== null, options);
  await page.waitForFunction(
    () => {
      try {
        return /Z Level (Success|Failed) /.test(new TextDecoder().decode(FS.readFile('/data/analytics.jsonl')));
      } catch (e) {
        return false;
      }
    },
    null,
    { timeout: 60000, polling: 250 },
  );
  return levelEnd(page);
}

// Waits for a one-off run (a replay, a demo) to end; its exit status.
async function runToItsEnd(page, seconds) {
  await page.waitForFunction(() => Module.zbEnded === true, null, { timeout: seconds * 1000, polling: 500 });
  return page.evaluate(() => Module.zbExitStatus);
}

// Pixels of a PNG in the page's data folders, decoded by the browser.
async function pngPixels(page, file) {
  return page.evaluate(async (name) => {
    const image = await createImageBitmap(new Blob([FS.readFile(name)], { type: 'image/png' }));
    const canvas = new OffscreenCanvas(image.width, image.height);
    const g = canvas.getContext('2d');
    g.drawImage(image, 0, 0);
    return { width: image.width, height: image.height, data: Array.from(g.getImageData(0, 0, image.width, image.height).data) };
  }, file);
}

// The mean colour of a rectangle of `pixels`.
function meanColour(pixels, x0, y0, w, h) {
  const sum = [0, 0, 0];
  for (let y = y0; y < y0 + h; y++) {
    for (let x = x0; x < x0 + w; x++) {
      for (let c = 0; c < 3; c++) sum[c] += pixels.data[(y * pixels.width + x) * 4 + c];
    }
  }
  return sum.map((v) => v / (w * h));
}

const colourDistance = (a, b) => Math.max(...a.map((v, i) => Math.abs(v - b[i])));

async function waitForStoredSave(page) {
  // The save is written, then IndexedDB answers the write that follows it.
  await page.waitForFunction(() => Module.zbStorage.persisted > 0 && !Module.zbStorage.busy, null, { timeout: 30000 });
}

describe('the browser build', () => {
  test('the page loads and shows the home screen as the desktop draws it', async () => {
    const context = await browser.newContext({ viewport: kReference });
    const page = await openGame(context);
    await waitForGameTime(page, 2);
    const shot = await page.locator('#canvas').screenshot();
    const difference = await page.evaluate(
      async ([browserPng, desktopPng]) => {
        const pixels = async (base64) => {
          const image = await createImageBitmap(await (await fetch('data:image/png;base64,' + base64)).blob());
          const canvas = new OffscreenCanvas(image.width, image.height);
          const g = canvas.getContext('2d');
          g.drawImage(image, 0, 0);
          return { width: image.width, height: image.height, data: g.getImageData(0, 0, image.width, image.height).data };
        };
        const a = await pixels(browserPng);
        const b = await pixels(desktopPng);
        if (a.width !== b.width || a.height !== b.height) return { size: `${a.width}x${a.height} vs ${b.width}x${b.height}` };
        let sum = 0;
        let far = 0;
        for (let i = 0; i < a.data.length; i += 4) {
          const d = Math.abs(a.data[i] - b.data[i]) + Math.abs(a.data[i + 1] - b.data[i + 1]) + Math.abs(a.data[i + 2] - b.data[i + 2]);
          sum += d / 3;
          if (d / 3 > 64) far++;
        }
        const count = a.data.length / 4;
        return { mean: sum / count, farShare: far / count };
      },
      [shot.toString('base64'), fs.readFileSync(desktopHome).toString('base64')],
    );
    assert.equal(difference.size, undefined, `the page's canvas differs in size: ${difference.size}`);
    if (process.env.ZB_WEB_SHOW_DIFFERENCE) console.log(JSON.stringify(difference));
    // Moving things (the clouds, the home screen's bombs) make small
    // differences: measured 1.8 of 255 on average, 0.5 % of the pixels far
    // off; another screen makes large ones.
    assert.ok(difference.mean < 6, `mean difference ${difference.mean.toFixed(2)} of 255`);
    assert.ok(difference.farShare < 0.03, `${(difference.farShare * 100).toFixed(1)} % of the pixels differ widely`);
    assert.deepEqual(page.problems, []);
    await context.close();
  });

  test('a level is won with the mouse; the save file survives a reload and is the desktop\'s format', async () => {
    const context = await browser.newContext({ viewport: kReference });
    const page = await openGame(context, `?level=${level}&seed=1&fixed-frames`);
    await waitForGameTime(page, 0.5);
    assert.equal(await playToTheEnd(page, { touch: false }), 'won');
    await waitForStoredSave(page);
    const saved = await readDataFile(page, 'datos.dat');
    assert.ok(saved && saved.length > 0, 'no save file in the data folder');

    await page.reload();
    await waitForGameTime(page, 0.5);
    assert.deepEqual(await readDataFile(page, 'datos.dat'), saved, 'the save file changed across the reload');
    assert.ok((await readDataFile(page, 'analytics.jsonl')).length > 0);

    // The desktop build takes the browser's save file as its own, unchanged.
    const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'zb-web-save-'));
    try {
      fs.writeFileSync(path.join(folder, 'datos.dat'), Buffer.from(saved));
      execFileSync(desktopGame, ['--headless', '--frames', '30', '--data-dir', folder], { stdio: 'ignore' });
      const log = fs.readFileSync(path.join(folder, 'zimblebombs.log'), 'utf8');
      assert.doesNotMatch(log, /saved game/, 'the desktop build complained about the browser\'s save file');
      assert.deepEqual(fs.readFileSync(path.join(folder, 'datos.dat')), Buffer.from(saved));
    } finally {
      fs.rmSync(folder, { recursive: true, force: true });
    }

    // And the browser takes the desktop's, unchanged across a reload.
    const desktopBytes = [...fs.readFileSync(desktopSave)];
    const before = await page.evaluate(() => Module.zbStorage.persisted);
    await page.evaluate((bytes) => {
      FS.writeFile('/data/datos.dat', new Uint8Array(bytes));
      Module.zbPersist();
    }, desktopBytes);
    await page.waitForFunction((n) => Module.zbStorage.persisted > n && !Module.zbStorage.busy, before);
    await page.reload();
    await waitForGameTime(page, 0.5);
    assert.deepEqual(await readDataFile(page, 'datos.dat'), desktopBytes);
    assert.deepEqual(page.problems, []);
    await context.close();
  });

  test('a phone-sized touch screen lays the game out and plays a level to a win', async () => {
    const context = await browser.newContext({
      viewport: { width: 390, height: 844 },
      deviceScaleFactor: 2,
      isMobile: true,
      hasTouch: true,
    });
    const page = await openGame(context, `?level=${level}&seed=1&fixed-frames`);
    await waitForGameTime(page, 0.5);
    const box = await page.locator('#canvas').boundingBox();
    // The whole 16:9 picture across the screen's width, centred, nothing cut off.
    assert.ok(Math.abs(box.width - 390) < 1, `canvas width ${box.width}`);
    assert.ok(Math.abs(box.height - (390 * 9) / 16) < 1, `canvas height ${box.height}`);
    assert.ok(box.y > 0 && box.y + box.height < 844, `canvas at y ${box.y}`);
    const cdp = await context.newCDPSession(page);
    assert.equal(await playToTheEnd(page, { touch: true, cdp }), 'won');
    assert.deepEqual(page.problems, []);
    await context.close();
  });

  test('a tape beside the page replays to its level\'s end and leaves the player\'s data folder alone', async () => {
    const context = await browser.newContext({ viewport: kReference });
    const page = await openGame(context, '?replay=tapes/level.tape');
    const printed = [];
    page.on('console', (message) => printed.push(message.text()));
    assert.equal(await runToItsEnd(page, 240), 0);
    const result = printed.find((line) => line.startsWith('replayed level '));
    assert.ok(result, `no result line in: ${printed.slice(-5).join(' | ')}`);
    assert.match(result, new RegExp(`^replayed level ${level}: \\d+ %`));
    assert.doesNotMatch(result, /had not ended/);
    assert.equal(await readDataFile(page, 'datos.dat'), null, 'the replay wrote into the player\'s data folder');
    assert.deepEqual(page.problems, []);
    await context.close();
  });

  test('the reward demo shows the house advertisement and gets its bomb', async () => {
    const context = await browser.newContext({ viewport: kReference });
    const page = await openGame(context, '?reward-demo');
    const printed = [];
    page.on('console', (message) => printed.push(message.text()));
    assert.equal(await runToItsEnd(page, 120), 0, printed.slice(-5).join(' | '));
    assert.ok(printed.some((line) => /^reward demo: awarded \S+/.test(line)));
    // Three seconds into the trailer: the overlay's shade around the still,
    // its countdown badge at the top left, the trailer's picture between.
    const ad = await pngPixels(page, '/out/demo/reward-ad.png');
    assert.deepEqual([ad.width, ad.height], [kReference.width, kReference.height]);
    assert.ok(colourDistance(meanColour(ad, 0, 300, 100, 120), [8, 8, 14]) < 12, 'no shade beside the trailer');
    assert.ok(colourDistance(meanColour(ad, 28, 28, 20, 10), [236, 120, 52]) < 24, 'no countdown badge');
    const picture = meanColour(ad, 240, 120, 800, 480);
    assert.ok(colourDistance(picture, [8, 8, 14]) > 60, `no trailer picture: mean colour ${picture.map(Math.round)}`);
    if (process.env.ZB_WEB_SHOTS) fs.writeFileSync(path.join(process.env.ZB_WEB_SHOTS, 'browser-reward-ad.png'),
      Buffer.from(await page.evaluate(() => Array.from(FS.readFile('/out/demo/reward-ad.png')))));
    assert.deepEqual(page.problems, []);
    await context.close();
  });
});

