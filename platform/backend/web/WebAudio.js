// The JavaScript half of WebAudioDevice: decoding with the browser's own
// decodeAudioData, music and effects on their own gains, pausing by
// remembering where a sound stood. Sound files are read from the page's
// file system (the preloaded assets).
//
// Browsers start an AudioContext suspended until the player's first
// gesture; the first pointer, touch or key event resumes it.
Module.zintaraAudio = (function () {
  'use strict';
  let ctx = null;
  let musicGain = null;
  let effectsGain = null;
  let musicVolume = 1;
  let effectsVolume = 1;
  // path -> { buffer, waiting: [fn], failed }
  const sounds = new Map();
  // state: 'stopped' | 'playing' | 'paused'
  const music = { path: null, loop: true, state: 'stopped', source: null, startedAt: 0, offset: 0 };
  // id -> { path, loop, paused, source, startedAt, offset }
  const effects = new Map();

  function context() {
    if (ctx) return ctx;
    const Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return null;
    ctx = new Context();
    musicGain = ctx.createGain();
    effectsGain = ctx.createGain();
    musicGain.gain.value = musicVolume;
    effectsGain.gain.value = effectsVolume;
    musicGain.connect(ctx.destination);
    effectsGain.connect(ctx.destination);
    ctx.onstatechange = () => { if (ctx && ctx.state === 'running') startMusic(); };
    return ctx;
  }

  function unlock() {
    const c = context();
    if (!c || c.state === 'running') return;
    c.resume().then(() => {
      if (c.state === 'running') {
        for (const type of gestures) window.removeEventListener(type, unlock, true);
        startMusic();
      }
    }, () => {});
  }
  const gestures = ['pointerdown', 'pointerup', 'touchend', 'keydown', 'click'];
  for (const type of gestures) window.addEventListener(type, unlock, true);

  function running() {
    return ctx !== null && ctx.state === 'running';
  }

  function load(path, then) {
    let entry = sounds.get(path);
    if (!entry) {
      entry = { buffer: null, waiting: [], failed: false };
      sounds.set(path, entry);
      const c = context();
      if (!c) {
        entry.failed = true;
      } else {
        let bytes;
        try {
          bytes = FS.readFile(path);
        } catch (e) {
          entry.failed = true;
          console.error('Sound ' + path + ' cannot be read: ' + e);
        }
        if (bytes) {
          // decodeAudioData takes the buffer over: hand it a copy of the file.
          const copy = bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.byteLength);
          c.decodeAudioData(copy).then((buffer) => {
            entry.buffer = buffer;
            const waiting = entry.waiting;
            entry.waiting = [];
            for (const fn of waiting) fn();
          }, (err) => {
            entry.failed = true;
            entry.waiting = [];
            console.error('Sound ' + path + ' cannot be decoded: ' + (err && err.message ? err.message : err));
          });
        }
      }
    }
    if (then) {
      if (entry.buffer) then();
      else if (!entry.failed) entry.waiting.push(then);
    }
    return entry;
  }

  function position(startedAt, buffer) {
    const t = ctx.currentTime - startedAt;
    return buffer && buffer.duration > 0 ? t % buffer.duration : t;
  }

  function stopSource(source) {
    if (!source) return;
    source.onended = null;
    try { source.stop(); } catch (e) { /* never started */ }
    source.disconnect();
  }

  function startMusic() {
    if (music.state !== 'playing' || music.source || !music.path || !running()) return;
    const entry = load(music.path, null);
    if (!entry.buffer) {
      const path = music.path;
      load(path, () => { if (music.path === path) startMusic(); });
      return;
    }
    const source = ctx.createBufferSource();
    source.buffer = entry.buffer;
    source.loop = music.loop;
    source.connect(musicGain);
    const offset = Math.min(music.offset, Math.max(0, entry.buffer.duration - 0.001));
    source.start(0, offset);
    music.startedAt = ctx.currentTime - offset;
    music.source = source;
    source.onended = () => {
      if (music.source !== source) return;
      music.source = null;
      music.state = 'stopped';
    };
  }

  function playEffectNow(id, fx) {
    const entry = sounds.get(fx.path);
    if (!entry || !entry.buffer || fx.paused || !effects.has(id)) return;
    const source = ctx.createBufferSource();
    source.buffer = entry.buffer;
    source.loop = fx.loop;
    source.connect(effectsGain);
    const offset = Math.min(fx.offset, Math.max(0, entry.buffer.duration - 0.001));
    source.start(0, offset);
    fx.startedAt = ctx.currentTime - offset;
    fx.source = source;
    source.onended = () => { if (fx.source === source) effects.delete(id); };
  }

  function pauseEffectNow(fx) {
    if (fx.paused) return;
    fx.paused = true;
    if (fx.source) {
      const entry = sounds.get(fx.path);
      fx.offset = position(fx.startedAt, entry && entry.buffer);
      stopSource(fx.source);
      fx.source = null;
    }
  }

  function resumeEffectNow(id, fx) {
    if (!fx.paused) return;
    fx.paused = false;
    if (running()) playEffectNow(id, fx);
  }

  return {
    preload(path) { load(path, null); },

    playMusic(path, loop) {
      stopSource(music.source);
      music.source = null;
      music.path = path;
      music.loop = loop;
      music.offset = 0;
      music.state = 'playing';
      load(path, null);
      startMusic();
    },
    stopMusic() {
      stopSource(music.source);
      music.source = null;
      music.state = 'stopped';
      music.offset = 0;
    },
    pauseMusic() {
      if (music.state !== 'playing') return;
      if (music.source) {
        const entry = sounds.get(music.path);
        music.offset = position(music.startedAt, entry && entry.buffer);
        stopSource(music.source);
        music.source = null;
      }
      music.state = 'paused';
    },
    resumeMusic() {
      if (music.state !== 'paused') return;
      music.state = 'playing';
      startMusic();
    },
    musicPlaying() { return music.state === 'playing'; },
    setMusicVolume(v) {
      musicVolume = v;
      if (musicGain) musicGain.gain.value = v;
    },

    playEffect(id, path, loop) {
      // Before the first gesture the sound would pile up and play late.
      if (!running()) return;
      const fx = { path, loop, paused: false, source: null, startedAt: 0, offset: 0 };
      effects.set(id, fx);
      load(path, () => playEffectNow(id, fx));
    },
    stopEffect(id) {
      const fx = effects.get(id);
      if (!fx) return;
      stopSource(fx.source);
      effects.delete(id);
    },
    // The game's own pause of one effect is kept apart from the background
    // pause of all: resuming all leaves what the game paused paused.
    pauseEffect(id) {
      const fx = effects.get(id);
      if (fx) { fx.heldByGame = true; pauseEffectNow(fx); }
    },
    resumeEffect(id) {
      const fx = effects.get(id);
      if (fx) { fx.heldByGame = false; resumeEffectNow(id, fx); }
    },
    pauseAllEffects() { for (const fx of effects.values()) pauseEffectNow(fx); },
    // (No destructuring in loops: emscripten's minifier mangles it.)
    resumeAllEffects() { effects.forEach((fx, id) => { if (!fx.heldByGame) resumeEffectNow(id, fx); }); },
    stopAllEffects() {
      for (const fx of effects.values()) stopSource(fx.source);
      effects.clear();
    },
    unload(path) {
      effects.forEach((fx, id) => {
        if (fx.path === path) {
          stopSource(fx.source);
          effects.delete(id);
        }
      });
      if (music.path !== path) sounds.delete(path);
    },
    setEffectsVolume(v) {
      effectsVolume = v;
      if (effectsGain) effectsGain.gain.value = v;
    },
    close() {
      this.stopAllEffects();
      this.stopMusic();
      if (ctx) ctx.close();
      ctx = null;
    },

    // What is playing, for the page's tests and for a curious player.
    state() {
      const entry = music.path ? sounds.get(music.path) : null;
      return {
        context: ctx ? ctx.state : 'none',
        time: ctx ? ctx.currentTime : 0,
        music: {
          path: music.path,
          state: music.state,
          decoded: !!(entry && entry.buffer),
          sounding: !!music.source,
          position: music.source ? position(music.startedAt, entry && entry.buffer) : music.offset,
        },
        effects: effects.size,
        decoded: Array.from(sounds.values()).filter((e) => e.buffer).length,
      };
    },
  };
})();
