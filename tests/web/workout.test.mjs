// Today's workout in the browser: the day is the browser's own local date
// (a time zone far from UTC shows it is not the UTC date), and the WORKOUT
// block opens its screen, whose Play opens the day's level.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';

import { launch } from './support/browser.mjs';
import { Game, isRed, until, webDir } from './support/game.mjs';
import { serve } from './support/server.mjs';

const workoutBlock = [760, 192];
// The workout screen's red PLAY block, and its Play label.
const playBlock = [120, 100];
const play = [248, 62];

let server, browser, context, game;
// A zone where the local date is not the UTC date at this hour.
const zone = new Date().getUTCHours() < 11 ? 'Pacific/Pago_Pago' : 'Pacific/Kiritimati';

before(async () => {
  server = await serve(webDir);
  browser = await launch();
  context = await browser.newContext({ viewport: { width: 1136, height: 640 }, timezoneId: zone });
  game = new Game(await context.newPage());
});

after(async () => {
  await browser?.close();
  await server?.close();
});

test("a new player's workout is level 1, on the browser's day", async () => {
  await game.open(server.url);
  const day = await game.page.evaluate(() => {
    const now = new Date();
    const two = (n) => String(n).padStart(2, '0');
    return {
      local: `${now.getFullYear()}-${two(now.getMonth() + 1)}-${two(now.getDate())}`,
      utc: now.toISOString().slice(0, 10),
    };
  });
  assert.notEqual(day.local, day.utc, `${zone} is on the UTC date`);
  await game.waitForLine(`Workout: ${day.local}, levels 1`, 20000);
});

test('the WORKOUT block opens the workout screen, and Play the first level', async () => {
  await game.closeNotice();
  await game.tapUntil(workoutBlock, 'MainMenu: workout pressed.');
  await until(async () => isRed((await game.pixels([playBlock]))[0]), 5000, 'the workout screen');
  const scenes = game.count('Scene changed');
  await game.tapUntil(play, 'WorkoutMenu: play pressed, level 1');
  await until(() => game.count('Scene changed') > scenes, 5000, 'the level');
});

test('the page logged no error', () => {
  game.assertNoErrors();
});
