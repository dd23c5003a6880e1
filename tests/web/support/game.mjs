// Playing the web build in a page, as a player does: taps at design
// coordinates (origin bottom left, as in the desktop scripts), what the page
// logs, the frames it draws, its record.
//
//   const game = await openGame(context, server.url);
//   await game.tapUntil([568, 143], 'MainMenu: play pressed.');
//   const [[r, g, b]] = await game.pixels([[568, 497]]);
import assert from 'node:assert/strict';

export const webDir = process.env.ZINTARA_WEB_DIR || 'build-web/web';
export const nativeBuild = process.env.ZINTARA_NATIVE_BUILD || 'build';

const sleep = (ms) => new Promise((ok) => setTimeout(ok, ms));

// Polls fn until it answers something truthy; fails after `ms`.
export async function until(fn, ms, what) {
  const end = Date.now() + ms;
  for (;;) {
    const v = await fn();
    if (v) return v;
    if (Date.now() > end) assert.fail(`gave up waiting for ${what} after ${ms} ms`);
    await sleep(100);
  }
}

export class Game {
  constructor(page) {
    this.page = page;
    this.lines = [];
    this.errors = [];
    page.on('console', (m) => {
      const text = m.text();
      this.lines.push(text);
      if (m.type() === 'error') this.errors.push(text);
    });
    page.on('pageerror', (e) => this.errors.push('page error: ' + e.message));
    page.on('requestfailed', (r) => this.errors.push('request failed: ' + r.url()));
  }

  async open(url, query = 'seed=1&verbose') {
    await this.page.goto(`${url}?${query}`);
    await this.waitForStart();
  }

  async waitForStart(ms = 20000) {
    await until(() => this.page.evaluate(() => window.zintaraFirstFrameAt !== undefined), ms, 'the first frame');
  }

  has(line) {
    return this.lines.includes(line);
  }

  count(line) {
    return this.lines.filter((l) => l === line).length;
  }

  async waitForLine(line, ms = 10000) {
    await until(() => this.has(line), ms, `the log line "${line}"`);
  }

  // Design units → CSS pixels of the page.
  async cssPoint([x, y]) {
    return this.page.evaluate(([dx, dy]) => {
      const v = Module.zintaraPage.view();
      const canvas = document.getElementById('canvas');
      const rect = canvas.getBoundingClientRect();
      const px = v.offsetX + dx * v.scale;
      const py = canvas.height - (v.offsetY + dy * v.scale);
      return [rect.left + (px * rect.width) / canvas.width, rect.top + (py * rect.height) / canvas.height];
    }, [x, y]);
  }

  // Design units → canvas pixels (rows top first).
  async canvasPoint([x, y]) {
    return this.page.evaluate(([dx, dy]) => {
      const v = Module.zintaraPage.view();
      const h = document.getElementById('canvas').height;
      return [Math.round(v.offsetX + dx * v.scale), Math.round(h - (v.offsetY + dy * v.scale))];
    }, [x, y]);
  }

  async tap(point) {
    const [x, y] = await this.cssPoint(point);
    await this.page.mouse.click(x, y);
  }

  async touch(point) {
    const [x, y] = await this.cssPoint(point);
    await this.page.touchscreen.tap(x, y);
  }

  // Taps every few tenths of a second until the line is logged: a button
  // takes taps only once its screen has come in.
  // `line` is the text of the line, or a test of it.
  async tapUntil(point, line, { ms = 15000, touch = false } = {}) {
    const matches = typeof line === 'function' ? line : (l) => l === line;
    const seen = () => this.lines.filter(matches).length;
    const before = seen();
    const end = Date.now() + ms;
    while (seen() === before) {
      if (Date.now() > end) assert.fail(`tapping (${point}) never logged "${line}"`);
      await (touch ? this.touch(point) : this.tap(point));
      await sleep(400);
    }
  }

  // The colours of the next frame at these design points.
  async pixels(points) {
    const at = [];
    for (const p of points) at.push(await this.canvasPoint(p));
    return this.page.evaluate(async (pts) => {
      const f = await Module.zintaraPage.captureFrame();
      return pts.map(([x, y]) => {
        const i = (y * f.width + x) * 4;
        return [f.rgba[i], f.rgba[i + 1], f.rgba[i + 2]];
      });
    }, at);
  }

  // The next frame against a PNG of the same size, both averaged over
  // blocks of `block` x `block` pixels (renderers sample text and edges a
  // little differently): the share of blocks whose colour is found (within
  // `tolerance` a channel) nowhere at or next to the same block of the PNG,
  // outside the masked rectangles [x, y, w, h] (canvas pixels, top left).
  async differenceFrom(pngBase64, { tolerance = 24, block = 4, masks = [] } = {}) {
    return this.page.evaluate(async ({ png, tolerance, block, masks }) => {
      const bytes = Uint8Array.from(atob(png), (c) => c.charCodeAt(0));
      const image = await createImageBitmap(new Blob([bytes], { type: 'image/png' }));
      const f = await Module.zintaraPage.captureFrame();
      if (image.width !== f.width || image.height !== f.height)
        return { error: `sizes differ: ${image.width}x${image.height} and ${f.width}x${f.height}` };
      const c = new OffscreenCanvas(image.width, image.height).getContext('2d');
      c.drawImage(image, 0, 0);
      const ref = c.getImageData(0, 0, image.width, image.height).data;
      const bw = Math.floor(f.width / block), bh = Math.floor(f.height / block);
      const average = (px) => {
        const out = new Float32Array(bw * bh * 3);
        for (let y = 0; y < bh * block; y++)
          for (let x = 0; x < bw * block; x++) {
            const i = (y * f.width + x) * 4, o = (Math.floor(y / block) * bw + Math.floor(x / block)) * 3;
            out[o] += px[i]; out[o + 1] += px[i + 1]; out[o + 2] += px[i + 2];
          }
        for (let k = 0; k < out.length; k++) out[k] /= block * block;
        return out;
      };
      const a = average(f.rgba), b = average(ref);
      let differing = 0, counted = 0;
      for (let y = 0; y < bh; y++) {
        for (let x = 0; x < bw; x++) {
          const px = x * block, py = y * block;
          if (masks.some(([mx, my, mw, mh]) => px + block > mx && px < mx + mw && py + block > my && py < my + mh)) continue;
          counted++;
          const o = (y * bw + x) * 3;
          let near = false;
          for (let dy = -1; dy <= 1 && !near; dy++)
            for (let dx = -1; dx <= 1 && !near; dx++) {
              const rx = x + dx, ry = y + dy;
              if (rx < 0 || ry < 0 || rx >= bw || ry >= bh) continue;
              const r = (ry * bw + rx) * 3;
              near = Math.abs(b[r] - a[o]) <= tolerance && Math.abs(b[r + 1] - a[o + 1]) <= tolerance &&
                Math.abs(b[r + 2] - a[o + 2]) <= tolerance;
            }
          if (!near) differing++;
        }
      }
      return { share: differing / counted };
    }, { png: pngBase64, tolerance, block, masks });
  }

  record() {
    return this.page.evaluate(() => Module.zintaraPage.record());
  }

  // Everything written so far is kept in the browser's storage.
  settled() {
    return this.page.evaluate(async () => {
      Module.zintaraRecord.flush();
      await Module.zintaraRecord.settled();
      return Module.zintaraRecord.stats();
    });
  }

  audio() {
    return this.page.evaluate(() => Module.zintaraAudio.state());
  }

  inBackground() {
    return this.page.evaluate(() => Module._zintara_in_background() === 1);
  }

  // As the browser does when the tab is hidden or shown again.
  setVisibility(state) {
    return this.page.evaluate((s) => {
      Object.defineProperty(document, 'visibilityState', { value: s, configurable: true });
      Object.defineProperty(document, 'hidden', { value: s === 'hidden', configurable: true });
      document.dispatchEvent(new Event('visibilitychange'));
    }, state);
  }

  // Closes the first-run notice once it is drawn: a tap before then lands
  // on the wall's block under its OK (the settings gear).
  async closeNotice() {
    await until(async () => {
      const [ok, win] = await this.pixels([notice.okPlate, notice.window]);
      return isRed(ok) && isWhite(win);
    }, 20000, 'the notice');
    await this.tapUntil(notice.ok, 'MainMenu: notice OK pressed.');
  }

  assertNoErrors() {
    assert.deepEqual(this.errors, [], 'the page logged errors');
  }
}

// The main menu's first-run notice: its white window, red caption and OK.
export const notice = {
  ok: [568, 143],
  okPlate: [480, 143], // red beside the white "OK"
  window: [230, 520], // white, away from the text
};
export const mainMenu = { play: [568, 320] };
export const levelMenu = { level1: [248, 384] };
export const levelFrame = { triangle: [568, 625], belowPanel: [568, 40] };

export const isRed = ([r, g, b]) => r > 200 && g < 80 && b < 80;
export const isWhite = ([r, g, b]) => r > 235 && g > 235 && b > 235;
