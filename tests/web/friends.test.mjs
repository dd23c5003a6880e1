// The web build against a real friends service: the page's own fetch()
// joins the player and reads the ranking, through the service's CORS answers.
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { existsSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, test } from 'node:test';

import { launch } from './support/browser.mjs';
import { Game, nativeBuild, until, webDir } from './support/game.mjs';
import { serve } from './support/server.mjs';

const program = join(nativeBuild, 'zintara-friends');
let server, browser, game, service, serviceUrl, dir;

// The service on a free port, allowing the test page's origin only.
function startService(origin) {
  return new Promise((resolve, reject) => {
    service = spawn(program, ['--port', '0', '--db', `sqlite:${join(dir, 'friends.db')}`, '--allow-origin', origin],
      { stdio: ['ignore', 'pipe', 'inherit'] });
    service.on('error', reject);
    service.stdout.on('data', (chunk) => {
      const m = /listening on (http:\/\/127\.0\.0\.1:\d+)/.exec(chunk.toString());
      if (m) resolve(m[1]);
    });
  });
}

before(async () => {
  dir = mkdtempSync(join(tmpdir(), 'zintara-web-friends-'));
  server = await serve(webDir);
  if (!existsSync(program)) return;
  serviceUrl = await startService(new URL(server.url).origin);
  browser = await launch();
  const context = await browser.newContext({ viewport: { width: 1136, height: 640 }, deviceScaleFactor: 1 });
  await context.grantPermissions(['clipboard-read', 'clipboard-write'], { origin: new URL(server.url).origin });
  game = new Game(await context.newPage());
});

after(async () => {
  await browser?.close();
  await server?.close();
  service?.kill('SIGKILL');
  rmSync(dir, { recursive: true, force: true });
});

test('the ranking joins the service and lists the player', { skip: !existsSync(program) && 'no zintara-friends' },
  async () => {
    await game.open(server.url, `seed=1&verbose&friends=${encodeURIComponent(serviceUrl)}`);
    await game.closeNotice();
    await game.tapUntil([312, 576], 'MainMenu: stats pressed.');
    await game.tapUntil([949, 64], 'StatsMenu.cpp: rankFriendsPressed');
    const joined = await until(() => game.lines.find((l) => l.startsWith('Friends service: joined as player 1, code ')),
      15000, 'the player to join');
    await game.waitForLine('Friends ranking: high scores 22 (1 friends)', 15000);
    // The code the service gave is the one the page keeps in its record.
    const code = joined.slice(-9);
    const record = await game.page.evaluate(() => JSON.parse(Module.ccall('zintara_record_json', 'string', [], [])));
    assert.equal(record.friendsCode, code);
    game.assertNoErrors();
  });

// Another player, straight through the service's API, who has added `code` already.
async function friendWhoAdded(code) {
  const joined = await fetch(`${serviceUrl}/v1/players`, { method: 'POST', body: JSON.stringify({ name: 'Bo Reed' }) });
  assert.equal(joined.status, 201);
  const bo = await joined.json();
  const asked = await fetch(`${serviceUrl}/v1/friends`, {
    method: 'POST', headers: { Authorization: `Bearer ${bo.token}` }, body: JSON.stringify({ code }),
  });
  assert.equal(asked.status, 201);
  return bo;
}

test('the code is copied, and a pasted code makes a friend who shows in the ranking',
  { skip: !existsSync(program) && 'no zintara-friends' }, async () => {
    const record = await game.page.evaluate(() => JSON.parse(Module.ccall('zintara_record_json', 'string', [], [])));
    await game.tapUntil([885, 64], `Friends ranking: code ${record.friendsCode} copied`);
    assert.equal(await game.page.evaluate(() => navigator.clipboard.readText()), record.friendsCode);
    // The log keeps a message on one line: its line breaks are written as \x0a.
    await game.waitForLine(`Message box "Your friend code": Your code ${record.friendsCode} is copied.\\x0a` +
      'Send it to a friend: once you have added each other,\\x0ayou see each other\'s awards here.');
    await game.page.click('#dialog-ok');

    const bo = await friendWhoAdded(record.friendsCode);
    // The page cannot read the clipboard at once: the player pastes into the browser's prompt.
    const paste = (dialog) => dialog.accept(`my code is ${bo.code.toLowerCase()}`);
    game.page.on('dialog', paste);
    await game.tapUntil([504, 64], 'Friends ranking: add a friend pressed');
    game.page.off('dialog', paste);
    await game.waitForLine('Message box "Add a friend": You are friends now.', 15000);
    await game.waitForLine('Friends ranking: high scores 22 (2 friends)', 15000);
    game.assertNoErrors();
  });
