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
