// The page's server (scripts/serve-web, the tests, the bench), on 127.0.0.1
// only. It serves the build's brotli or gzip copy (FILE.br, FILE.gz) when the
// browser takes that encoding, and lets browsers keep files:
//   - a name with a content hash (zintara.3f2a9c01d4.wasm) never changes:
//     "Cache-Control: public, max-age=31536000, immutable";
//   - any other (index.html, sw.js, manifest.webmanifest) is checked each
//     time: "Cache-Control: no-cache" with an ETag and Last-Modified, and an
//     unchanged file answers 304 with no body.
//
//   const server = await serve('build-web/web');   // a free port
//   server.url                                    // http://127.0.0.1:PORT/
//   server.requests                               // [{ path, status, encoding, bytes }]
//   await server.close();
import { createServer } from 'node:http';
import { readFile, stat } from 'node:fs/promises';
import { extname, join, normalize, resolve, sep } from 'node:path';

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.json': 'application/json',
  '.webmanifest': 'application/manifest+json',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.png': 'image/png',
  '.svg': 'image/svg+xml',
  '.ico': 'image/x-icon',
};

// The build's copies, best first.
const encodings = [['br', '.br'], ['gzip', '.gz']];
export const hashedName = /\.[0-9a-f]{10}\.[a-z0-9]+$/;

// "gzip, deflate, br;q=0.5" -> Map { gzip => 1, deflate => 1, br => 0.5 }
export function acceptedEncodings(header) {
  const accepted = new Map();
  for (const part of (header || '').split(',')) {
    const [rawName, ...params] = part.toLowerCase().split(';');
    const name = rawName.trim();
    if (!name) continue;
    let q = 1;
    for (const p of params) {
      const [k, v] = p.trim().split('=');
      if (k === 'q') q = Number(v);
    }
    accepted.set(name, Number.isFinite(q) ? q : 0);
  }
  return accepted;
}

function takes(accepted, name) {
  if (accepted.has(name)) return accepted.get(name) > 0;
  return accepted.has('*') && accepted.get('*') > 0;
}

async function fileInfo(path) {
  try {
    const s = await stat(path);
    return s.isFile() ? s : null;
  } catch {
    return null;
  }
}

// If-None-Match names this tag (or any, "*"); weak tags compare by their value.
function matchesTag(header, tag) {
  const bare = (t) => t.trim().replace(/^W\//, '');
  return header.split(',').some((t) => t.trim() === '*' || bare(t) === bare(tag));
}

export async function serve(dir, port = 0) {
  const root = resolve(dir);
  const requests = [];
  const server = createServer(async (req, res) => {
    const log = { path: req.url, status: 0, encoding: 'identity', bytes: 0 };
    requests.push(log);
    const answer = (status, headers, body) => {
      log.status = status;
      log.bytes = body && req.method !== 'HEAD' ? body.length : 0;
      res.writeHead(status, headers);
      res.end(req.method === 'HEAD' ? undefined : body);
    };
    try {
      if (req.method !== 'GET' && req.method !== 'HEAD') {
        answer(405, { Allow: 'GET, HEAD', 'Content-Type': 'text/plain' }, 'method not allowed');
        return;
      }
      const path = decodeURIComponent(new URL(req.url, 'http://x').pathname);
      let file = normalize(join(root, path));
      if (file !== root && !file.startsWith(root + sep)) throw Object.assign(new Error('outside'), { code: 'ENOENT' });
      let info = await fileInfo(file);
      if (!info && (file === root || path.endsWith('/'))) {
        file = join(file, 'index.html');
        info = await fileInfo(file);
      }
      if (!info) throw Object.assign(new Error('missing'), { code: 'ENOENT' });

      const type = types[extname(file)] || 'application/octet-stream';
      const accepted = acceptedEncodings(req.headers['accept-encoding']);
      let encoding = null, sent = file, sentInfo = info, alternatives = false;
      for (const [name, suffix] of encodings) {
        const copy = await fileInfo(file + suffix);
        if (!copy) continue;
        alternatives = true;
        if (!encoding && takes(accepted, name)) {
          encoding = name;
          sent = file + suffix;
          sentInfo = copy;
        }
      }
      // One tag per file and encoding, from its size and time.
      const tag = `"${info.size.toString(16)}-${Math.floor(info.mtimeMs).toString(16)}${encoding ? '-' + encoding : ''}"`;
      const headers = {
        ETag: tag,
        'Last-Modified': info.mtime.toUTCString(),
        'Cache-Control': hashedName.test(file) ? 'public, max-age=31536000, immutable' : 'no-cache',
        'X-Content-Type-Options': 'nosniff',
      };
      if (alternatives) headers.Vary = 'Accept-Encoding';

      const ifNoneMatch = req.headers['if-none-match'];
      const ifModifiedSince = Date.parse(req.headers['if-modified-since'] || '');
      const unchanged = ifNoneMatch ? matchesTag(ifNoneMatch, tag)
        : Number.isFinite(ifModifiedSince) && Math.floor(info.mtimeMs / 1000) * 1000 <= ifModifiedSince;
      if (unchanged) {
        answer(304, headers);
        return;
      }
      const body = await readFile(sent);
      headers['Content-Type'] = type;
      headers['Content-Length'] = sentInfo.size;
      if (encoding) headers['Content-Encoding'] = log.encoding = encoding;
      answer(200, headers, body);
    } catch (err) {
      const missing = err.code === 'ENOENT' || err.code === 'ENOTDIR' || err.code === 'EISDIR';
      answer(missing ? 404 : 500, { 'Content-Type': 'text/plain' }, missing ? 'not found' : 'error');
    }
  });
  await new Promise((ok, fail) => {
    server.once('error', fail);
    server.listen(port, '127.0.0.1', ok);
  });
  const { port: actual } = server.address();
  return {
    url: `http://127.0.0.1:${actual}/`,
    port: actual,
    requests,
    close: () => new Promise((ok) => { server.closeAllConnections(); server.close(() => ok()); }),
  };
}

// node tests/web/support/server.mjs DIR [PORT]
if (import.meta.url === `file://${process.argv[1]}`) {
  const dir = process.argv[2] || 'build-web/web';
  const server = await serve(dir, Number(process.argv[3] || 8080));
  console.log(`Serving ${dir} at ${server.url} (Ctrl+C stops)`);
}
