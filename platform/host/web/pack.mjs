// Lays out the page for serving, from emscripten's output, the page's
// sources and the generated icons:
//
//   node pack.mjs --game DIR --page DIR --icons DIR --out DIR
//
// Every file the page loads gets its content's hash in its name
// (zintara.3f2a9c01d4.wasm), so a server may let browsers keep it for good
// and an update replaces them all at once. index.html, sw.js and
// manifest.webmanifest keep their names and name the hashed files; sw.js
// carries the list the offline copy keeps. Each file that shrinks gets a
// brotli (.br) and a gzip (.gz) copy beside it for the server to send.
// Files of an earlier build are removed.
import { createHash } from 'node:crypto';
import { mkdirSync, readdirSync, readFileSync, rmSync, statSync, writeFileSync } from 'node:fs';
import { basename, extname, join } from 'node:path';
import { brotliCompressSync, constants, gzipSync } from 'node:zlib';

const args = {};
for (let i = 2; i + 1 < process.argv.length; i += 2) args[process.argv[i].replace(/^--/, '')] = process.argv[i + 1];
for (const need of ['game', 'page', 'icons', 'out']) {
  if (!args[need]) {
    console.error(`pack.mjs: --${need} DIR is missing`);
    process.exit(2);
  }
}

const hashOf = (bytes) => createHash('sha256').update(bytes).digest('hex').slice(0, 10);
const hashedName = (name, bytes) => {
  const ext = extname(name);
  return `${basename(name, ext)}.${hashOf(bytes)}${ext}`;
};

// name as the page asks for it -> { url, bytes }
const output = new Map();
const hashed = {};
function addHashed(name, bytes) {
  const url = hashedName(name, bytes);
  output.set(url, bytes);
  hashed[name] = { url, bytes: bytes.length };
}

for (const name of ['zintara.js', 'zintara.wasm', 'zintara.data']) addHashed(name, readFileSync(join(args.game, name)));
for (const name of ['page.js', 'page.css']) addHashed(name, readFileSync(join(args.page, name)));
const icons = ['favicon.png', 'apple-touch-icon.png', 'icon-192.png', 'icon-512.png', 'icon-maskable-512.png'];
for (const name of icons) addHashed(name, readFileSync(join(args.icons, name)));

const manifest = JSON.parse(readFileSync(join(args.page, 'manifest.webmanifest'), 'utf8'));
for (const icon of manifest.icons) {
  if (!hashed[icon.src]) throw new Error(`manifest.webmanifest names an icon the build has not: ${icon.src}`);
  icon.src = hashed[icon.src].url;
}
output.set('manifest.webmanifest', Buffer.from(JSON.stringify(manifest, null, 2) + '\n'));

// index.html: every name in an href or src becomes its hashed one, and the
// page learns the game's names and sizes.
let html = readFileSync(join(args.page, 'index.html'), 'utf8');
html = html.replace(/(href|src)="([^"]+)"/g, (all, attr, name) => (hashed[name] ? `${attr}="${hashed[name].url}"` : all));
const game = {};
for (const name of ['zintara.js', 'zintara.wasm', 'zintara.data']) game[name] = hashed[name];
const filesTag = `<script id="zintara-files" type="application/json">${JSON.stringify(game)}</script>\n  `;
if (!html.includes('<script src=')) throw new Error('index.html has no script to put the file list before');
html = html.replace('<script src=', filesTag + '<script src=');
output.set('index.html', Buffer.from(html));

// sw.js: this version and what it keeps.
const version = hashOf(Buffer.from([...output.keys()].sort().join('\n') + html));
const keep = ['./', 'manifest.webmanifest', ...Object.values(hashed).map((f) => f.url)];
const worker = `const build = ${JSON.stringify({ version, files: keep })};\n` +
  readFileSync(join(args.page, 'sw.js'), 'utf8');
output.set('sw.js', Buffer.from(worker));

// Pictures are compressed already.
const squeezable = new Set(['.html', '.js', '.css', '.wasm', '.data', '.webmanifest', '.json', '.svg']);
mkdirSync(args.out, { recursive: true });
const written = new Set();
for (const [name, bytes] of output) {
  const path = join(args.out, name);
  let same = false;
  try {
    same = statSync(path).size === bytes.length && readFileSync(path).equals(bytes);
  } catch { /* new */ }
  written.add(name);
  if (!same) writeFileSync(path, bytes);
  if (!squeezable.has(extname(name))) continue;
  for (const [suffix, squeeze] of [
    ['.br', (b) => brotliCompressSync(b, {
      params: { [constants.BROTLI_PARAM_QUALITY]: 11, [constants.BROTLI_PARAM_SIZE_HINT]: b.length },
    })],
    ['.gz', (b) => gzipSync(b, { level: 9 })],
  ]) {
    // A hashed name's copies are as good as the name: made once.
    let have = false;
    try {
      have = same && statSync(path + suffix).isFile();
    } catch { /* to make */ }
    if (have) {
      written.add(name + suffix);
      continue;
    }
    const small = squeeze(bytes);
    if (small.length < bytes.length * 0.95) {
      writeFileSync(path + suffix, small);
      written.add(name + suffix);
    }
  }
}
for (const name of readdirSync(args.out)) if (!written.has(name)) rmSync(join(args.out, name), { force: true });

const total = [...output.values()].reduce((n, b) => n + b.length, 0);
console.log(`pack: ${output.size} files (${(total / 1048576).toFixed(2)} MB) in ${args.out}, version ${version}`);
