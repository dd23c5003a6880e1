// The page around the game: the canvas sized to the window, pointer and
// touch input, visibility, the overlays (loading, "turn your phone", a
// second tab, the game's message boxes) and the social profile import.
// Loaded before zintara.js, which picks up this Module object.
'use strict';

(function () {
  const $ = (id) => document.getElementById(id);
  const canvas = $('canvas');
  const maxPixelRatio = 2;
  const maxProfileBytes = 1 << 20;
  const maxPhotoBytes = 4 << 20;

  let running = false;
  const covers = new Set();
  const captureWaiters = [];

  // --- canvas size: the whole window, at most twice its CSS pixels -------------
  function fitCanvas() {
    const ratio = Math.min(window.devicePixelRatio || 1, maxPixelRatio);
    const rect = canvas.getBoundingClientRect();
    const w = Math.max(1, Math.round(rect.width * ratio));
    const h = Math.max(1, Math.round(rect.height * ratio));
    if (canvas.width !== w || canvas.height !== h) {
      canvas.width = w;
      canvas.height = h;
    }
  }
  window.addEventListener('resize', fitCanvas);
  if (window.visualViewport) window.visualViewport.addEventListener('resize', fitCanvas);
  fitCanvas();

  // --- what covers the game: while anything does, the game is in the background -
  function setCover(name, on) {
    const before = covers.size > 0;
    if (on) covers.add(name);
    else covers.delete(name);
    const after = covers.size > 0;
    if (running && before !== after) Module._zintara_set_covered(after ? 1 : 0);
  }

  // --- pointers --------------------------------------------------------------------
  const pressed = new Set();
  function send(phase, e) {
    if (!running) return;
    const rect = canvas.getBoundingClientRect();
    const x = (e.clientX - rect.left) * (canvas.width / Math.max(1, rect.width));
    const y = (e.clientY - rect.top) * (canvas.height / Math.max(1, rect.height));
    Module._zintara_pointer(phase, e.pointerId, e.pointerType === 'mouse' ? 1 : 0, x, y);
  }
  canvas.addEventListener('pointerdown', (e) => {
    if (e.pointerType === 'mouse' && e.button !== 0) return;
    e.preventDefault();
    // The release reaches us even when the finger leaves the canvas.
    try { canvas.setPointerCapture(e.pointerId); } catch (err) { /* already gone */ }
    pressed.add(e.pointerId);
    send(0, e);
  });
  canvas.addEventListener('pointermove', (e) => {
    if (!pressed.has(e.pointerId)) return;
    e.preventDefault();
    send(1, e);
  });
  const release = (phase) => (e) => {
    if (!pressed.delete(e.pointerId)) return;
    e.preventDefault();
    send(phase, e);
  };
  canvas.addEventListener('pointerup', release(2));
  canvas.addEventListener('pointercancel', release(3));
  canvas.addEventListener('lostpointercapture', release(3));
  canvas.addEventListener('contextmenu', (e) => e.preventDefault());
  // No double-tap zoom, no scrolling the page under the game.
  canvas.addEventListener('touchstart', (e) => e.preventDefault(), { passive: false });

  // --- visibility ------------------------------------------------------------------
  function visibility() {
    const hidden = document.visibilityState === 'hidden';
    if (hidden) Module.zintaraRecord.flush();
    if (running) Module._zintara_set_hidden(hidden ? 1 : 0);
  }
  document.addEventListener('visibilitychange', visibility);
  window.addEventListener('pagehide', () => Module.zintaraRecord.flush());

  // --- "turn your phone" -------------------------------------------------------------
  const portrait = window.matchMedia('(orientation: portrait) and (pointer: coarse)');
  function orientation() {
    $('turn').hidden = !portrait.matches;
    setCover('portrait', portrait.matches);
  }
  portrait.addEventListener('change', orientation);
  orientation();

  // --- dialogs ---------------------------------------------------------------------
  const dialogs = [];
  function showDialog(title, text, link) {
    dialogs.push({ title, text, link });
    if (dialogs.length === 1) openDialog();
  }
  function openDialog() {
    const d = dialogs[0];
    $('dialog-title').textContent = d.title;
    $('dialog-text').textContent = d.text;
    const a = $('dialog-link');
    a.hidden = !d.link;
    if (d.link) {
      a.href = d.link;
      a.textContent = d.link;
    }
    $('dialog').hidden = false;
    $('dialog-ok').focus();
  }
  $('dialog-ok').addEventListener('click', () => {
    dialogs.shift();
    if (dialogs.length) openDialog();
    else $('dialog').hidden = true;
  });

  // --- loading -----------------------------------------------------------------------
  function setStatus(text) {
    const m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text || '');
    if (m) {
      const part = Math.min(1, Number(m[1]) / Math.max(1, Number(m[2])));
      $('progress-bar').style.width = (part * 100).toFixed(1) + '%';
      $('progress-text').textContent = 'Loading ' + Math.round(part * 100) + ' %';
    } else if (text) {
      $('progress-text').textContent = text.replace(/\.\.\.$/, '…');
    }
  }
  function failed(what) {
    $('loading').hidden = false;
    $('progress').hidden = true;
    $('progress-text').textContent = what;
    $('loading').classList.add('failed');
  }

  // --- the social profile import --------------------------------------------------------
  const fs = () => Module.FS;
  function safeRelative(path) {
    return typeof path === 'string' && path.length > 0 && path.length < 200 && !path.startsWith('/') &&
      path.split('/').every((part) => part !== '' && part !== '.' && part !== '..');
  }
  function writeFile(path, bytes) {
    const FS = fs();
    const slash = path.lastIndexOf('/');
    FS.mkdirTree(path.slice(0, slash));
    const temp = path + '.part';
    FS.writeFile(temp, bytes);
    FS.rename(temp, path);
  }
  async function importProfile(files) {
    const title = 'Social profile';
    const json = files.find((f) => /\.json$/i.test(f.name));
    if (!json) {
      showDialog(title, 'Choose the profile file (profile.json), and the photos it names if you like.');
      return;
    }
    if (json.size > maxProfileBytes) {
      showDialog(title, json.name + ' is too large for a profile (at most 1 MB).');
      return;
    }
    const text = await json.text();
    const why = Module.ccall('zintara_check_profile', 'string', ['string'], [text]);
    if (why) {
      showDialog(title, json.name + ' is not a usable profile: ' + why);
      return;
    }
    const profile = JSON.parse(text);
    const social = Module.zintaraRecord.dir + '/social/';
    const photos = new Map();
    for (const person of [profile.player || {}].concat(profile.friends || [])) {
      if (safeRelative(person.photo)) photos.set(person.photo.split('/').pop(), person.photo);
    }
    let copied = 0;
    const skipped = [];
    for (const f of files) {
      if (f === json) continue;
      const target = photos.get(f.name);
      if (!target || f.size > maxPhotoBytes) {
        skipped.push(f.name);
        continue;
      }
      writeFile(social + target, new Uint8Array(await f.arrayBuffer()));
      copied++;
    }
    writeFile(social + 'profile.json', new TextEncoder().encode(text));
    Module.zintaraRecord.flush();
    const p = profile.player || {};
    const friends = (profile.friends || []).length;
    let said = 'Playing as ' + [p.firstName, p.lastName].filter(Boolean).join(' ') + ' with ' + friends +
      (friends === 1 ? ' friend' : ' friends') + '.';
    if (copied) said += ' ' + copied + (copied === 1 ? ' photo' : ' photos') + ' kept.';
    if (skipped.length) said += ' Not named in the profile: ' + skipped.join(', ') + '.';
    showDialog(title, said);
  }
  $('menu-button').addEventListener('click', () => { $('menu').hidden = !$('menu').hidden; });
  $('import-button').addEventListener('click', () => {
    $('menu').hidden = true;
    $('profile-file').click();
  });
  $('profile-file').addEventListener('change', (e) => {
    const files = Array.from(e.target.files || []);
    e.target.value = '';
    if (running && files.length) importProfile(files).catch((err) => showDialog('Social profile', String(err)));
  });

  // --- the module the program reads ------------------------------------------------------
  window.Module = {
    canvas,
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
    setStatus,
    onAbort: (what) => failed('The game stopped: ' + what),
    onRuntimeInitialized() {
      running = true;
      visibility();
      if (covers.size) Module._zintara_set_covered(1);
    },
    zintaraPage: {
      firstFrame() {
        $('loading').hidden = true;
        window.zintaraFirstFrameAt = performance.now();
      },
      frameCaptured(rgba, width, height) {
        const frame = { rgba, width, height };
        while (captureWaiters.length) captureWaiters.shift()(frame);
      },
      // The page's menu stays off the levels, where a corner may be in play.
      mainMenu(showing) {
        $('menu-button').hidden = !showing;
        if (!showing) $('menu').hidden = true;
      },
      messageBox: (title, text) => showDialog(title, text),
      cannotStart: (why) => failed(why),
      linkBlocked: (link) => showDialog('Open link', 'The browser kept the page from opening:', link),
      recordBusy(busy) {
        $('busy').hidden = !busy;
        if (busy) $('loading').hidden = true;
        setCover('busy', busy);
      },
      // The next frame the game draws, as { rgba, width, height } (rows top first).
      captureFrame() {
        return new Promise((resolve) => {
          captureWaiters.push(resolve);
          Module._zintara_capture_frame();
        });
      },
      record: () => JSON.parse(Module.ccall('zintara_record_json', 'string', [], [])),
      view: () => JSON.parse(Module.ccall('zintara_view', 'string', [], [])),
    },
  };

  if (!window.WebAssembly) failed('This browser cannot run the game (no WebAssembly).');
})();
