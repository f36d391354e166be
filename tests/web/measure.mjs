// Measures the browser build (not a test: it prints figures, it asserts
// nothing): the download (gzip, as served), the first screen over a 10 Mbit/s
// link, and frame rate and frame time in headless chromium while a level is
// played from a tape, against the desktop's headless build replaying the same
// tape. Run by tests/web/measure.sh, which makes the tape.

import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { chromium } from 'playwright-core';

import { browserArguments, findChromium, parseTape, playTape, serveFolder } from './support.mjs';

const site = process.env.ZB_WEB_SITE;
const tapeFile = process.env.ZB_WEB_TAPE;
const level = process.env.ZB_WEB_LEVEL;
const game = process.env.ZB_DESKTOP_GAME;

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
};
const percentile = (values, p) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.floor((sorted.length * p) / 100))];
};

const browser = await chromium.launch({ executablePath: findChromium(), args: browserArguments() });

// The first screen over a 10 Mbit/s link: from the request for the page to
// the first frame of the home screen drawn.
{
  const server = await serveFolder(site, { bitsPerSecond: 10e6 });
  const context = await browser.newContext({ viewport: { width: 1280, height: 720 } });
  const page = await context.newPage();
  const start = Date.now();
  await page.goto(`${server.address}/index.html`);
  await page.waitForFunction(() => Module.zbFrameStats && Module.zbFrameStats.frames >= 1, null, {
    timeout: 120000,
    polling: 20,
  });
  const seconds = (Date.now() - start) / 1000;
  console.log(`first screen at 10 Mbit/s: ${seconds.toFixed(2)} s; ${(server.served.bytes / 1e6).toFixed(2)} MB sent (gzip)`);
  await context.close();
  await new Promise((resolve) => server.close(resolve));
}

// The files as served, raw and gzip -9.
let gzipTotal = 0;
for (const name of fs.readdirSync(site).sort()) {
  const bytes = fs.readFileSync(path.join(site, name));
  const gz = execFileSync('gzip', ['-9', '-c'], { input: bytes, maxBuffer: 1 << 30 });
  gzipTotal += gz.length;
  console.log(`  ${name}: ${(bytes.length / 1e6).toFixed(2)} MB raw, ${(gz.length / 1e6).toFixed(2)} MB gzip`);
}
console.log(`  the site in all: ${(gzipTotal / 1e6).toFixed(2)} MB gzip`);

// Frames while the tape plays: the browser runs the game in real time on
// its animation frames. Three runs, each in a fresh page; the median run by
// frame rate is the figure, with the machine's load beside it.
const frameRuns = [];
for (let run = 0; run < 3; run++) {
  const server = await serveFolder(site);
  const context = await browser.newContext({ viewport: { width: 1280, height: 720 } });
  const page = await context.newPage();
  await page.goto(`${server.address}/index.html?level=${level}&seed=1`);
  await page.waitForFunction(() => Module.zbFrameStats && Module.zbFrameStats.gameSeconds >= 0.5, null, { timeout: 120000 });
  const tape = parseTape(fs.readFileSync(tapeFile, 'utf8'));
  await page.evaluate(() => {
    Module.zbFrameStats.samples = [];
    Module.zbMeasureStart = { at: performance.now(), frames: Module.zbFrameStats.frames };
  });
  await playTape(page, tape);
  const result = await page.evaluate(() => {
    const s = Module.zbFrameStats;
    return {
      seconds: (performance.now() - Module.zbMeasureStart.at) / 1000,
      frames: s.frames - Module.zbMeasureStart.frames,
      samples: s.samples,
    };
  });
  const fps = result.frames / result.seconds;
  const load = os.loadavg()[0];
  frameRuns.push({ fps, load });
  console.log(
    `browser run ${run + 1}, level ${level} played from the tape: ${fps.toFixed(2)} fps over ${result.seconds.toFixed(1)} s; ` +
      `frame time median ${median(result.samples).toFixed(2)} ms, 95th percentile ${percentile(result.samples, 95).toFixed(2)} ms, ` +
      `max ${Math.max(...result.samples).toFixed(2)} ms; load average ${load.toFixed(1)}`,
  );
  await context.close();
  await new Promise((resolve) => server.close(resolve));
}
console.log(
  `browser: ${median(frameRuns.map((r) => r.fps)).toFixed(2)} fps (median of 3 runs; load average ` +
    `${Math.min(...frameRuns.map((r) => r.load)).toFixed(1)} to ${Math.max(...frameRuns.map((r) => r.load)).toFixed(1)} ` +
    `on ${os.cpus().length} processors)`,
);
await browser.close();

// The desktop's headless build on the same tape: its frames run back to
// back, so the whole replay's time less a one-frame start, over its frames.
if (game) {
  const data = fs.mkdtempSync(path.join(os.tmpdir(), 'zb-measure-'));
  const time = (args) => {
    const start = process.hrtime.bigint();
    execFileSync(game, args, { stdio: 'ignore' });
    return Number(process.hrtime.bigint() - start) / 1e6;
  };
  const frames = Number(/^frames (\d+)/m.exec(fs.readFileSync(tapeFile, 'utf8'))[1]);
  const runs = [];
  for (let i = 0; i < 3; i++) {
    const startOnly = time(['--headless', '--level', level, '--frames', '1', '--data-dir', path.join(data, `s${i}`)]);
    const whole = time(['--headless', '--replay', tapeFile, '--data-dir', path.join(data, `r${i}`)]);
    runs.push((whole - startOnly) / frames);
  }
  console.log(`desktop headless, the same tape (${frames} frames): ${median(runs).toFixed(2)} ms a frame (median of 3 runs)`);
  fs.rmSync(data, { recursive: true, force: true });
}
