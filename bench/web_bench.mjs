// The web build's figures: file sizes, time from navigation to the first
// frame drawn (page served from 127.0.0.1), and frames per second of the
// main menu in headless Chromium. Not run by the tests.
//
//   scripts/build-web && node bench/web_bench.mjs [RUNS]
import { statSync } from 'node:fs';
import { join } from 'node:path';

import { launch } from '../tests/web/support/browser.mjs';
import { serve } from '../tests/web/support/server.mjs';

const dir = process.env.ZINTARA_WEB_DIR || 'build-web/web';
const runs = Number(process.argv[2] || 5);
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const kib = (file) => (statSync(join(dir, file)).size / 1024).toFixed(0);

const server = await serve(dir);
const browser = await launch();
const firstFrame = [];
const fps = [];
for (let i = 0; i < runs; i++) {
  // A fresh context: nothing cached, a new player's record.
  const context = await browser.newContext({ viewport: { width: 1136, height: 640 } });
  const page = await context.newPage();
  await page.goto(server.url);
  await page.waitForFunction(() => window.zintaraFirstFrameAt !== undefined, null, { timeout: 30000 });
  firstFrame.push(await page.evaluate(() => window.zintaraFirstFrameAt));
  // The wall and the notice have come in by 6 s; then count 5 s of frames.
  await page.waitForTimeout(6000);
  const counted = await page.evaluate(async () => {
    const f0 = Module._zintara_frames(), t0 = performance.now();
    await new Promise((ok) => setTimeout(ok, 5000));
    return (Module._zintara_frames() - f0) / ((performance.now() - t0) / 1000);
  });
  fps.push(counted);
  await context.close();
}
await browser.close();
await server.close();

console.log(`zintara.wasm ${kib('zintara.wasm')} KiB, zintara.data ${kib('zintara.data')} KiB, ` +
  `zintara.js ${kib('zintara.js')} KiB, page ${(+kib('index.html') + +kib('page.js') + +kib('page.css'))} KiB`);
console.log(`first frame after navigation: median ${median(firstFrame).toFixed(0)} ms ` +
  `(${firstFrame.map((t) => t.toFixed(0)).join(', ')})`);
console.log(`main menu: median ${median(fps).toFixed(1)} frames/s (${fps.map((f) => f.toFixed(1)).join(', ')})`);
