// Measures the web page: its size (every file a host serves) and the time
// from loading it to the first frame of the title, in Debian's headless
// Chromium, served from a loopback port. Prints Markdown table rows.
//
//   node bench/web/page.mjs [build-web/site] [runs]
//
// A measurement, not a test: it fails only when the page cannot be loaded.
import { readdir, readFile, stat } from 'node:fs/promises';
import { join, resolve } from 'node:path';
import { gzipSync } from 'node:zlib';
import { chromium } from '../../tests/web/node_modules/playwright-core/index.mjs';
import { serveSite } from '../../tests/web/support.mjs';

const site = resolve(process.argv[2] ?? 'build-web/site');
const runs = Number(process.argv[3] ?? 5);

let bytes = 0;
let gzipped = 0;
for (const name of await readdir(site)) {
  const file = join(site, name);
  if (!(await stat(file)).isFile()) continue;
  bytes += (await stat(file)).size;
  gzipped += gzipSync(await readFile(file), { level: 9 }).length;
}

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const firstFrames = [];
const finishedPictures = [];
const phoneFirstFrames = [];
// A phone as Chromium emulates one: upright, touch, device scale 3.
const PHONE = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
const server = await serveSite(site);
const browser = await chromium.launch({
  executablePath: process.env.WYRMDELVE_CHROMIUM ?? '/usr/bin/chromium',
  args: ['--no-sandbox', '--disable-gpu'],
});
try {
  for (let run = 0; run < runs; ++run) {
    // A new context each time: nothing cached from the run before.
    const context = await browser.newContext({ viewport: { width: 800, height: 600 } });
    const page = await context.newPage();
    await page.goto(server.url);
    await page.waitForFunction(() => window.wyrmdelve && window.wyrmdelve.presents() > 0);
    firstFrames.push(await page.evaluate(() => window.wyrmdelve.firstFrameAt()));
    await page.waitForFunction(() => window.wyrmdelve.screenText().includes('[space bar]') &&
      window.wyrmdelve.idle());
    finishedPictures.push(await page.evaluate(() => performance.now()));
    await context.close();
    const phone = await browser.newContext(PHONE);
    const phonePage = await phone.newPage();
    await phonePage.goto(server.url);
    await phonePage.waitForFunction(() => window.wyrmdelve && window.wyrmdelve.presents() > 0);
    phoneFirstFrames.push(await phonePage.evaluate(() => window.wyrmdelve.firstFrameAt()));
    await phone.close();
  }
} finally {
  await browser.close();
  server.close();
}

const kb = (n) => `${(n / 1024).toFixed(0)} KiB`;
console.log(`| web page size (all files in ${site.endsWith('site') ? 'build-web/site' : site}) | ${kb(bytes)} (${kb(gzipped)} gzipped) | at most 1 MiB |`);
console.log(`| load to the title's first frame, headless Chromium (median of ${runs}) | ${median(firstFrames).toFixed(0)} ms | |`);
console.log(`| load to the title's finished picture (the animation included) | ${median(finishedPictures).toFixed(0)} ms | |`);
console.log(`| load to the title's first frame on a phone (emulated 390x844, touch, scale 3) | ${median(phoneFirstFrames).toFixed(0)} ms | |`);
