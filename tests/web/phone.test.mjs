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

test('the back gesture and Esc are the game\'s back key; on the main menu the page is left', async () => {
  const inMainMenu = () => game.page.evaluate(() => !document.getElementById('menu-button').hidden);
  const url = game.page.url();
  // The level menu takes the key once its Menu button could be pressed: the
  // key is pressed until the button's tap sounds.
  const pressUntilTaken = async (press) => {
    const taps = () => game.count('Sound: menu_tap.mp3');
    const before = taps();
    await until(async () => {
      if (taps() > before) return true;
      await press();
      await game.page.waitForTimeout(600);
      return taps() > before;
    }, 10000, 'the level menu to take the back key');
    await until(inMainMenu, 5000, 'the main menu');
  };
  // On the level menu (Play was pressed above): back to the main menu.
  await pressUntilTaken(() => game.page.evaluate(() => history.back()));
  assert.equal(game.page.url(), url, 'the page stays');
  await game.tapUntil(mainMenu.play, 'MainMenu: play pressed.', { touch: true });
  await pressUntilTaken(() => game.page.keyboard.press('Escape'));
  // Esc on the main menu does nothing; the back gesture leaves the page, as
  // a phone's back key closes the game.
  await game.page.waitForTimeout(1000);
  await game.page.keyboard.press('Escape');
  await game.page.waitForTimeout(300);
  assert.equal(game.page.url(), url);
  assert.ok(await inMainMenu());
  await game.page.evaluate(() => history.back());
  await until(() => game.page.url() !== url, 5000, 'the page to be left');
});

test('the page logged no error', () => {
  game.assertNoErrors();
});
