// The browser drops the site's storage under an open tab: the record is
// opened again and written from memory, so the next visit has it; when no
// storage can be had at all, the player is told once.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';

import { launch } from './support/browser.mjs';
import { Game, isRed, isWhite, notice, until, webDir } from './support/game.mjs';
import { serve } from './support/server.mjs';

let server, browser, context, game, cdp;

// As the browser does when the player clears the site's data or space runs short.
const dropStorage = () =>
  cdp.send('Storage.clearDataForOrigin', { origin: server.url.replace(/\/$/, ''), storageTypes: 'indexeddb' });

const dialog = () => game.page.evaluate(() => ({
  shown: !document.getElementById('dialog').hidden,
  title: document.getElementById('dialog-title').textContent,
}));

before(async () => {
  server = await serve(webDir);
  browser = await launch();
  context = await browser.newContext({ viewport: { width: 1136, height: 640 } });
  game = new Game(await context.newPage());
  cdp = await context.newCDPSession(game.page);
  await game.open(server.url);
});

after(async () => {
  await browser?.close();
  await server?.close();
});

test('progress made after the storage was dropped is there on the next visit', async () => {
  await until(async () => {
    const [ok, win] = await game.pixels([notice.okPlate, notice.window]);
    return isRed(ok) && isWhite(win);
  }, 20000, 'the notice');
  await game.settled();
  await dropStorage();
  // The notice, once closed, is kept as shown: the record changes.
  await game.tapUntil(notice.ok, 'MainMenu: notice OK pressed.');
  await game.page.waitForTimeout(500);
  const stats = await game.settled();
  assert.equal(stats.kept, true);
  const kept = await game.record();

  await game.page.reload();
  await game.waitForStart();
  assert.deepEqual(await game.record(), kept);
  await game.page.waitForTimeout(6000);
  const [ok, win] = await game.pixels([notice.okPlate, notice.window]);
  assert.ok(!isRed(ok) || !isWhite(win), 'no first-run notice on the next visit');
  game.assertNoErrors();
});

test('with no storage to be had the player is told once that progress is not kept', async () => {
  await game.page.evaluate(() => {
    IDBFactory.prototype.open = () => { throw new DOMException('no storage for this site', 'UnknownError'); };
  });
  await dropStorage();
  const first = await game.settled();
  assert.equal(first.kept, false);
  const shown = await until(async () => {
    const d = await dialog();
    return d.shown ? d : null;
  }, 5000, 'the message');
  assert.equal(shown.title, 'Progress not kept');
  await game.page.click('#dialog-ok');
  // Later writes fail as well, quietly.
  await game.settled();
  await game.page.waitForTimeout(300);
  assert.equal((await dialog()).shown, false, 'told only once');
  assert.equal(game.errors.filter((e) => e.startsWith('The record could not be kept')).length, 1);
});
