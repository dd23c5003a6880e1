// The web build against a real friends service: the page's own fetch()
// joins the player and reads the ranking, through the service's CORS answers.
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { existsSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, test } from 'node:test';

import { launch } from './support/browser.mjs';
import { Game, nativeBuild, notice, until, webDir } from './support/game.mjs';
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
    await game.tapUntil(notice.ok, 'MainMenu: notice OK pressed.');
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
