// The browser build in Debian's headless chromium: the page shows the home
// screen as the desktop's headless build draws it, a level is played to a
// win with real mouse and touch input, the save file survives a reload, and
// a phone-sized touch screen lays the game out and plays it.
//
// tests/web/run.sh prepares what these read (ZB_WEB_*): the built site, the
// desktop's headless home screen, a recorded winning tape of a level with
// the desktop's save file after it.

import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import { chromium } from 'playwright-core';

import { browserArguments, findChromium, parseTape, serveFolder } from './support.mjs';

const site = process.env.ZB_WEB_SITE;
const desktopHome = process.env.ZB_WEB_DESKTOP_HOME;
const tapeFile = process.env.ZB_WEB_TAPE;
const desktopSave = process.env.ZB_WEB_DESKTOP_SAVE;
const level = process.env.ZB_WEB_LEVEL;
for (const [name, value] of Object.entries({ site, desktopHome, tapeFile, desktopSave, level })) {
  if (!value) throw new Error(`missing setting ${name}: run tests/web/run.sh`);
}

const kReference = { width: 1280, height: 720 };
let server;
let browser;

before(async () => {
  server = await serveFolder(site);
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
    if (/abort|RuntimeError|exception thrown/i.test(message.text())) problems.push(message.text());
  });
  await page.goto(`${server.address}/index.html${query}`);
  page.problems = problems;
  return page;
}

// Waits until the game has simulated `seconds` of its own time (the browser
// runs it in real time, so frames may be longer than 1/60 s).
async function waitForGameTime(page, seconds) {
  await page.waitForFunction((s) => Module.zbFrameStats && Module.zbFrameStats.gameSeconds >= s, seconds, {
    timeout: 120000,
    polling: 50,
  });
}

async function waitFrames(page, count) {
  const start = await page.evaluate(() => (Module.zbFrameStats ? Module.zbFrameStats.frames : 0));
  await page.waitForFunction((n) => Module.zbFrameStats && Module.zbFrameStats.frames >= n, start + count, {
    polling: 'raf',
  });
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

// Where a reference-screen point (y up, 1280x720) is on the page.
async function pagePoint(page, point) {
  const box = await page.locator('#canvas').boundingBox();
  return {
    x: box.x + (point.x * box.width) / kReference.width,
    y: box.y + ((kReference.height - point.y) * box.height) / kReference.height,
  };
}

// Plays the tape's pointer presses and drags, each at the game time the tape
// has it (or later), by mouse or by touch (the browser's own touch events).
async function playTape(page, tape, { touch, cdp }) {
  const start = await page.evaluate(() => Module.zbFrameStats.gameSeconds);
  for (const gesture of tape.gestures) {
    await waitForGameTime(page, start + gesture.startFrame / 60 + 0.25);
    let at = await pagePoint(page, gesture.points[0]);
    if (touch) {
      await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x: at.x, y: at.y }] });
    } else {
      await page.mouse.move(at.x, at.y);
      await page.mouse.down();
    }
    await waitFrames(page, 2);
    for (const point of gesture.points.slice(1)) {
      at = await pagePoint(page, point);
      if (touch) {
        await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: [{ x: at.x, y: at.y }] });
      } else {
        await page.mouse.move(at.x, at.y);
      }
      await waitFrames(page, 1);
    }
    await waitFrames(page, 2);
    if (touch) {
      await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    } else {
      await page.mouse.up();
    }
  }
}

async function waitForWin(page) {
  await page.waitForFunction(
    (name) => {
      try {
        return new TextDecoder().decode(FS.readFile('/data/analytics.jsonl')).includes('Z Level Success ' + name);
      } catch (e) {
        return false;
      }
    },
    level.replace('-', ' - '),
    { timeout: 180000, polling: 250 },
  );
}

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
    // Moving things (the sky, the home screen's bombs) and the browser's own
    // text and scaling make small differences; another screen makes large ones.
    assert.ok(difference.mean < 12, `mean difference ${difference.mean.toFixed(2)} of 255`);
    assert.ok(difference.farShare < 0.08, `${(difference.farShare * 100).toFixed(1)} % of the pixels differ widely`);
    assert.deepEqual(page.problems, []);
    await context.close();
  });

  test('a level is won with the mouse, and its save file survives a reload', async () => {
    const context = await browser.newContext({ viewport: kReference });
    const page = await openGame(context, `?level=${level}&seed=1`);
    await waitForGameTime(page, 0.5);
    await playTape(page, parseTape(fs.readFileSync(tapeFile, 'utf8')), { touch: false });
    await waitForWin(page);
    await waitForStoredSave(page);
    const saved = await readDataFile(page, 'datos.dat');
    assert.ok(saved && saved.length > 0, 'no save file in the data folder');
    // The same format, byte for byte, as the desktop's after the same level.
    assert.deepEqual(Buffer.from(saved), fs.readFileSync(desktopSave));

    await page.reload();
    await waitForGameTime(page, 0.5);
    assert.deepEqual(await readDataFile(page, 'datos.dat'), saved, 'the save file changed across the reload');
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
    const page = await openGame(context, `?level=${level}&seed=1`);
    await waitForGameTime(page, 0.5);
    const box = await page.locator('#canvas').boundingBox();
    // The whole 16:9 picture across the screen's width, centred, nothing cut off.
    assert.ok(Math.abs(box.width - 390) < 1, `canvas width ${box.width}`);
    assert.ok(Math.abs(box.height - (390 * 9) / 16) < 1, `canvas height ${box.height}`);
    assert.ok(box.y > 0 && box.y + box.height < 844, `canvas at y ${box.y}`);
    const cdp = await context.newCDPSession(page);
    await playTape(page, parseTape(fs.readFileSync(tapeFile, 'utf8')), { touch: true, cdp });
    await waitForWin(page);
    assert.deepEqual(page.problems, []);
    await context.close();
  });
});
