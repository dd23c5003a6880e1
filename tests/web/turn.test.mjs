// A page opened upright, as a phone player arrives: the game waits under
// the overlay and starts at the first sideways size, so its design is the
// one a page opened sideways gets and the first screen answers taps. Later
// size changes letterbox that design.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';

import { launch } from './support/browser.mjs';
import { Game, isRed, isWhite, notice, until, webDir } from './support/game.mjs';
import { serve } from './support/server.mjs';

let server, browser;

before(async () => {
  server = await serve(webDir);
  browser = await launch();
});

after(async () => {
  await browser?.close();
  await server?.close();
});

const view = (game) => game.page.evaluate(() => Module.zintaraPage.view());
const overlayShown = (game) => game.page.evaluate(() => !document.getElementById('turn').hidden);

const shapes = [
  { name: 'a phone', upright: { width: 390, height: 844 }, scale: 3, touch: true, design: [1136, 640] },
  { name: 'a tablet', upright: { width: 820, height: 1180 }, scale: 2, touch: true, design: [1036.1, 720] },
  { name: 'a narrow desktop window', upright: { width: 700, height: 900 }, sideways: { width: 1280, height: 720 },
    scale: 1, touch: false, design: [1136, 640] },
];

for (const shape of shapes) {
  test(`${shape.name} opened upright starts once turned, with the sideways design`, async () => {
    const context = await browser.newContext({
      viewport: shape.upright, deviceScaleFactor: shape.scale, isMobile: shape.touch, hasTouch: shape.touch,
    });
    try {
      const game = new Game(await context.newPage());
      await game.page.goto(`${server.url}?seed=1&verbose`);
      // Loaded and ready, the game waits for the turn.
      await until(() => game.page.evaluate(() => typeof Module._zintara_frames === 'function'), 20000,
        'the program');
      await game.page.waitForTimeout(500);
      assert.equal(await game.page.evaluate(() => window.zintaraFirstFrameAt), undefined, 'not started upright');
      assert.ok(await overlayShown(game), 'the overlay asks for the turn');
      // The loading bar lies over the overlay, with every file counted in.
      const bar = await game.page.evaluate(() => {
        const z = (id) => Number(getComputedStyle(document.getElementById(id)).zIndex);
        const r = document.getElementById('progress').getBoundingClientRect();
        return { onTop: z('progress-box') > z('turn') && r.width > 0 && r.bottom <= innerHeight,
          text: document.getElementById('progress-text').textContent };
      });
      assert.deepEqual(bar, { onTop: true, text: 'Ready' });

      const sideways = shape.sideways || { width: shape.upright.height, height: shape.upright.width };
      await game.page.setViewportSize(sideways);
      await game.waitForStart();
      assert.ok(!(await overlayShown(game)));
      const v = await view(game);
      assert.ok(Math.abs(v.designWidth - shape.design[0]) < 0.1 && Math.abs(v.designHeight - shape.design[1]) < 0.1,
        `design ${v.designWidth} x ${v.designHeight}`);

      // A later size letterboxes the same design: a desktop window narrowed
      // again plays on; a phone or tablet turned back waits under the overlay.
      await game.page.setViewportSize(shape.upright);
      await game.page.waitForTimeout(300);
      assert.equal(await overlayShown(game), shape.touch);
      if (shape.touch) await game.page.setViewportSize(sideways);
      const after = await view(game);
      assert.deepEqual([after.designWidth, after.designHeight], [v.designWidth, v.designHeight]);

      // The first-run notice lies inside the screen and its OK answers. (The
      // notice is laid out about the middle of the design.)
      const at = ([x, y]) => [x - 568 + v.designWidth / 2, y - 320 + v.designHeight / 2];
      await until(async () => {
        const [ok, win] = await game.pixels([at(notice.okPlate), at(notice.window)]);
        return isRed(ok) && isWhite(win);
      }, 20000, 'the notice');
      await game.tapUntil(at(notice.ok), 'MainMenu: notice OK pressed.', { touch: shape.touch });
      game.assertNoErrors();
    } finally {
      await context.close();
    }
  });
}
