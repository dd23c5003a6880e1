// Headless Chromium from the system (/usr/bin/chromium) driven by
// playwright-core; no browser is ever downloaded. The switches keep it off
// the network (this machine has none) and give it software WebGL.
import { accessSync, constants } from 'node:fs';
import { delimiter, join } from 'node:path';
import { chromium } from 'playwright-core';

// $CHROMIUM, else the first chromium on PATH.
function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const dir of (process.env.PATH || '').split(delimiter)) {
    for (const name of ['chromium', 'chromium-browser']) {
      try {
        accessSync(join(dir, name), constants.X_OK);
        return join(dir, name);
      } catch { /* not here */ }
    }
  }
  return '/usr/bin/chromium';
}
export const chromiumPath = findChromium();

export function launch() {
  return chromium.launch({
    executablePath: chromiumPath,
    headless: true,
    // As root Chromium runs only without its sandbox; Playwright then adds
    // --no-sandbox itself.
    chromiumSandbox: typeof process.getuid === 'function' && process.getuid() !== 0,
    args: [
      '--disable-background-networking',
      '--disable-component-update',
      '--disable-default-apps',
      '--disable-sync',
      '--disable-domain-reliability',
      '--disable-client-side-phishing-detection',
      '--no-first-run',
      '--no-default-browser-check',
      '--metrics-recording-only',
      '--use-angle=swiftshader',
      '--enable-unsafe-swiftshader',
      '--disable-quic',
    ],
  });
}
