// SPDX-License-Identifier: MIT
// The page in the system's Chromium, driven by real key events: the program's
// own screens through a new user's paths, the folder kept in the browser,
// the printer, the history commands, and the page's notices.
// ZELVARIN_SITE names the built site (build-web/site).
import {after, before, describe, test} from 'node:test';
import assert from 'node:assert/strict';
import path from 'node:path';
import {mkdtempSync, writeFileSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {decodePng, launch, screenRows, screenText, serve, waitScreen} from './lib.mjs';

const site = path.resolve(process.env.ZELVARIN_SITE || 'build-web/site');
let server, chromium;

before(async () => {
  server = await serve(site);
  chromium = await launch();
});
after(async () => {
  await chromium.close();
  await server.close();
});

// A page in a context of its own (its own storage), counting prints.
async function open(query = '', {context, setup, program = true} = {}) {
  const ctx = context || await chromium.browser.createBrowserContext();
  const page = await ctx.newPage();
  page.on('dialog', (d) => d.accept(d.defaultValue()));
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  await page.evaluateOnNewDocument(() => {
    window.print = () => { window.printCalls = (window.printCalls || 0) + 1; };
  });
  if (setup) await page.evaluateOnNewDocument(setup);
  await page.goto(server.url + query);
  if (program) await page.waitForSelector('#screen .row');
  return {page, ctx, errors};
}

const key = (page, k) => page.keyboard.press(k);

// The bundled module K from the module selection to the main menu.
async function toMainMenu(page) {
  await waitScreen(page, 'KOEMODULIN VALINTA');
  await key(page, 'K');
  for (let i = 0; i < 50; ++i) {
    const s = await screenText(page);
    if (s.includes('PÄÄVALIKKO')) return;
    if (/Enter {2}Jatka/.test(s)) await key(page, 'Enter');
    await new Promise((r) => setTimeout(r, 100));
  }
  await waitScreen(page, 'PÄÄVALIKKO');
}

// An exam from a reference file, up to its first page: the exam's place,
// the supervisor and the candidate are asked and confirmed.
async function startReferenceExam(page, name) {
  await key(page, 'T');
  await waitScreen(page, 'A/L');
  await key(page, 'L');
  await waitScreen(page, 'Nimeä koeväittämien viitetiedosto:');
  await page.keyboard.type(name);
  await key(page, 'Enter');
  await waitScreen(page, 'Virallinen tutkinto? K/E');
  await key(page, 'E');
  await waitScreen(page, 'Luin ja hyväksyin 60 tenttiväitettä!');
  await key(page, 'Enter');
  await examFields(page);
}

async function examFields(page) {
  for (const [field, value] of [['Tutkintopaikkakunta:', 'Espoo'], ['Valvoja:', 'Testi'], ['Tutkittavan nimi:', 'Koe']]) {
    await waitScreen(page, field);
    await page.keyboard.type(value);
    await key(page, 'Enter');
    await waitScreen(page, new RegExp(`${field} ${value}\\s*\\nok\\? K/E`));
    await key(page, 'K');
  }
  await waitScreen(page, 'sivu 1 ***');
}

async function fileNames(page) {
  return page.$$eval('#files a.download', (as) => as.map((a) => a.textContent));
}

async function waitFile(page, pattern) {
  await page.waitForFunction((src) => [...document.querySelectorAll('#files a.download')]
    .some((a) => new RegExp(src).test(a.textContent)), {timeout: 10000}, pattern.source);
}

// From the main menu, a paper series of module K up to the question where
// its paper goes.
async function seriesPaper(page) {
  await key(page, 'K');
  await waitScreen(page, 'A/L/V');
  await key(page, 'A');
  await waitScreen(page, 'Tutkinnon viite:');
  await page.keyboard.type('007 1.1.2000 /5');
  await key(page, 'Enter');
  await waitScreen(page, 'Valitut osat');
  await key(page, 'Enter');
  await waitScreen(page, 'Kirjoittimelle vai Tiedostoksi? K/T');
}

// The same, the paper written to a file of the default name.
async function seriesPaperToFile(page) {
  await seriesPaper(page);
  await key(page, 'T');
  await waitScreen(page, 'Nimeä koetekstin tiedosto:');
  await key(page, 'Enter');
}

// A paper series of module K to files, with its reference file saved as ref.
async function writeSeries(page, ref) {
  await seriesPaperToFile(page);
  await waitScreen(page, 'Talletanko väittämien viitteet?');
  await key(page, 'K');
  await waitScreen(page, 'Nimeä väittämien viitetiedosto:');
  await page.keyboard.type(ref);
  await key(page, 'Enter');
  await waitScreen(page, 'Haluatko oikeiden vastausten kaavaimen? K/E');
  await key(page, 'Enter');
  await waitScreen(page, 'Kirjoittimelle vai Tiedostoksi? K/T');
  await key(page, 'T');
  await waitScreen(page, 'Nimeä kaavaintekstin tiedosto:');
  await key(page, 'Enter');
  await waitScreen(page, 'Haluatko väittämät myös ruotsiksi? K/E');
  await key(page, 'Enter');
  await waitScreen(page, 'PÄÄVALIKKO');
}

describe('the trainer in the page', () => {
  test('the language question, the module, a practice with a wrong answer and its explanation', async () => {
    const {page, ctx, errors} = await open();
    await waitScreen(page, 'Valitse kieli');
    await key(page, '1');
    await toMainMenu(page);
    await key(page, 'J');
    await waitScreen(page, 'Valitut osat');
    await key(page, 'Enter');
    await waitScreen(page, 'sivu 1 ***');
    // Every key a wrong answer or a right one: one of the two is wrong.
    let answered = false;
    for (const k of ['+', '-', '+', '-', '+', '-', '+', '-', '+', '-', '+', '-']) {
      await key(page, k);
      await new Promise((r) => setTimeout(r, 150));
      if ((await screenRows(page))[24].includes('Enter  Jatka')) { answered = true; break; }
    }
    assert.ok(answered, 'no wrong answer reached the answer screen:\n' + await screenText(page));
    const rows = await screenRows(page);
    assert.equal(rows.filter((r) => /^│ [+-] │/.test(r)).length, 1, rows.join('\n'));
    // The explanation stands under the statement.
    assert.ok(rows.slice(5, 24).some((r) => r.trim().length > 20), rows.join('\n'));
    // The program's keys stay with it: Tab does not move the focus.
    await key(page, 'Enter');
    await waitScreen(page, 'sivu 1 ***');
    await key(page, 'Tab');
    assert.equal(await page.evaluate(() => document.activeElement.id), 'screen');
    await key(page, 'Escape');
    await waitScreen(page, 'PÄÄVALIKKO');
    assert.deepEqual(errors, []);
    await ctx.close();
  });

  test('a drawn exam scored with F10, its box-drawing cells painted and joined', async () => {
    const {page, ctx} = await open('?args=SU');
    await toMainMenu(page);
    await key(page, 'T');
    await waitScreen(page, 'A/L');
    await key(page, 'A');
    await waitScreen(page, 'Valitut osat');
    await key(page, 'Enter');
    await waitScreen(page, 'sivu 1 ***');

    const rows = await screenRows(page);
    const top = rows.findIndex((r) => r.startsWith('┌───┐'));
    assert.ok(top >= 0 && rows[top + 1].startsWith('│ ? │') && rows[top + 2].startsWith('└───┘'), rows.join('\n'));
    const geo = await page.$eval('#screen', (s) => {
      const r = s.getBoundingClientRect();
      const rr = s.children[0].getBoundingClientRect();
      return {x: r.x, y: r.y, w: r.width, h: r.height, rowH: rr.height, cellW: rr.width / 80};
    });
    const png = decodePng(await page.screenshot({clip: {x: geo.x, y: geo.y, width: geo.w, height: geo.h}}));
    const lit = (x, y) => {
      let best = 0;
      for (let dx = -2; dx <= 2; ++dx) best = Math.max(best, ...png.at(Math.round(x + dx), Math.round(y)));
      return best > 100;
    };
    // The left edge of the box, from the lower part of ┌ across both row
    // boundaries to the upper part of └.
    const x = geo.cellW / 2;
    const gaps = [];
    for (let y = Math.ceil((top + 0.7) * geo.rowH); y <= Math.floor((top + 2.3) * geo.rowH); ++y)
      if (!lit(x, y)) gaps.push(y);
    assert.deepEqual(gaps, [], 'the vertical line has gaps');
    // Its top edge: across ─ from ┌ to ┐, somewhere in the row's middle band.
    const hgaps = [];
    for (let xx = Math.ceil(geo.cellW * 0.55); xx <= Math.floor(geo.cellW * 4.45); ++xx) {
      let best = 0;
      for (let yy = Math.ceil((top + 0.2) * geo.rowH); yy <= (top + 0.8) * geo.rowH; ++yy)
        best = Math.max(best, ...png.at(xx, yy));
      if (best <= 100) hgaps.push(xx);
    }
    assert.deepEqual(hgaps, [], 'the horizontal line has gaps');
    // And the colours are the DOS palette's: the help bar is brown (6).
    const bar = png.at(Math.round(geo.cellW * 0.5), Math.round(geo.rowH * 24.5));
    assert.deepEqual(bar, [0xaa, 0x55, 0x00]);

    for (const k of ['+', '-', 'K', 'E']) await key(page, k);
    await key(page, 'F10');
    await waitScreen(page, 'Tuloksesi on kohta kohdalta');
    assert.match(await screenText(page), /Vastasit [0-4] oikein 60:sta/);
    assert.ok((await page.evaluate(() => window.zelvarinStats.keyPaints.length)) > 0);
    await ctx.close();
  });

  test('an exam series written to files, listed, kept across a reload, its reference file taken as an exam', async () => {
    const {page, ctx} = await open('?args=SU');
    await toMainMenu(page);
    await writeSeries(page, 'VIITE1');
    await waitFile(page, /^VIITE1$/);
    const names = await fileNames(page);
    assert.ok(names.some((n) => /^A007\d{4}\.\d{3}$/.test(n)), names.join(' '));
    assert.ok(names.some((n) => /^C007\d{4}\.\d{3}$/.test(n)), names.join(' '));
    // The paper downloads as the same UTF-8 text as on Linux.
    const paper = names.find((n) => n.startsWith('A007'));
    const downloaded = await page.evaluate(async (n) => {
      const a = [...document.querySelectorAll('#files a.download')].find((x) => x.textContent === n);
      let blobUrl = null;
      const orig = URL.createObjectURL;
      URL.createObjectURL = (b) => { blobUrl = b; return orig.call(URL, b); };
      a.click();
      URL.createObjectURL = orig;
      return new TextDecoder('utf-8', {fatal: true}).decode(await blobUrl.arrayBuffer());
    }, paper);
    assert.match(downloaded, /^ {6}Radioamatööritutkinto 007 1\.1\.2000 \/5 +sivu 1\(\d+\)/);
    assert.ok(downloaded.endsWith('\r\n\f'));

    // An exam answered, so that there is history; then the reload.
    await startReferenceExam(page, 'VIITE1');
    for (const k of ['+', '-', '+']) await key(page, k);
    await key(page, 'F10');
    await waitScreen(page, 'Tuloksesi on kohta kohdalta');
    await key(page, 'Enter');
    await waitScreen(page, 'K/E');
    await key(page, 'E');
    await waitScreen(page, 'PÄÄVALIKKO');
    await waitFile(page, /^zelvarin\/history$/);
    await page.waitForFunction(() => window.zelvarinStats.syncing === 0);

    await page.reload();
    await page.waitForSelector('#screen .row');
    await waitScreen(page, 'KOEMODULIN VALINTA');
    await waitFile(page, /^VIITE1$/);
    const kept = await fileNames(page);
    for (const n of names.concat(['zelvarin/history'])) assert.ok(kept.includes(n), `${n} lost: ${kept}`);

    // The progress report is the history's, as --progress prints it.
    await page.click('#progress-button');
    await page.waitForFunction(() => document.getElementById('progress').textContent.length > 0, {timeout: 20000});
    const report = await page.$eval('#progress', (e) => e.textContent);
    assert.match(report, /^Moduuli K\n/, report);
    assert.match(report, /\nHÄTÄLIIKENNE +\d+ +[1-9]/, report);  // the answers of the exam
    assert.doesNotMatch(report, /ei voi lukea|käyttö|Aborted/, report);
    // The review file is written into the folder.
    await page.click('#review-file-button');
    await waitFile(page, /^KERTAUS\.TXT$/).catch(async (e) => {
      throw new Error(`no review file: ${await page.$eval('#progress', (p) => p.textContent)}`);
    });
    assert.equal(await page.evaluate(() => document.activeElement.id), 'screen');

    // A file deleted goes from the folder and the list.
    await page.evaluate(() => [...document.querySelectorAll('#files tr')]
      .find((tr) => tr.querySelector('a').textContent === 'VIITE1').querySelector('button.delete').click());
    await page.waitForFunction(() => ![...document.querySelectorAll('#files a.download')]
      .some((a) => a.textContent === 'VIITE1'));
    await page.waitForFunction(() => window.zelvarinStats.syncing === 0);
    await page.reload();
    await page.waitForSelector('#screen .row');
    await waitFile(page, /^zelvarin\/history$/);
    assert.ok(!(await fileNames(page)).includes('VIITE1'));
    await ctx.close();
  });

  test('a reference file uploaded is taken as an exam; a file that is none gets the program\'s message', async () => {
    // The reference file of one series, carried to another browser's folder.
    const first = await open('?args=SU');
    await toMainMenu(first.page);
    await writeSeries(first.page, 'VIITE2');
    await waitFile(first.page, /^VIITE2$/);
    const ref = await first.page.evaluate(async () => {
      const a = [...document.querySelectorAll('#files a.download')].find((x) => x.textContent === 'VIITE2');
      let blob = null;
      const orig = URL.createObjectURL;
      URL.createObjectURL = (b) => { blob = b; return orig.call(URL, b); };
      a.click();
      URL.createObjectURL = orig;
      return [...new Uint8Array(await blob.arrayBuffer())];
    });
    await first.ctx.close();

    const dir = mkdtempSync(path.join(tmpdir(), 'zelvarin-upload-'));
    writeFileSync(path.join(dir, 'TUTKINTO.REF'), Buffer.from(ref));
    writeFileSync(path.join(dir, 'MUU.TXT'), 'Tämä ei ole viitetiedosto.\r\n');
    const {page, ctx} = await open('?args=SU');
    await toMainMenu(page);
    const input = await page.$('#upload');
    await input.uploadFile(path.join(dir, 'TUTKINTO.REF'), path.join(dir, 'MUU.TXT'));
    await waitFile(page, /^TUTKINTO\.REF$/);
    await waitFile(page, /^MUU\.TXT$/);

    await key(page, 'T');
    await waitScreen(page, 'A/L');
    await key(page, 'L');
    await waitScreen(page, 'Nimeä koeväittämien viitetiedosto:');
    await page.keyboard.type('MUU.TXT');
    await key(page, 'Enter');
    await waitScreen(page, 'Virallinen tutkinto? K/E');
    await key(page, 'E');
    // Not a reference file: the program reads no statement from it and
    // draws an exam instead, in its own words.
    await waitScreen(page, 'Arvon tentin!');
    assert.doesNotMatch(await screenText(page), /Luin ja hyväksyin/);
    await key(page, 'Enter');
    await waitScreen(page, 'Valitut osat');
    await key(page, 'Enter');
    await examFields(page);
    await key(page, 'Escape');
    await waitScreen(page, 'PÄÄVALIKKO');
    await startReferenceExam(page, 'TUTKINTO.REF');
    await ctx.close();
  });

  test('PRN opens the print dialog with the document paginated at its form feeds', async () => {
    const {page, ctx} = await open('?args=SU');
    await toMainMenu(page);
    await seriesPaper(page);
    await key(page, 'K');
    await page.waitForFunction(() => window.printCalls >= 1, {timeout: 15000});
    const pages = await page.$$eval('#print pre', (ps) => ps.map((p) => ({text: p.textContent, size: p.style.fontSize})));
    assert.ok(pages.length >= 2, `${pages.length} pages`);
    assert.match(pages[0].text, /Radioamatööritutkinto 007 1\.1\.2000 \/5 +sivu 1\(/);
    assert.match(pages[1].text, /sivu 2\(/);
    assert.ok(pages.every((p) => !p.text.includes('\f')));
    // The longest line fits 180 mm: 0.602 em a character.
    const longest = Math.max(...pages.flatMap((p) => p.text.split('\n').map((l) => l.length)));
    const pt = parseFloat(pages[0].size);
    assert.ok(longest * 0.602 * pt <= 180 / 25.4 * 72 + 0.5 && pt > 6, `${pt} pt for ${longest} columns`);
    await ctx.close();
  });

  test('the command line from the address: SU BW asks no language and draws in black and white', async () => {
    const {page, ctx} = await open('?args=SU+BW');
    await waitScreen(page, 'KOEMODULIN VALINTA');
    const classes = await page.$$eval('#screen .row span', (ss) => [...new Set(ss.map((s) => s.className.split(' ')[0]))]);
    assert.deepEqual(classes, ['m']);
    // Without a keyboard: the device's keyboard types into the hidden field,
    // a paste there gives no key, and the touch row has the program's keys.
    await page.click('#keyboard-button');
    assert.equal(await page.evaluate(() => document.activeElement.id), 'typing');
    const typeIn = (data, inputType) => page.evaluate((d, t) => {
      const f = document.getElementById('typing');
      f.value = d;
      f.dispatchEvent(new InputEvent('input', {data: d, inputType: t}));
    }, data, inputType);
    await typeIn('T1', 'insertFromPaste');
    await new Promise((r) => setTimeout(r, 300));
    assert.match(await screenText(page), /KOEMODULIN VALINTA/);
    await typeIn('K', 'insertText');
    for (let i = 0; i < 50 && !(await screenText(page)).includes('PÄÄVALIKKO'); ++i) {
      if (/Enter {2}Jatka/.test(await screenText(page))) await page.click('#touch button[data-key="Enter"]');
      await new Promise((r) => setTimeout(r, 100));
    }
    await waitScreen(page, 'PÄÄVALIKKO');
    // The start view offers the usual choices.
    const links = await page.$$eval('#start a', (as) => as.map((a) => a.getAttribute('href')));
    for (const l of ['?args=SU', '?args=SV', '?args=SU+BW', '?args=SV+BW']) assert.ok(links.includes(l), l);
    // The review button starts the program again with --review, the
    // language and BW kept.
    await page.click('#review-button');
    await page.waitForFunction(() => location.search === '?args=--review+SU+BW');
    await page.waitForSelector('#screen .row');
    await ctx.close();
  });

  test('an option the program refuses shows its message where the program ended', async () => {
    const {page, ctx} = await open('?args=--no-such-option');
    await page.waitForSelector('#ended:not([hidden])');
    assert.match(await page.$eval('#last-screen', (e) => e.textContent), /--no-such-option/);
    await ctx.close();
  });

  test('the end of the program shows on the page, and its button starts it again', async () => {
    const {page, ctx} = await open();
    await waitScreen(page, 'Valitse kieli');
    await key(page, 'Escape');
    await page.waitForSelector('#ended:not([hidden])');
    await page.click('#restart');
    await page.waitForSelector('#screen .row');
    await waitScreen(page, 'Valitse kieli');
    assert.equal(await page.$eval('#ended', (e) => e.hidden), true);
    await ctx.close();
  });

  test('a full storage is a full disk: the program\'s own message, and no half-kept file', async () => {
    const {page, ctx} = await open('?args=SU', {setup: () => {
      const put = IDBObjectStore.prototype.put;
      IDBObjectStore.prototype.put = function (...a) {
        if (window.quotaFull) throw new DOMException('full', 'QuotaExceededError');
        return put.apply(this, a);
      };
    }});
    await toMainMenu(page);
    await page.evaluate(() => { window.quotaFull = true; });
    await seriesPaperToFile(page);
    await waitScreen(page, /kirjoittaminen ei onnistu tiedostoon A007\d{4}\.\d{3}/);
    assert.deepEqual(await fileNames(page), []);
    await ctx.close();
  });

  test('after one visit the page works with no network, and its footer names the version', async () => {
    const {page, ctx} = await open('?args=SU');
    await waitScreen(page, 'KOEMODULIN VALINTA');
    await page.evaluate(() => navigator.serviceWorker.ready);
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null, {timeout: 10000});
    await page.setOfflineMode(true);
    await page.reload();
    await page.waitForSelector('#screen .row');
    await waitScreen(page, 'KOEMODULIN VALINTA');
    assert.match(await page.$eval('footer', (e) => e.textContent), /Zelvarin \d+\.\d+ ·\s+MIT/);
    await ctx.close();
  });

  test('without IndexedDB the program runs and the page says the files are not kept', async () => {
    const {page, ctx} = await open('?args=SU', {setup: () => {
      Object.defineProperty(window, 'indexedDB', {value: undefined});
    }});
    await waitScreen(page, 'KOEMODULIN VALINTA');
    const n = await page.$eval('#notice', (e) => (e.hidden ? '' : e.textContent));
    assert.match(n, /IndexedDB/);
    assert.match(n, /tiedostot katoavat/);
    assert.match(n, /filerna försvinner/);
    await ctx.close();
  });

  test('without WebAssembly the page says so in Finnish and Swedish', async () => {
    const {page, ctx} = await open('', {program: false, setup: () => { delete window.WebAssembly; }});
    const n = await page.$eval('#notice', (e) => (e.hidden ? '' : e.textContent));
    assert.match(n, /WebAssembly/);
    assert.match(n, /selain/);
    assert.match(n, /webbläsare/);
    await ctx.close();
  });
});
