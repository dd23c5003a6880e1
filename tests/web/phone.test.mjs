// The web build on a phone-sized page: touch input, a device pixel ratio of
// 3 (the canvas is kept at twice the CSS size), and the portrait overlay.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';

import { launch } from './support/browser.mjs';
import { Game, isRed, isWhite, mainMenu, notice, until, webDir } from './support/game.mjs';
import { serve } from './support/server.mjs';

let server, browser, game;
const landscape = { width: 844, height: 390 };

before(async () => {
  server = await serve(webDir);
  browser = await launch();
  const context = await browser.newContext({
    viewport: landscape, deviceScaleFactor: 3, isMobile: true, hasTouch: true,
  });
  game = new Game(await context.newPage());
  await game.open(server.url);
});

after(async () => {
  await browser?.close();
  await server?.close();
});

test('the canvas has twice the CSS pixels and the design area fits it', async () => {
  const size = await game.page.evaluate(() => {
    const c = document.getElementById('canvas');
    return { w: c.width, h: c.height, view: Module.zintaraPage.view() };
  });
  assert.deepEqual([size.w, size.h], [landscape.width * 2, landscape.height * 2]);
  // 1688 x 780 pixels: 640 units high, 1136 wide at most, bars at the sides.
  assert.equal(size.view.designHeight, 640);
  assert.equal(size.view.designWidth, 1136);
  assert.ok(Math.abs(size.view.scale - 780 / 640) < 1e-4);
  assert.ok(size.view.offsetX > 100);
});

test('touches close the notice and press Play', async () => {
  await until(async () => {
    const [ok, win] = await game.pixels([notice.okPlate, notice.window]);
    return isRed(ok) && isWhite(win);
  }, 20000, 'the notice');
  await game.touch(notice.ok);
  await until(async () => !isWhite((await game.pixels([notice.window]))[0]), 5000, 'the notice to close');
  await game.tapUntil(mainMenu.play, 'MainMenu: play pressed.', { touch: true });
});

test('upright, the phone is asked to turn and the game waits', async () => {
  await game.page.setViewportSize({ width: landscape.height, height: landscape.width });
  await until(() => game.page.evaluate(() => !document.getElementById('turn').hidden), 3000, 'the overlay');
  assert.ok(await game.inBackground());
  assert.equal((await game.audio()).music.state === 'playing', false, 'the music pauses');
  await game.page.setViewportSize(landscape);
  await until(() => game.page.evaluate(() => document.getElementById('turn').hidden), 3000, 'the overlay to go');
  assert.ok(!(await game.inBackground()));
  const size = await game.page.evaluate(() => [document.getElementById('canvas').width, document.getElementById('canvas').height]);
  assert.deepEqual(size, [landscape.width * 2, landscape.height * 2]);
});

test('the page logged no error', () => {
  game.assertNoErrors();
});
