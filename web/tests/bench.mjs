// SPDX-License-Identifier: MIT
// The web build's figures on this machine, in headless Chromium against a
// local static server that compresses as one would: navigation to the first
// screen (cold, then from the service worker's cache) beside the native
// program's start to its first screen, key event to its row's frame over a
// scripted exam, and the bytes the site puts on the wire.
// Usage: node bench.mjs SITE NATIVE_EXECUTABLE
import {execFileSync} from 'node:child_process';
import {readdirSync, readFileSync} from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import {launch, serve, waitScreen} from './lib.mjs';

const site = path.resolve(process.argv[2] || 'build-web/site');
const native = path.resolve(process.argv[3] || 'build/zelvarin');

function percentile(xs, p) {
  const s = xs.slice().sort((a, b) => a - b);
  return s[Math.min(s.length - 1, Math.floor(p / 100 * s.length))];
}

// Navigation to the frame of the program's first screen (its title).
async function firstScreen(page, url) {
  await page.goto(url);
  await waitScreen(page, 'KOEMODULIN VALINTA', 30000);
  return page.evaluate(() => window.zelvarinStats.firstScreen);
}

// The native program in a tmux pane of 80 x 25, polled until its first
// screen (tmux's own start counted in).
function nativeFirstScreen() {
  const name = `zelvarin-bench-${process.pid}`;
  const t0 = process.hrtime.bigint();
  execFileSync('tmux', ['new-session', '-d', '-s', name, '-x', '80', '-y', '25',
    `ZELVARIN_HISTORY=off ${native} SU; sleep 5`]);
  try {
    for (;;) {
      const s = execFileSync('tmux', ['capture-pane', '-p', '-t', name]).toString();
      if (s.trim() !== '') return Number(process.hrtime.bigint() - t0) / 1e6;
      if (Number(process.hrtime.bigint() - t0) > 10e9) throw new Error('no first screen');
    }
  } finally {
    execFileSync('tmux', ['kill-session', '-t', name]);
  }
}

const server = await serve(site);
const chromium = await launch();
try {
  const ctx = await chromium.browser.createBrowserContext();
  const page = await ctx.newPage();
  server.counter.bytes = 0;
  const cold = await firstScreen(page, server.url + '?args=SU');
  const wire = server.counter.bytes;
  await page.evaluate(() => navigator.serviceWorker.ready);
  const warm = await firstScreen(page, server.url + '?args=SU');
  const nat = [];
  for (let i = 0; i < 5; ++i) nat.push(nativeFirstScreen());

  // A scripted exam: every statement answered, page by page.
  await page.keyboard.press('K');
  for (let i = 0; i < 50; ++i) {
    const rows = await page.$$eval('#screen .row', (r) => r.map((x) => x.textContent).join('\n'));
    if (rows.includes('PÄÄVALIKKO')) break;
    if (/Enter {2}Jatka/.test(rows)) await page.keyboard.press('Enter');
    await new Promise((r) => setTimeout(r, 100));
  }
  for (const k of ['T', 'A', 'Enter']) {
    await page.keyboard.press(k);
    await new Promise((r) => setTimeout(r, 200));
  }
  await waitScreen(page, 'sivu 1 ***');
  await page.evaluate(() => { window.zelvarinStats.keyPaints.length = 0; window.zelvarinStats.keyWork.length = 0; });
  for (let i = 0; i < 60; ++i) {
    await page.keyboard.press(i % 2 ? '+' : '-');
    await new Promise((r) => setTimeout(r, 40));
  }
  await new Promise((r) => setTimeout(r, 300));
  const paints = await page.evaluate(() => window.zelvarinStats.keyPaints);
  const work = await page.evaluate(() => window.zelvarinStats.keyWork);

  let gz = 0, raw = 0;
  for (const f of readdirSync(site)) {
    const b = readFileSync(path.join(site, f));
    raw += b.length;
    gz += zlib.gzipSync(b, {level: 9}).length;
  }
  const ms = (x) => `${x.toFixed(1)} ms`;
  console.log(`first screen, web (cold, nothing cached): ${ms(cold)}`);
  console.log(`first screen, web (service worker's cache): ${ms(warm)}`);
  console.log(`first screen, native in tmux (median of 5): ${ms(percentile(nat, 50))}`);
  console.log(`key to its row's frame over ${paints.length} keys: median ${ms(percentile(paints, 50))}, 95th percentile ${ms(percentile(paints, 95))}`);
  console.log(`key to its row in the page (the program's work) over ${work.length} keys: median ${ms(percentile(work, 50))}, 95th percentile ${ms(percentile(work, 95))}`);
  console.log(`on the wire for the first visit, the service worker's copy included (gzip): ${(wire / 1024).toFixed(0)} KiB`);
  console.log(`whole site: ${(raw / 1024).toFixed(0)} KiB, gzip ${(gz / 1024).toFixed(0)} KiB`);
  await ctx.close();
} finally {
  await chromium.close();
  await server.close();
}
