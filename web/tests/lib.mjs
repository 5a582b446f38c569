// SPDX-License-Identifier: MIT
// What the browser tests share: a static server for the site, the system's
// Chromium driven by puppeteer-core, and reading the screen as text.
import {createServer} from 'node:http';
import {readFile, stat} from 'node:fs/promises';
import {existsSync, mkdtempSync, rmSync} from 'node:fs';
import {tmpdir} from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';
import puppeteer from 'puppeteer-core';

const TYPES = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.css': 'text/css',
  '.wasm': 'application/wasm', '.data': 'application/octet-stream', '.ttf': 'font/ttf',
  '.svg': 'image/svg+xml', '.webmanifest': 'application/manifest+json', '': 'text/plain',
};

// Serves dir as any static server would, gzip when the browser asks for it.
// Returns {url, close, sent}: sent counts the bytes put on the wire.
export async function serve(dir) {
  const counter = {bytes: 0};
  const server = createServer(async (req, res) => {
    let p = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    if (p.endsWith('/')) p += 'index.html';
    const file = path.join(dir, path.normalize(p));
    if (!file.startsWith(dir) || !existsSync(file) || !(await stat(file)).isFile()) {
      res.writeHead(404);
      res.end();
      return;
    }
    let body = await readFile(file);
    const headers = {'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream', 'Cache-Control': 'no-cache'};
    if (/\bgzip\b/.test(req.headers['accept-encoding'] || '')) {
      body = zlib.gzipSync(body, {level: 9});
      headers['Content-Encoding'] = 'gzip';
    }
    counter.bytes += body.length;
    res.writeHead(200, headers);
    res.end(body);
  });
  await new Promise((r) => server.listen(0, '127.0.0.1', r));
  const url = `http://127.0.0.1:${server.address().port}/`;
  return {url, counter, close: () => new Promise((r) => server.close(r))};
}

// The system's Chromium; CHROMIUM names another.
export function chromiumPath() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const dir of (process.env.PATH || '').split(':')) {
    for (const name of ['chromium', 'chromium-browser']) {
      const p = path.join(dir, name);
      if (existsSync(p)) return p;
    }
  }
  return '/usr/bin/chromium';
}

export async function launch() {
  const profile = mkdtempSync(path.join(tmpdir(), 'zelvarin-chromium-'));
  const flags = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync',
    `--user-data-dir=${profile}`, '--window-size=1280,900'];
  if (process.getuid && process.getuid() === 0) flags.push('--no-sandbox');
  const browser = await puppeteer.launch({executablePath: chromiumPath(), args: flags, headless: true,
    userDataDir: profile, protocolTimeout: 120000});
  const close = async () => {
    await browser.close();
    rmSync(profile, {recursive: true, force: true});
  };
  return {browser, close};
}

export async function screenRows(page) {
  return page.$$eval('#screen .row', (rows) => rows.map((r) => r.textContent));
}

export async function screenText(page) {
  return (await screenRows(page)).join('\n');
}

// Waits until the screen shows text (a string or a RegExp).
export async function waitScreen(page, text, timeout = 15000) {
  const re = text instanceof RegExp ? text.source : text.replace(/[.*+?^${}()|[\]\\]/g, '\\$&');
  const flags = text instanceof RegExp ? text.flags : '';
  try {
    await page.waitForFunction((src, fl) => {
      const rows = [...document.querySelectorAll('#screen .row')].map((r) => r.textContent).join('\n');
      return new RegExp(src, fl).test(rows);
    }, {timeout, polling: 50}, re, flags);
  } catch (e) {
    throw new Error(`screen never showed ${text}; it shows:\n${await screenText(page)}`);
  }
}

// A real key event; keys are puppeteer's names ('Enter', 'F10', 'a').
export async function press(page, key, modifiers = []) {
  for (const m of modifiers) await page.keyboard.down(m);
  await page.keyboard.press(key);
  for (const m of modifiers.slice().reverse()) await page.keyboard.up(m);
}

export async function type(page, text) {
  for (const ch of text) await page.keyboard.press(ch.length === 1 && /[a-z0-9]/i.test(ch) ? ch : ch, {text: ch});
}

// The pixels of a PNG (8-bit RGB or RGBA, not interlaced: what Chromium
// writes) as {width, height, at(x, y) -> [r, g, b]}.
export function decodePng(buf) {
  let pos = 8;
  let width = 0, height = 0, channels = 0;
  const idat = [];
  while (pos < buf.length) {
    const len = buf.readUInt32BE(pos);
    const type = buf.toString('latin1', pos + 4, pos + 8);
    const data = buf.subarray(pos + 8, pos + 8 + len);
    if (type === 'IHDR') {
      width = data.readUInt32BE(0);
      height = data.readUInt32BE(4);
      if (data[8] !== 8 || data[12] !== 0) throw new Error('unsupported PNG');
      channels = {2: 3, 6: 4}[data[9]];
      if (!channels) throw new Error('unsupported PNG colour type');
    } else if (type === 'IDAT') {
      idat.push(data);
    }
    pos += 12 + len;
  }
  const raw = zlib.inflateSync(Buffer.concat(idat));
  const stride = width * channels;
  const px = Buffer.alloc(height * stride);
  for (let y = 0; y < height; ++y) {
    const f = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let i = 0; i < stride; ++i) {
      const a = i >= channels ? px[y * stride + i - channels] : 0;
      const b = y > 0 ? px[(y - 1) * stride + i] : 0;
      const c = i >= channels && y > 0 ? px[(y - 1) * stride + i - channels] : 0;
      let v = line[i];
      if (f === 1) v += a;
      else if (f === 2) v += b;
      else if (f === 3) v += (a + b) >> 1;
      else if (f === 4) {
        const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        v += pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      px[y * stride + i] = v & 255;
    }
  }
  return {width, height, at: (x, y) => [...px.subarray(y * stride + x * channels, y * stride + x * channels + 3)]};
}
