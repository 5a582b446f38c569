// SPDX-License-Identifier: MIT
// The page around the program: its screen rows, keys, speaker, folder kept
// in the browser, printer, and the runs of its history commands. The program
// calls in through Module.zelPage (src/platform/web.cpp).
'use strict';
(function () {
  const FOLDER = '/home/web_user';  // the program's current directory
  const params = new URLSearchParams(location.search);
  const args = (params.get('args') || '').split(/\s+/).filter(Boolean);
  const $ = (id) => document.getElementById(id);
  const swedish = args.some((a) => a.toUpperCase() === 'SV') ||
    (!args.some((a) => a.toUpperCase() === 'SU') && /^sv/i.test(navigator.language || ''));

  // What a test or a benchmark reads: key-to-paint times, prints, beeps.
  const stats = window.zelvarinStats = {keyPaints: [], keyWork: [], prints: 0, beeps: [], ended: null, syncing: 0};

  function notice(fi, sv) {
    const n = $('notice');
    n.hidden = false;
    const p = document.createElement('p');
    p.innerHTML = '<span lang="fi"></span> / <span lang="sv"></span>';
    p.children[0].textContent = fi;
    p.children[1].textContent = sv;
    n.appendChild(p);
  }

  if (typeof WebAssembly !== 'object' || typeof WebAssembly.instantiate !== 'function') {
    notice('Tämä selain ei osaa WebAssemblyä, jota ohjelma tarvitsee. Käytä uudempaa selainta.',
           'Den här webbläsaren kan inte WebAssembly, som programmet behöver. Använd en nyare webbläsare.');
    return;
  }
  let storage = false;
  try { storage = !!window.indexedDB; } catch (e) { storage = false; }
  if (!storage) {
    notice('Selaimen tallennustila (IndexedDB) ei ole käytössä: tiedostot katoavat, kun sivu suljetaan.',
           'Webbläsarens lagring (IndexedDB) är inte tillgänglig: filerna försvinner när sidan stängs.');
  }

  // ---- Screen ---------------------------------------------------------
  const screen = $('screen');
  const rows = [];
  for (let y = 0; y < 25; ++y) {
    const r = document.createElement('div');
    r.className = 'row';
    r.textContent = ' '.repeat(80);
    screen.appendChild(r);
    rows.push(r);
  }
  let keyTime = 0;       // when the key being answered was pressed
  let paintPending = false;

  // ---- Program --------------------------------------------------------
  let M = null;          // the running program's module
  let running = false;
  let keyWaiter = null;
  let syncChain = Promise.resolve();
  let folderKept = storage;
  let storageFullShown = false;

  // One sync of the folder at a time, in order; 1 when the storage took it.
  function syncFolder(mod, populate) {
    stats.syncing++;
    const run = () => new Promise((resolve) => {
      if (!folderKept) return resolve(1);
      mod.FS.syncfs(populate, (err) => resolve(err ? 0 : 1));
    });
    syncChain = syncChain.then(run, run);
    return syncChain.then((ok) => { stats.syncing--; return ok; });
  }

  function mountFolder(mod) {
    const FS = mod.FS;
    if (folderKept) {
      try {
        FS.mount(FS.filesystems.IDBFS, {}, FOLDER);
        mod.addRunDependency('folder');
        FS.syncfs(true, (err) => {
          if (err) folderKept = false;
          mod.removeRunDependency('folder');
        });
      } catch (e) {
        folderKept = false;
      }
    }
    FS.chdir(FOLDER);
    // The history lives in the folder too, in zelvarin/history.
    mod.ENV.XDG_STATE_HOME = FOLDER;
    mod.ENV.LANG = swedish ? 'sv_FI.UTF-8' : 'fi_FI.UTF-8';
    // The system's forced colours stand where a terminal's NO_COLOR would.
    if (window.matchMedia && matchMedia('(forced-colors: active)').matches) mod.ENV.NO_COLOR = '1';
  }

  const page = {
    row(y, html) {
      rows[y - 1].innerHTML = html;
      if (!stats.firstScreen) requestAnimationFrame(() => { stats.firstScreen = stats.firstScreen || performance.now(); });
      if (keyTime && !paintPending) {
        paintPending = true;
        const t0 = keyTime;
        stats.keyWork.push(performance.now() - t0);
        requestAnimationFrame(() => {
          stats.keyPaints.push(performance.now() - t0);
          paintPending = false;
        });
        keyTime = 0;
      }
    },
    waitKey() {
      // What the program wrote since its last key (the history) is kept now.
      if (refreshFiles()) {
        syncFolder(M, false).then((ok) => {
          if (ok || storageFullShown) return;
          storageFullShown = true;
          notice('Selaimen tallennustila on täynnä: viimeisimpiä muutoksia ei tallennettu.',
                 'Webbläsarens lagring är full: de senaste ändringarna sparades inte.');
        });
      }
      return new Promise((resolve) => { keyWaiter = resolve; });
    },
    beep(hz, ms) {
      stats.beeps.push([hz, ms]);
      if (!audio || hz <= 0 || ms <= 0) return;
      const o = audio.createOscillator();
      const g = audio.createGain();
      o.type = 'square';
      o.frequency.value = hz;
      g.gain.value = 0.08;
      o.connect(g).connect(audio.destination);
      o.start();
      o.stop(audio.currentTime + ms / 1000);
    },
    keepFiles() {
      return syncFolder(M, false).then((ok) => { refreshFiles(); return ok; });
    },
    async end(status, text) {
      running = false;
      stats.ended = {status, text};
      screen.classList.add('ended');
      $('last-screen').textContent = text;
      $('ended').hidden = false;
      refreshFiles();
      $('restart').focus();
    },
    print(text) { return printDocument(text); },
  };

  const printed = [];
  function start() {
    M = {
      arguments: args,
      zelPage: page,
      preRun: [(mod) => mountFolder(mod)],
      // What the program prints (--help, a refused option) shows at its end.
      print: (t) => { printed.push(t); console.log(t); },
      printErr: (t) => { printed.push(t); console.warn(t); },
      onExit: (status) => { if (running) page.end(status, printed.join('\n')); },
      onAbort: (what) => { if (running) page.end(1, String(what)); },
    };
    running = true;
    window.createZelvarin(M);
  }

  // ---- Keys -----------------------------------------------------------
  let audio = null;
  function wakeAudio() {
    const AC = window.AudioContext || window.webkitAudioContext;
    if (!audio && AC) { try { audio = new AC(); } catch (e) { audio = null; } }
    if (audio && audio.state === 'suspended') audio.resume();
  }

  function modifiers(e) {
    return (e.shiftKey ? 1 : 0) | (e.ctrlKey ? 2 : 0) | (e.altKey ? 4 : 0) | (e.metaKey ? 8 : 0);
  }

  // The program decides which keys are its own (src/platform/web_page.cpp).
  function sendKey(key, mods, when) {
    if (!running || !M || !M._zel_web_key || typeof key !== 'string' || key.length > 32) return false;
    wakeAudio();
    const buf = M._zel_web_key_buffer();
    M.stringToUTF8(key, buf, 64);
    if (!M._zel_web_key(buf, mods)) return false;
    keyTime = when || performance.now();
    if (keyWaiter) { const w = keyWaiter; keyWaiter = null; w(); }
    return true;
  }

  const typing = $('typing');
  function ownsKeys(target) {
    return target === document.body || target === screen || target === typing ||
      target === document.documentElement || (target && target.closest && target.closest('#touch'));
  }
  // On the page's own buttons and links Enter and space are theirs; every
  // other key is still the program's.
  function pageControl(target) {
    return target && /^(BUTTON|A)$/.test(target.tagName) && !target.closest('#touch');
  }
  document.addEventListener('keydown', (e) => {
    if (e.isComposing) return;
    if (!ownsKeys(e.target) && !(pageControl(e.target) && e.key !== 'Enter' && e.key !== ' ')) return;
    // A button of the touch row keeps Enter and space for itself only when
    // the program has ended.
    if (sendKey(e.key, modifiers(e), e.timeStamp)) {
      e.preventDefault();
      e.stopPropagation();
    }
  }, true);
  // A device keyboard types into the hidden field; each character is a key,
  // a paste is none.
  typing.addEventListener('input', (e) => {
    if (e.inputType !== 'insertFromPaste' && e.inputType !== 'insertFromDrop' && typeof e.data === 'string') {
      for (const ch of e.data) sendKey(ch, 0);
    }
    typing.value = '';
  });
  document.addEventListener('paste', (e) => { if (ownsKeys(e.target)) e.preventDefault(); }, true);
  for (const b of document.querySelectorAll('#touch button[data-key]')) {
    b.addEventListener('click', () => sendKey(b.dataset.key, Number(b.dataset.mods || 0)));
  }
  $('keyboard-button').addEventListener('click', () => typing.focus());
  screen.addEventListener('click', () => screen.focus());
  $('restart').addEventListener('click', () => location.reload());

  // ---- Folder ---------------------------------------------------------
  function folderFiles(FS, dir, prefix, out) {
    let names = [];
    try { names = FS.readdir(dir); } catch (e) { return out; }
    for (const n of names.sort()) {
      if (n === '.' || n === '..') continue;
      const path = dir + '/' + n;
      let st;
      try { st = FS.stat(path); } catch (e) { continue; }
      if (FS.isDir(st.mode)) folderFiles(FS, path, prefix + n + '/', out);
      else out.push({name: prefix + n, path, size: st.size, mtime: new Date(st.mtime)});
    }
    return out;
  }

  // Shows the folder's files; true when they changed since last shown.
  let shownFiles = '';
  function refreshFiles() {
    if (!M || !M.FS) return false;
    const files = folderFiles(M.FS, FOLDER, '', []);
    const sig = JSON.stringify(files.map((f) => [f.name, f.size, +f.mtime]));
    if (sig === shownFiles) return false;
    shownFiles = sig;
    const body = $('files');
    body.textContent = '';
    for (const f of files) {
      const tr = document.createElement('tr');
      const name = document.createElement('td');
      const a = document.createElement('a');
      a.href = '#';
      a.textContent = f.name;
      a.className = 'download';
      a.addEventListener('click', (e) => { e.preventDefault(); download(f); });
      name.appendChild(a);
      const size = document.createElement('td');
      size.textContent = String(f.size);
      const when = document.createElement('td');
      when.textContent = f.mtime.toLocaleString(swedish ? 'sv-FI' : 'fi-FI');
      const del = document.createElement('td');
      const b = document.createElement('button');
      b.type = 'button';
      b.className = 'delete';
      b.textContent = 'Poista / Radera';
      b.addEventListener('click', () => remove(f));
      del.appendChild(b);
      tr.append(name, size, when, del);
      body.appendChild(tr);
    }
    return true;
  }

  function download(f) {
    const data = M.FS.readFile(f.path);
    const url = URL.createObjectURL(new Blob([data], {type: 'text/plain;charset=utf-8'}));
    const a = document.createElement('a');
    a.href = url;
    a.download = f.name.split('/').pop();
    document.body.appendChild(a);
    a.click();
    a.remove();
    setTimeout(() => URL.revokeObjectURL(url), 10000);
  }

  function remove(f) {
    if (!confirm((swedish ? 'Radera ' : 'Poistetaanko ') + f.name + '?')) return;
    try { M.FS.unlink(f.path); } catch (e) { /* already gone */ }
    page.keepFiles();
  }

  // An uploaded file lands in the folder under its own name; the program
  // reads it through its own file-name prompt and judges it there.
  async function upload(fileList) {
    if (!M || !M.FS) return;
    for (const file of fileList) {
      const name = file.name.replace(/[\/\\]/g, '_');
      if (!name || name === '.' || name === '..') continue;
      const bytes = new Uint8Array(await file.arrayBuffer());
      M.FS.writeFile(FOLDER + '/' + name, bytes);
      // A file the storage refuses is not left looking kept.
      if (!(await syncFolder(M, false))) {
        try { M.FS.unlink(FOLDER + '/' + name); } catch (e) { /* gone */ }
        notice(`Tiedostoa ${name} ei voitu tallentaa: selaimen tallennustila on täynnä.`,
               `Filen ${name} kunde inte sparas: webbläsarens lagring är full.`);
      }
    }
    refreshFiles();
  }
  $('upload').addEventListener('change', (e) => {
    upload(e.target.files).then(() => { e.target.value = ''; screen.focus(); });
  });
  const folder = $('folder');
  for (const t of ['dragenter', 'dragover']) {
    document.addEventListener(t, (e) => { e.preventDefault(); folder.classList.add('dragging'); });
  }
  document.addEventListener('dragleave', () => folder.classList.remove('dragging'));
  document.addEventListener('drop', (e) => {
    e.preventDefault();
    folder.classList.remove('dragging');
    if (e.dataTransfer && e.dataTransfer.files.length) upload(e.dataTransfer.files);
  });

  // ---- History commands -------------------------------------------------
  // The program's own commands, run by a second instance of it on the same
  // folder: what it prints is the report.
  const moduleArg = args.find((a) => /^(K|T1|T2)$/i.test(a));
  async function runCommand(argv) {
    await syncFolder(M, false);
    const out = [];
    const tool = {
      arguments: argv,
      noInitialRun: true,
      preRun: [(mod) => mountFolder(mod)],
      print: (t) => out.push(t),
      printErr: (t) => out.push(t),
      // It has no screen or keys.
      zelPage: {
        keepFiles: () => syncFolder(tool, false),
        row() {}, beep() {}, print: () => 0, async end() {},
        waitKey: () => new Promise(() => {}),
      },
    };
    await window.createZelvarin(tool);
    // main() itself, awaited: a file's fsync on the way suspends it.
    const words = ['zelvarin'].concat(argv);
    const argvPtr = tool._malloc(4 * (words.length + 1));
    words.forEach((w, i) => {
      const n = 4 * w.length + 1;
      const p = tool._malloc(n);
      tool.stringToUTF8(w, p, n);
      tool.HEAPU32[(argvPtr >> 2) + i] = p;
    });
    tool.HEAPU32[(argvPtr >> 2) + words.length] = 0;
    let status = 1;
    try {
      status = await tool.ccall('main', 'number', ['number', 'number'], [words.length, argvPtr], {async: true});
    } catch (e) {
      out.push(String(e));
    }
    if (!(await syncFolder(tool, false))) {
      out.push(swedish ? 'Webbläsarens lagring är full: filen sparades inte.'
                       : 'Selaimen tallennustila on täynnä: tiedostoa ei tallennettu.');
    }
    await syncFolder(M, true);
    refreshFiles();
    return {status, text: out.join('\n')};
  }
  $('progress-button').addEventListener('click', async () => {
    const r = await runCommand(['--progress'].concat(moduleArg ? [moduleArg] : []));
    $('progress').textContent = r.text;
    screen.focus();
  });
  $('review-file-button').addEventListener('click', async () => {
    const name = prompt(swedish ? 'Repetitionsfilens namn:' : 'Kertaustiedoston nimi:', 'KERTAUS.TXT');
    if (!name) return;
    const r = await runCommand(['--review-file', name].concat(moduleArg ? [moduleArg] : []));
    $('progress').textContent = r.text;
    screen.focus();
  });
  // A review session is the program started with --review.
  $('review-button').addEventListener('click', () => {
    const a = ['--review'].concat(moduleArg ? [moduleArg] : [])
      .concat(args.filter((x) => /^(SU|SV|BW)$/i.test(x)));
    location.search = '?args=' + a.map(encodeURIComponent).join('+');
  });

  // ---- Printer ----------------------------------------------------------
  // PRN: the document in pages at its form feeds, in a size at which its
  // longest line fits the width of an A4 page less its margins (180 mm).
  function printDocument(text) {
    const box = $('print');
    box.textContent = '';
    const pages = text.replace(/\r\n/g, '\n').split('\f');
    while (pages.length > 1 && pages[pages.length - 1].trim() === '') pages.pop();
    let longest = 1;
    for (const p of pages) for (const l of p.split('\n')) longest = Math.max(longest, l.length);
    const sizePt = Math.min(12, (180 / 25.4 * 72) / (longest * 0.602));
    for (const p of pages) {
      const pre = document.createElement('pre');
      pre.style.fontSize = sizePt.toFixed(2) + 'pt';
      pre.textContent = p.replace(/^\n/, '');
      box.appendChild(pre);
    }
    stats.prints++;
    setTimeout(() => window.print(), 0);
    return 1;
  }

  // ---- Offline ------------------------------------------------------------
  if ('serviceWorker' in navigator && location.protocol !== 'file:') {
    navigator.serviceWorker.register('sw.js').catch(() => {});
  }

  // ---- Start --------------------------------------------------------------
  const script = document.createElement('script');
  script.src = 'zelvarin.js';
  script.onload = start;
  script.onerror = () => notice('Ohjelmaa ei voitu ladata.', 'Programmet kunde inte laddas.');
  document.body.appendChild(script);
  screen.focus();
})();
