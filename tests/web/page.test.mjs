// The web build in headless Chromium on a desktop-sized page: a new
// player's first visit, a reload, a level started by taps, the trip to the
// background and back, and a lost WebGL context (on the menu and mid-round).
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { existsSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, test } from 'node:test';

import { launch } from './support/browser.mjs';
import { Game, isRed, isWhite, levelFrame, levelMenu, mainMenu, nativeBuild, notice, until, webDir } from './support/game.mjs';
import { serve } from './support/server.mjs';

let server, browser, context, game;
let firstRecord;

// The same moment drawn by the desktop program's software renderer.
function nativeNoticeShot() {
  const program = join(nativeBuild, 'zintara');
  if (!existsSync(program)) return null;
  const dir = mkdtempSync(join(tmpdir(), 'zintara-web-ref-'));
  try {
    const script = join(dir, 'shot.txt');
    writeFileSync(script, `wait 7\nscreenshot ${join(dir, 'notice.png')}\n`);
    execFileSync(program, ['--headless', '--size', '1136x640', '--seed', '1', '--data-dir', join(dir, 'data'),
      '--log', join(dir, 'log.txt'), '--script', script], { timeout: 60000 });
    return readFileSync(join(dir, 'notice.png')).toString('base64');
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
}

before(async () => {
  server = await serve(webDir);
  browser = await launch();
  context = await browser.newContext({ viewport: { width: 1136, height: 640 }, deviceScaleFactor: 1 });
  // A screen wake lock that says what it was asked (headless Chromium has no screen to keep on).
  await context.addInitScript(() => {
    const asked = (window.zintaraWakeLog = []);
    const wakeLock = {
      async request(type) {
        asked.push('request ' + type);
        const sentinel = new EventTarget();
        sentinel.release = async () => {
          asked.push('release');
          sentinel.dispatchEvent(new Event('release'));
        };
        return sentinel;
      },
    };
    Object.defineProperty(Navigator.prototype, 'wakeLock', { get: () => wakeLock, configurable: true });
  });
  game = new Game(await context.newPage());
});

after(async () => {
  await browser?.close();
  await server?.close();
});

test('a new player sees the main menu with the first-run notice drawn', async (t) => {
  await game.open(server.url);
  assert.equal(await game.page.evaluate(() => document.getElementById('canvas').width), 1136);
  // The wall comes in, then the notice fades in over it.
  await until(async () => {
    const [ok, win] = await game.pixels([notice.okPlate, notice.window]);
    return isRed(ok) && isWhite(win);
  }, 20000, 'the notice');

  const reference = nativeNoticeShot();
  if (reference) {
    // The notice fades in: compare once it stands.
    await game.page.waitForTimeout(1500);
    // The logo block turns on its own clock; the rest stands still.
    const { share, error } = await game.differenceFrom(reference, { masks: [[756, 0, 136, 132]] });
    assert.equal(error, undefined);
    t.diagnostic(`${(share * 100).toFixed(2)} % of the frame differs from the desktop's`);
    assert.ok(share < 0.02, `${(share * 100).toFixed(2)} % of the frame differs from the desktop's`);
  }
});

test('the menu music is decoded and playing', async () => {
  // The first gesture is what lets a browser sound at all; a tap beside the notice changes nothing.
  await game.tap([40, 40]);
  const state = await until(async () => {
    const s = await game.audio();
    return s.context === 'running' && s.music.sounding ? s : null;
  }, 10000, 'the music');
  assert.match(state.music.path, /menu_loop\.mp3$/);
  assert.equal(state.music.state, 'playing');
  assert.ok(state.music.decoded);
  const later = await until(async () => {
    const s = await game.audio();
    return s.music.position > state.music.position + 0.2 ? s : null;
  }, 5000, 'the music to go on');
  assert.ok(later.time > state.time);
});

test('a tap on OK closes the notice and the record keeps it as shown', async () => {
  // The OK button takes taps only once the notice has come in.
  await game.tapUntil(notice.ok, 'MainMenu: notice OK pressed.');
  await until(async () => {
    const [ok, win] = await game.pixels([notice.okPlate, notice.window]);
    return !isRed(ok) && !isWhite(win);
  }, 5000, 'the notice to close');
  const stats = await game.settled();
  assert.ok(stats.writes > 0, 'the record was written back to the browser');
  firstRecord = await game.record();
  assert.equal(firstRecord.warningPresent, 1);
  assert.equal(firstRecord.cheatsState, 1);
});

test('after a reload the record is the same and no notice shows', async () => {
  const linesBefore = game.lines.length;
  await game.page.reload();
  await game.waitForStart();
  assert.deepEqual(await game.record(), firstRecord);
  // Long enough for the notice to have come in on a first visit.
  await game.page.waitForTimeout(6000);
  const [ok, win] = await game.pixels([notice.okPlate, notice.window]);
  assert.ok(!isRed(ok) || !isWhite(win), 'no notice over the menu');
  assert.ok(game.lines.slice(linesBefore).some((l) => l === 'Scene changed'), 'the main menu came in');
});

test('a lost WebGL context comes back with every texture', async () => {
  // The main menu stands still but for its logo block.
  const points = [[300, 576], [100, 100], [1000, 300], [568, 320], [700, 64]];
  const before = await game.pixels(points);
  await game.page.evaluate(async () => {
    const gl = document.getElementById('canvas').getContext('webgl');
    const ext = gl.getExtension('WEBGL_lose_context');
    ext.loseContext();
    await new Promise((ok) => setTimeout(ok, 300));
    ext.restoreContext();
  });
  await until(() => game.page.evaluate(() => Module._zintara_context_restores() === 1), 5000, 'the context');
  await game.page.waitForTimeout(500);
  assert.deepEqual(await game.pixels(points), before);
  assert.ok(game.has('WebGL context restored; textures upload again'));
});

test('level 1 opens and its first round starts by taps', async () => {
  await game.tapUntil(mainMenu.play, 'MainMenu: play pressed.');
  await game.tapUntil(levelMenu.level1, 'LevelMenu: level 1 pressed.');
  await game.tapUntil(levelFrame.triangle, 'Triangle pressed.');
  await game.tapUntil(levelFrame.belowPanel, 'startRound!');
  // The screen stays on in a level.
  assert.deepEqual(await game.page.evaluate(() => window.zintaraWakeLog), ['request screen']);
  assert.ok(await game.page.evaluate(() => Module.zintaraPage.awake()));
});

test('while the WebGL context is lost mid-round nothing steps or sounds; once back the game goes on', async () => {
  // The path is being shown, a dot and its sound at a time.
  await game.page.waitForTimeout(400);
  const during = await game.page.evaluate(async () => {
    const audio = Module.zintaraAudio;
    const play = audio.playEffect;
    let sounds = 0;
    audio.playEffect = function (...args) {
      sounds++;
      return play.apply(this, args);
    };
    const ext = document.getElementById('canvas').getContext('webgl').getExtension('WEBGL_lose_context');
    ext.loseContext();
    await new Promise((ok) => setTimeout(ok, 100));
    const frames = Module._zintara_frames(), background = Module._zintara_in_background();
    await new Promise((ok) => setTimeout(ok, 1500));
    const seen = { frames: Module._zintara_frames() - frames, sounds, background };
    audio.playEffect = play;
    ext.restoreContext();
    return seen;
  });
  assert.deepEqual(during, { frames: 0, sounds: 0, background: 1 });
  await until(() => game.page.evaluate(() => Module._zintara_context_restores() === 2), 5000, 'the context');
  assert.ok(!(await game.inBackground()));
  const frames = await game.page.evaluate(() => Module._zintara_frames());
  await until(async () => (await game.page.evaluate(() => Module._zintara_frames())) > frames + 10, 5000,
    'frames again');
});

test('a hidden tab stops the game and its sound; showing it again goes on', async () => {
  const before = await game.page.evaluate(() => Module._zintara_frames());
  await game.setVisibility('hidden');
  assert.ok(await game.inBackground());
  const frozen = await game.page.evaluate(() => Module._zintara_frames());
  await game.page.waitForTimeout(500);
  assert.equal(await game.page.evaluate(() => Module._zintara_frames()), frozen, 'no frame while hidden');
  assert.ok(frozen >= before);
  await game.setVisibility('visible');
  assert.ok(!(await game.inBackground()));
  await until(async () => (await game.page.evaluate(() => Module._zintara_frames())) > frozen + 10, 5000,
    'frames again');
  // The lock went with the hidden page and is asked for again.
  assert.deepEqual(await game.page.evaluate(() => window.zintaraWakeLog),
    ['request screen', 'release', 'request screen']);
});

test('back in the menus the screen may sleep again', async () => {
  // Esc pauses the round (the panel comes down), then presses Menu.
  await until(async () => {
    if (!(await game.page.evaluate(() => Module.zintaraPage.awake()))) return true;
    await game.page.keyboard.press('Escape');
    await game.page.waitForTimeout(700);
    return false;
  }, 15000, 'the level menu');
  assert.deepEqual(await game.page.evaluate(() => window.zintaraWakeLog),
    ['request screen', 'release', 'request screen', 'release']);
});

test('the page logged no error', () => {
  game.assertNoErrors();
});
