// The page's server (scripts/serve-web) on the built page: the build's
// brotli and gzip copies by Accept-Encoding, hashed names kept for good,
// the rest revalidated with ETag and Last-Modified.
import assert from 'node:assert/strict';
import { readdirSync, readFileSync } from 'node:fs';
import { request } from 'node:http';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { brotliDecompressSync, gunzipSync } from 'node:zlib';

import { webDir } from './support/game.mjs';
import { acceptedEncodings, serve } from './support/server.mjs';

let server;
const built = readdirSync(webDir);
const named = (pattern) => {
  const name = built.find((f) => pattern.test(f));
  assert.ok(name, `the build has ${pattern}`);
  return name;
};
const wasm = named(/^zintara\.[0-9a-f]{10}\.wasm$/);
const data = named(/^zintara\.[0-9a-f]{10}\.data$/);
const icon = named(/^icon-192\.[0-9a-f]{10}\.png$/);

before(async () => {
  server = await serve(webDir);
});
after(() => server?.close());

// A raw request: no client decoding or caching in the way.
function get(path, headers = {}, method = 'GET') {
  return new Promise((ok, fail) => {
    const req = request(`${server.url}${path.replace(/^\//, '')}`, { method, headers }, (res) => {
      const parts = [];
      res.on('data', (b) => parts.push(b));
      res.on('end', () => ok({ status: res.statusCode, headers: res.headers, body: Buffer.concat(parts) }));
    });
    req.on('error', fail);
    req.end();
  });
}

const decode = { br: brotliDecompressSync, gzip: gunzipSync, undefined: (b) => b };

test('each file comes in the best encoding the browser takes, and decodes to the file', async () => {
  const cases = [
    [wasm, 'gzip, deflate, br', 'br'],
    [data, 'br;q=1.0, gzip;q=0.8', 'br'],
    [wasm, 'gzip, deflate', 'gzip'],
    [data, 'br;q=0, gzip', 'gzip'],
    [wasm, '*', 'br'],
    ['index.html', 'gzip', 'gzip'],
    [wasm, '', undefined],
    [wasm, 'identity', undefined],
    [icon, 'gzip, br', undefined], // a PNG is compressed already
  ];
  for (const [file, accept, encoding] of cases) {
    const res = await get(file, { 'Accept-Encoding': accept });
    assert.equal(res.status, 200, file);
    assert.equal(res.headers['content-encoding'], encoding, `${file} for "${accept}"`);
    assert.equal(Number(res.headers['content-length']), res.body.length);
    assert.ok(decode[encoding](res.body).equals(readFileSync(join(webDir, file))), `${file} decodes whole`);
    if (file !== icon) assert.equal(res.headers.vary, 'Accept-Encoding');
  }
  // The big files travel at well under their size.
  const br = await get(data, { 'Accept-Encoding': 'br' });
  assert.ok(br.body.length < 0.75 * readFileSync(join(webDir, data)).length);
});

test('hashed names are kept for good; the page, its list and its worker are checked each time', async () => {
  for (const file of [wasm, data, icon, named(/^page\.[0-9a-f]{10}\.js$/)])
    assert.equal((await get(file)).headers['cache-control'], 'public, max-age=31536000, immutable', file);
  for (const file of ['', 'index.html', 'sw.js', 'manifest.webmanifest'])
    assert.equal((await get(file)).headers['cache-control'], 'no-cache', file || '/');
  assert.equal((await get('sw.js')).headers['content-type'], 'text/javascript; charset=utf-8');
  assert.equal((await get('manifest.webmanifest')).headers['content-type'], 'application/manifest+json');
  assert.equal((await get(wasm)).headers['content-type'], 'application/wasm');
});

test('an unchanged file answers 304 with no body to either validator; a changed tag gets it whole', async () => {
  for (const accept of ['br', 'gzip', '']) {
    const first = await get('index.html', { 'Accept-Encoding': accept });
    const tag = first.headers.etag, since = first.headers['last-modified'];
    assert.ok(tag && since, 'validators sent');
    const byTag = await get('index.html', { 'Accept-Encoding': accept, 'If-None-Match': tag });
    assert.equal(byTag.status, 304);
    assert.equal(byTag.body.length, 0);
    assert.equal(byTag.headers.etag, tag);
    const byTime = await get('index.html', { 'Accept-Encoding': accept, 'If-Modified-Since': since });
    assert.equal(byTime.status, 304);
    const other = await get('index.html', { 'Accept-Encoding': accept, 'If-None-Match': '"other"' });
    assert.equal(other.status, 200);
    assert.ok(other.body.length > 0);
  }
  // Each encoding is its own representation.
  const br = (await get(wasm, { 'Accept-Encoding': 'br' })).headers.etag;
  const gz = (await get(wasm, { 'Accept-Encoding': 'gzip' })).headers.etag;
  assert.notEqual(br, gz);
  assert.equal((await get(wasm, { 'Accept-Encoding': 'gzip', 'If-None-Match': br })).status, 200);
});

test('nothing outside the page is served, and only GET and HEAD', async () => {
  for (const path of ['../CMakeCache.txt', '%2e%2e/CMakeCache.txt', 'missing.js', 'zintara'])
    assert.equal((await get(path)).status, 404, path);
  assert.equal((await get('index.html', {}, 'POST')).status, 405);
  const head = await get(wasm, { 'Accept-Encoding': 'br' }, 'HEAD');
  assert.equal(head.status, 200);
  assert.equal(head.body.length, 0);
  assert.ok(Number(head.headers['content-length']) > 0);
});

test('Accept-Encoding is read with its weights', () => {
  assert.deepEqual([...acceptedEncodings('gzip, br;q=0.5, *;q=0')], [['gzip', 1], ['br', 0.5], ['*', 0]]);
  assert.deepEqual([...acceptedEncodings('')], []);
  assert.deepEqual([...acceptedEncodings('BR ; q=bad')], [['br', 0]]);
});
