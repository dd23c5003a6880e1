// The page around the game: the canvas sized to the window (inside the safe
// area), pointer and touch input, visibility, the back gesture and Esc, the
// overlays (loading, "turn your phone", a second tab, the game's message
// boxes), full screen, the screen kept awake in a level, the offline copy
// (sw.js) and the social profile import. It loads zintara.js itself, by the
// names the build gave the game's files (index.html's "zintara-files").
'use strict';

(function () {
  const $ = (id) => document.getElementById(id);
  const canvas = $('canvas');
  const maxPixelRatio = 2;
  const maxProfileBytes = 1 << 20;
  const maxPhotoBytes = 4 << 20;

  let running = false;
  let started = false; // the game has drawn its first frame
  const covers = new Set();
  const captureWaiters = [];

  // The build's names for the game's files (content-hashed) and their sizes.
  const files = (() => {
    const tag = $('zintara-files');
    try {
      return tag ? JSON.parse(tag.textContent) : {};
    } catch (err) {
      return {};
    }
  })();
  const fileUrl = (name) => (files[name] ? files[name].url : name);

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
  // The game starts at the first sideways size of the canvas (it keeps that
  // design). Until then an upright page waits; once started, only a phone or
  // tablet held upright covers it (a narrow desktop window letterboxes).
  const portrait = window.matchMedia('(orientation: portrait)');
  const coarse = window.matchMedia('(pointer: coarse)');
  function orientation() {
    const upright = portrait.matches && (coarse.matches || !started);
    $('turn-text').textContent = coarse.matches ? 'Turn your phone sideways to play'
      : 'Make the window wider than it is tall to play';
    $('turn').hidden = !upright;
    setCover('portrait', upright);
  }
  portrait.addEventListener('change', orientation);
  coarse.addEventListener('change', orientation);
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

  // --- loading: every file the game needs counts by its size ------------------------
  const loaded = { 'zintara.js': 0, 'zintara.wasm': 0, 'zintara.data': 0 };
  const sizeOf = (name) => (files[name] && files[name].bytes) || 1;
  function showProgress() {
    let total = 0, done = 0;
    for (const name of Object.keys(loaded)) {
      total += sizeOf(name);
      done += Math.min(1, loaded[name]) * sizeOf(name);
    }
    const part = done / total;
    $('progress-bar').style.width = (part * 100).toFixed(1) + '%';
    $('progress-text').textContent = part >= 1 ? 'Ready' : 'Loading ' + Math.floor(part * 100) + ' %';
  }
  function setStatus(text) {
    // emscripten's data package: "Downloading data... (loaded/total)".
    const m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text || '');
    if (m) {
      loaded['zintara.data'] = Number(m[1]) / Math.max(1, Number(m[2]));
      showProgress();
    }
  }
  function failed(what) {
    $('loading').hidden = false;
    $('progress-box').hidden = false;
    $('progress').hidden = true;
    $('progress-text').textContent = what;
    $('progress-box').classList.add('failed');
  }
  // The wasm is counted as it streams in, and compiled while it does.
  function instantiateWasm(imports, receive) {
    const url = fileUrl('zintara.wasm');
    const size = sizeOf('zintara.wasm');
    fetch(url, { credentials: 'same-origin' }).then((response) => {
      if (!response.ok) throw new Error(url + ': ' + response.status);
      let got = 0;
      const reader = response.body.getReader();
      const counted = new ReadableStream({
        async pull(controller) {
          const { done, value } = await reader.read();
          if (done) {
            loaded['zintara.wasm'] = 1;
            showProgress();
            controller.close();
            return;
          }
          got += value.byteLength;
          loaded['zintara.wasm'] = got / size;
          showProgress();
          controller.enqueue(value);
        },
      });
      const wasm = new Response(counted, { headers: { 'Content-Type': 'application/wasm' } });
      if (!WebAssembly.instantiateStreaming)
        return wasm.arrayBuffer().then((bytes) => WebAssembly.instantiate(bytes, imports));
      return WebAssembly.instantiateStreaming(wasm, imports);
    }).then((result) => receive(result.instance, result.module))
      .catch((err) => failed('The game could not be loaded: ' + err.message));
    return {};
  }
  function loadGame() {
    const script = document.createElement('script');
    script.src = fileUrl('zintara.js');
    script.onload = () => {
      loaded['zintara.js'] = 1;
      showProgress();
    };
    script.onerror = () => failed('The game could not be loaded. Check the connection and reload the page.');
    document.body.appendChild(script);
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

  // --- the phone's back key: the back gesture and Esc ------------------------------------
  // One extra history entry catches the back gesture; the game answers it as
  // its back key and the entry is laid again. On the main menu's own screen,
  // where a phone closes the game, the page goes back instead. Browsers skip
  // entries laid without a gesture, so it is laid on the player's next touch.
  let inMainMenu = false;
  let trapLaid = false;
  function layTrap() {
    if (trapLaid || !started) return;
    history.pushState({ zintaraBack: true }, '');
    trapLaid = true;
  }
  const backKey = () => running && started && Module._zintara_back_key() === 1;
  window.addEventListener('popstate', () => {
    if (!trapLaid) return;
    trapLaid = false;
    if (!$('dialog').hidden) {
      $('dialog-ok').click();
      layTrap();
    } else if (backKey()) {
      history.back();
    } else {
      layTrap();
    }
  });
  window.addEventListener('pointerdown', layTrap, true);
  window.addEventListener('keydown', (e) => {
    layTrap();
    if (e.key !== 'Escape' || e.repeat) return;
    e.preventDefault();
    if (!$('menu').hidden) $('menu').hidden = true;
    else if (!$('dialog').hidden) $('dialog-ok').click();
    else backKey(); // a desktop tab is not left on Esc
  });

  // --- full screen, turned sideways where the browser allows -------------------------------
  const fullscreen = {
    possible: () => !!(document.fullscreenEnabled && document.documentElement.requestFullscreen),
    async toggle() {
      if (document.fullscreenElement) {
        await document.exitFullscreen().catch(() => {});
        return;
      }
      try {
        await document.documentElement.requestFullscreen({ navigationUI: 'hide' });
      } catch (err) {
        return;
      }
      // Only some phones' browsers lock the orientation, and only in full screen.
      if (screen.orientation && screen.orientation.lock) screen.orientation.lock('landscape').catch(() => {});
    },
  };
  $('fullscreen-button').addEventListener('click', () => fullscreen.toggle());
  document.addEventListener('fullscreenchange', () => {
    const button = $('fullscreen-button');
    button.title = document.fullscreenElement ? 'Leave full screen' : 'Full screen';
    button.setAttribute('aria-label', button.title);
  });

  // --- the screen kept awake while a level is open -----------------------------------------
  // The browser lets the lock go whenever the page is hidden; it is asked
  // for again on the way back.
  const awake = {
    wanted: false,
    lock: null,
    want(on) {
      this.wanted = on;
      this.update();
    },
    async update() {
      const should = this.wanted && document.visibilityState === 'visible';
      if (should && !this.lock && navigator.wakeLock) {
        this.lock = 'asking';
        try {
          const lock = await navigator.wakeLock.request('screen');
          lock.addEventListener('release', () => { if (this.lock === lock) this.lock = null; });
          this.lock = lock;
          if (!this.wanted) this.update();
        } catch (err) {
          this.lock = null;
        }
      } else if (!should && this.lock && this.lock !== 'asking') {
        const lock = this.lock;
        this.lock = null;
        lock.release().catch(() => {});
      }
    },
    held() { return !!this.lock && this.lock !== 'asking'; },
  };
  document.addEventListener('visibilitychange', () => awake.update());

  // --- the offline copy (sw.js) --------------------------------------------------------
  // The service worker keeps this version's files whole. A newer version is
  // fetched in the background and waits; the player is told over the main
  // menu, and the next start takes it before the game loads.
  const offline = {
    readyToTell: false,
    told: false,
    worker: () => 'serviceWorker' in navigator && window.isSecureContext && files['zintara.js'],
    async takeUpdate() {
      if (!offline.worker()) return;
      try {
        const registration = await navigator.serviceWorker.getRegistration();
        if (!registration || !registration.waiting || !navigator.serviceWorker.controller) return;
        await new Promise((resolve) => {
          navigator.serviceWorker.addEventListener('controllerchange', resolve, { once: true });
          registration.waiting.postMessage('take-update');
          setTimeout(resolve, 3000);
        });
        location.reload();
        await new Promise(() => {}); // the old version never loads
      } catch (err) {
        /* played from the network as before */
      }
    },
    register() {
      if (!offline.worker()) return;
      navigator.serviceWorker.register('sw.js').then((registration) => {
        const watch = (worker) => {
          if (!worker) return;
          const check = () => {
            // A first install is not an update.
            if (worker.state === 'installed' && navigator.serviceWorker.controller) {
              offline.readyToTell = true;
              if (inMainMenu) offline.tellIfReady();
            }
          };
          worker.addEventListener('statechange', check);
          check();
        };
        if (registration.waiting) watch(registration.waiting);
        registration.addEventListener('updatefound', () => watch(registration.installing));
      }).catch((err) => console.warn('No offline copy: ' + err.message));
    },
    tellIfReady() {
      if (!offline.readyToTell || offline.told) return;
      offline.told = true;
      $('update').hidden = false;
      setTimeout(() => { $('update').hidden = true; }, 8000);
    },
  };

  // --- the module the program reads ------------------------------------------------------
  window.Module = {
    canvas,
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
    setStatus,
    locateFile: (name) => fileUrl(name),
    instantiateWasm,
    onAbort: (what) => failed('The game stopped: ' + what),
    onRuntimeInitialized() {
      running = true;
      visibility();
      if (covers.size) Module._zintara_set_covered(1);
    },
    zintaraPage: {
      firstFrame() {
        started = true;
        $('loading').hidden = true;
        $('progress-box').hidden = true;
        orientation();
        window.zintaraFirstFrameAt = performance.now();
        offline.register();
      },
      frameCaptured(rgba, width, height) {
        const frame = { rgba, width, height };
        while (captureWaiters.length) captureWaiters.shift()(frame);
      },
      // The page's menu stays off the levels, where a corner may be in play.
      mainMenu(showing) {
        inMainMenu = showing;
        $('menu-button').hidden = !showing;
        $('fullscreen-button').hidden = !showing || !fullscreen.possible();
        if (!showing) $('menu').hidden = true;
        if (showing) offline.tellIfReady();
      },
      inLevel(open) {
        awake.want(open);
      },
      storageLost: () => showDialog('Progress not kept',
        'The browser gives the game no storage, so your progress is not being kept. ' +
        'Let this site keep data, then reload the page.'),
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
      awake: () => awake.held(),
      view: () => JSON.parse(Module.ccall('zintara_view', 'string', [], [])),
    },
  };

  if (!window.WebAssembly) failed('This browser cannot run the game (no WebAssembly).');
  else offline.takeUpdate().then(loadGame);
})();
