// The web build's figures: file sizes as built and as sent, bytes over the
// wire on a first and a return visit, time from navigation to the first
// frame drawn and to the first tap answered (on 127.0.0.1 as it is and on a
// link held to 10 Mbit/s with 40 ms each way), and frames per second of the
// main menu in headless Chromium. Not run by the tests.
//
//   scripts/build-web && node bench/web_bench.mjs [RUNS]
import { readdirSync, statSync } from 'node:fs';
import { join } from 'node:path';

import { launch } from '../tests/web/support/browser.mjs';
import { notice } from '../tests/web/support/game.mjs';
import { serve } from '../tests/web/support/server.mjs';

const dir = process.env.ZINTARA_WEB_DIR || 'build-web/web';
const runs = Number(process.argv[2] || 5);
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const kib = (bytes) => `${(bytes / 1024).toFixed(0)} KiB`;
const links = {
  unthrottled: null,
  '10 Mbit/s, 40 ms': { offline: false, latency: 40, downloadThroughput: 10e6 / 8, uploadThroughput: 10e6 / 8 },
};

const built = readdirSync(dir);
const size = (pattern, suffix = '') => {
  const name = built.find((f) => pattern.test(f));
  return name && built.includes(name + suffix) ? statSync(join(dir, name + suffix)).size : null;
};
for (const [what, pattern] of [['zintara.wasm', /^zintara\.\w+\.wasm$/], ['zintara.data', /^zintara\.\w+\.data$/],
  ['zintara.js', /^zintara\.\w+\.js$/], ['page.js', /^page\.\w+\.js$/], ['page.css', /^page\.\w+\.css$/],
  ['index.html', /^index\.html$/]])
  console.log(`${what}: ${kib(size(pattern))}, brotli ${kib(size(pattern, '.br'))}, gzip ${kib(size(pattern, '.gz'))}`);

const server = await serve(dir);
const browser = await launch();

// The design point of the notice's OK in page pixels (1136 x 640, no bars).
const ok = [notice.ok[0], 640 - notice.ok[1]];

async function visit(page, link) {
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('Network.enable');
  if (link) await cdp.send('Network.emulateNetworkConditions', link);
  const from = server.requests.length;
  let answeredAt = null;
  const start = Date.now();
  page.on('console', (m) => {
    if (answeredAt === null && m.text() === 'MainMenu: notice OK pressed.') answeredAt = Date.now() - start;
  });
  await page.goto(server.url);
  await page.waitForFunction(() => window.zintaraFirstFrameAt !== undefined, null, { timeout: 60000, polling: 20 });
  const firstFrame = await page.evaluate(() => window.zintaraFirstFrameAt);
  return {
    firstFrame,
    // A player taps OK as soon as anything shows; the first tap the game answers counts.
    async firstTap() {
      while (answeredAt === null && Date.now() - start < 60000) {
        await page.mouse.click(ok[0], ok[1]);
        await page.waitForTimeout(50);
      }
      return answeredAt;
    },
    bytes: () => server.requests.slice(from).reduce((n, r) => n + r.bytes, 0),
    requests: () => server.requests.slice(from).filter((r) => r.status !== 304).length,
    revalidated: () => server.requests.slice(from).filter((r) => r.status === 304).length,
  };
}

for (const [name, link] of Object.entries(links)) {
  const first = { frame: [], tap: [], bytes: [] };
  const back = { frame: [], bytes: [], requests: [], revalidated: [] };
  for (let i = 0; i < runs; i++) {
    // A fresh context: nothing cached, a new player's record.
    const context = await browser.newContext({ viewport: { width: 1136, height: 640 } });
    let page = await context.newPage();
    const v = await visit(page, link);
    first.frame.push(v.firstFrame);
    first.tap.push(await v.firstTap());
    // Wait for the offline copy before leaving, as a player's first visit would.
    await page.evaluate(() => navigator.serviceWorker.ready);
    await page.waitForTimeout(500);
    first.bytes.push(v.bytes());
    await page.close();
    page = await context.newPage();
    const r = await visit(page, link);
    // Long enough for the browser's own check for a newer sw.js.
    await page.waitForTimeout(3000);
    back.frame.push(r.firstFrame);
    back.bytes.push(r.bytes());
    back.requests.push(r.requests());
    back.revalidated.push(r.revalidated());
    await context.close();
  }
  console.log(`${name}: first visit ${kib(median(first.bytes))} over the wire, first frame ` +
    `${median(first.frame).toFixed(0)} ms (${first.frame.map((t) => t.toFixed(0)).join(', ')}), first tap answered ` +
    `${median(first.tap)} ms (${first.tap.join(', ')})`);
  console.log(`${name}: return visit ${median(back.bytes)} bytes in ${median(back.requests)} requests ` +
    `(${median(back.revalidated)} answered 304), first frame ${median(back.frame).toFixed(0)} ms ` +
    `(${back.frame.map((t) => t.toFixed(0)).join(', ')})`);
}

// Frames per second of the main menu.
const fps = [];
for (let i = 0; i < runs; i++) {
  const context = await browser.newContext({ viewport: { width: 1136, height: 640 } });
  const page = await context.newPage();
  await page.goto(server.url);
  await page.waitForFunction(() => window.zintaraFirstFrameAt !== undefined, null, { timeout: 30000 });
  // The wall and the notice have come in by 6 s; then count 5 s of frames.
  await page.waitForTimeout(6000);
  fps.push(await page.evaluate(async () => {
    const f0 = Module._zintara_frames(), t0 = performance.now();
    await new Promise((ok) => setTimeout(ok, 5000));
    return (Module._zintara_frames() - f0) / ((performance.now() - t0) / 1000);
  }));
  await context.close();
}
console.log(`main menu: median ${median(fps).toFixed(1)} frames/s (${fps.map((f) => f.toFixed(1)).join(', ')})`);
await browser.close();
await server.close();
