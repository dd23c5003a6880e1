// What the page does around the game: the host's message box shown in the
// page, a second tab kept off the record, the social profile imported from a
// chosen file, links opened in a new tab.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';

import { launch } from './support/browser.mjs';
import { Game, isRed, isWhite, notice, until, webDir } from './support/game.mjs';
import { serve } from './support/server.mjs';

const share = [695, 64];
// The logo block opens the about window, whose cards turn in within 1.1 s;
// its third card opens a store page.
const logo = [824, 576];
const storeCard = [619, 193];
const profile = {
  player: { firstName: 'Robin', lastName: 'Vale', id: '100000000000001' },
  friends: [{ id: '100000000000002', name: 'Ada Moss', score: 66051, photo: 'photos/ada.png' }],
  invitees: ['100000000000004'],
};
// A 1 x 1 PNG.
const photo = Buffer.from(
  'iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8DwHwAFBQIAX8jx0gAAAABJRU5ErkJggg==', 'base64');

let server, browser, context, first, second;

const dialog = (page) => page.evaluate(() => ({
  shown: !document.getElementById('dialog').hidden,
  title: document.getElementById('dialog-title').textContent,
  text: document.getElementById('dialog-text').textContent,
}));

before(async () => {
  server = await serve(webDir);
  browser = await launch();
  context = await browser.newContext({ viewport: { width: 1136, height: 640 } });
  first = new Game(await context.newPage());
  // A blocking alert would stop the game; none may appear.
  first.page.on('dialog', (d) => {
    first.errors.push('a browser dialog: ' + d.message());
    d.dismiss();
  });
  await first.open(server.url);
  await until(async () => {
    const [ok, win] = await first.pixels([notice.okPlate, notice.window]);
    return isRed(ok) && isWhite(win);
  }, 20000, 'the notice');
  // The OK button takes taps only once the notice has come in.
  await first.tapUntil(notice.ok, 'MainMenu: notice OK pressed.');
  await until(async () => !isWhite((await first.pixels([notice.window]))[0]), 5000, 'the notice to close');
});

after(async () => {
  await browser?.close();
  await server?.close();
});

test("the game's message box is shown in the page", async () => {
  // Without a social profile the network counts as unreachable.
  await first.tapUntil(share, 'Message box "Error": Internet connection is not available...');
  const shown = await until(async () => {
    const d = await dialog(first.page);
    return d.shown ? d : null;
  }, 5000, 'the message box');
  assert.equal(shown.title, 'Error');
  assert.equal(shown.text, 'Internet connection is not available...');
  await first.page.click('#dialog-ok');
  assert.equal((await dialog(first.page)).shown, false);
});

test('a second tab waits and tells the player instead of opening the record', async () => {
  const before = await first.record();
  second = new Game(await context.newPage());
  await second.page.goto(server.url);
  await until(() => second.page.evaluate(() => !document.getElementById('busy').hidden), 10000, 'the notice');
  await second.page.waitForTimeout(1500);
  assert.equal(await second.page.evaluate(() => window.zintaraFirstFrameAt), undefined, 'the game did not start');
  assert.deepEqual(await first.record(), before);
});

test('a social profile chosen in the page is what the game plays with', async () => {
  await first.page.click('#menu-button');
  const chooser = first.page.waitForEvent('filechooser');
  await first.page.click('#import-button');
  await (await chooser).setFiles([
    { name: 'profile.json', mimeType: 'application/json', buffer: Buffer.from(JSON.stringify(profile)) },
    { name: 'ada.png', mimeType: 'image/png', buffer: photo },
  ]);
  const shown = await until(async () => {
    const d = await dialog(first.page);
    return d.shown ? d : null;
  }, 5000, 'the import to finish');
  assert.equal(shown.text, 'Playing as Robin Vale with 1 friend. 1 photo kept.');
  await first.page.click('#dialog-ok');
  const files = await first.page.evaluate(() => ({
    profile: Module.FS.readFile('/data/social/profile.json', { encoding: 'utf8' }),
    photo: Module.FS.readFile('/data/social/photos/ada.png').length,
  }));
  assert.deepEqual(JSON.parse(files.profile), profile);
  assert.equal(files.photo, photo.length);
});

test('a file that is not a profile is refused with the reason', async () => {
  await first.page.click('#menu-button');
  const chooser = first.page.waitForEvent('filechooser');
  await first.page.click('#import-button');
  await (await chooser).setFiles([{ name: 'profile.json', mimeType: 'application/json', buffer: Buffer.from('[1, 2') }]);
  const shown = await until(async () => {
    const d = await dialog(first.page);
    return d.shown ? d : null;
  }, 5000, 'the refusal');
  assert.match(shown.text, /^profile\.json is not a usable profile: ./);
  await first.page.click('#dialog-ok');
  // The good profile stays.
  const kept = await first.page.evaluate(() => Module.FS.readFile('/data/social/profile.json', { encoding: 'utf8' }));
  assert.deepEqual(JSON.parse(kept), profile);
});

test('a link opens in a new tab', async () => {
  await first.tap(logo);
  await first.page.waitForTimeout(1600);
  const asked = [];
  context.on('request', (r) => asked.push(r.url()));
  const opened = context.waitForEvent('page', { timeout: 15000 });
  await first.tapUntil(storeCard, (l) => l.startsWith('Open link: '));
  const tab = await opened;
  const line = first.lines.find((l) => l.startsWith('Open link: '));
  // (This machine has no network: the tab shows an error page after asking.)
  await until(() => asked.includes(line.slice('Open link: '.length)), 5000, 'the new tab to ask for the link');
  // Nothing of the new tab reaches back to the game's page.
  assert.equal(await tab.evaluate(() => window.opener), null);
  await tab.close();
});

test('the waiting tab starts with the same record once the first one closes', async () => {
  const kept = await first.record();
  await first.settled();
  first.assertNoErrors();
  await first.page.close();
  await second.waitForStart(20000);
  assert.deepEqual(await second.record(), kept);
  const profileThere = await second.page.evaluate(() => Module.FS.analyzePath('/data/social/profile.json').exists);
  assert.ok(profileThere, 'the imported profile was kept as well');
  second.assertNoErrors();
});
