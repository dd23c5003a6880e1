// The page as an installable game: its manifest and the generator's icons,
// and the offline copy, which plays a reload with the server gone.
import assert from 'node:assert/strict';
import { cpSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, test } from 'node:test';

import { launch } from './support/browser.mjs';
import { Game, isRed, isWhite, notice, until, webDir } from './support/game.mjs';
import { serve } from './support/server.mjs';

let server, browser, context, game, newer;

before(async () => {
  server = await serve(webDir);
  browser = await launch();
  context = await browser.newContext({ viewport: { width: 1136, height: 640 } });
  // Turning the screen is for phones; here it says what it was asked.
  await context.addInitScript(() => {
    window.zintaraLocked = [];
    if (screen.orientation) screen.orientation.lock = async (o) => { window.zintaraLocked.push(o); };
  });
  game = new Game(await context.newPage());
  await game.open(server.url);
});

after(async () => {
  await browser?.close();
  await server?.close();
  if (newer) rmSync(newer, { recursive: true, force: true });
});

test('the manifest makes the page an installable landscape game with its icons', async () => {
  const found = await game.page.evaluate(async () => {
    const href = (sel) => document.querySelector(sel)?.href;
    const size = async (url) => {
      const res = await fetch(url);
      const image = await createImageBitmap(await res.blob());
      return { type: res.headers.get('content-type'), size: `${image.width}x${image.height}` };
    };
    const manifestUrl = href('link[rel=manifest]');
    const manifest = await (await fetch(manifestUrl)).json();
    const icons = [];
    for (const icon of manifest.icons)
      icons.push({ ...icon, got: await size(new URL(icon.src, manifestUrl).href) });
    return {
      manifest, icons,
      apple: await size(href('link[rel=apple-touch-icon]')),
      favicon: await size(href('link[rel=icon]')),
    };
  });
  const m = found.manifest;
  assert.equal(m.name, 'Zintara');
  assert.equal(m.short_name, 'Zintara');
  assert.equal(m.start_url, './');
  assert.ok(['fullscreen', 'standalone'].includes(m.display));
  assert.equal(m.orientation, 'landscape');
  assert.match(m.theme_color, /^#[0-9a-f]{6}$/);
  assert.match(m.background_color, /^#[0-9a-f]{6}$/);
  const wanted = [['192x192', 'any'], ['512x512', 'any'], ['512x512', 'maskable']];
  for (const [sizes, purpose] of wanted) {
    const icon = found.icons.find((i) => i.sizes === sizes && i.purpose === purpose);
    assert.ok(icon, `a ${purpose} icon of ${sizes}`);
    assert.deepEqual(icon.got, { type: 'image/png', size: sizes });
  }
  assert.deepEqual(found.apple, { type: 'image/png', size: '180x180' });
  assert.deepEqual(found.favicon, { type: 'image/png', size: '32x32' });
});

test('the full-screen button over the main menu fills the screen, turned sideways, and leaves it', async () => {
  await until(() => game.page.isVisible('#fullscreen-button'), 10000, 'the button');
  await game.page.click('#fullscreen-button');
  await until(() => game.page.evaluate(() => document.fullscreenElement === document.documentElement), 5000,
    'full screen');
  assert.deepEqual(await game.page.evaluate(() => window.zintaraLocked), ['landscape']);
  await until(async () => (await game.page.getAttribute('#fullscreen-button', 'title')) === 'Leave full screen',
    2000, 'the button to say so');
  await game.page.click('#fullscreen-button');
  await until(() => game.page.evaluate(() => document.fullscreenElement === null), 5000, 'the window again');
});

test('after a first visit a reload plays with the server gone, with the record', async () => {
  // The offline copy is made once the game has started.
  await until(() => game.page.evaluate(async () => {
    const registration = await navigator.serviceWorker.getRegistration();
    return !!(registration && registration.active && navigator.serviceWorker.controller);
  }), 20000, 'the offline copy');
  await until(async () => {
    const [ok, win] = await game.pixels([notice.okPlate, notice.window]);
    return isRed(ok) && isWhite(win);
  }, 20000, 'the notice');
  await game.tapUntil(notice.ok, 'MainMenu: notice OK pressed.');
  await game.page.waitForTimeout(500);
  await game.settled();
  const kept = await game.record();

  await server.close();
  await game.page.reload();
  await game.waitForStart();
  assert.deepEqual(await game.record(), kept);
  await game.tapUntil([568, 320], 'MainMenu: play pressed.');
  assert.deepEqual(game.errors.filter((e) => !e.startsWith('request failed')), []);
});

test('a new version is fetched in the background, announced, and taken at the next start', async () => {
  // The same build with another page: what an update looks like to the browser.
  newer = mkdtempSync(join(tmpdir(), 'zintara-newer-'));
  cpSync(webDir, newer, { recursive: true });
  for (const name of ['index.html', 'sw.js']) {
    for (const copy of ['.br', '.gz']) rmSync(join(newer, name + copy), { force: true });
  }
  const html = readFileSync(join(newer, 'index.html'), 'utf8');
  writeFileSync(join(newer, 'index.html'), html.replace('<title>', '<meta name="zintara-version" content="newer">\n  <title>'));
  const worker = readFileSync(join(newer, 'sw.js'), 'utf8');
  writeFileSync(join(newer, 'sw.js'), worker.replace(/"version":"([0-9a-f]+)"/, '"version":"$1b"'));
  const port = server.port;
  server = await serve(newer, port);

  const marked = () => game.page.evaluate(() => !!document.querySelector('meta[name=zintara-version]'));
  await game.page.reload();
  await game.waitForStart();
  assert.equal(await marked(), false, 'this start plays the version it has');
  await until(() => game.page.isVisible('#update'), 20000, 'the news of the new version');
  assert.match(await game.page.textContent('#update'), /new version is ready/);

  await game.page.reload();
  await until(async () => {
    try {
      return await marked();
    } catch {
      return false; // between the two loads
    }
  }, 20000, 'the new version');
  await game.waitForStart();
  const caches = await game.page.evaluate(() => window.caches.keys());
  assert.equal(caches.length, 1, 'the old copy is gone');
  assert.match(caches[0], /^zintara-[0-9a-f]+b$/);
});
