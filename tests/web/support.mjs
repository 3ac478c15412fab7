// What every browser test shares: the built page served on a loopback port,
// Debian's Chromium driven by playwright-core, and the grid read through the
// page's test hook (window.wyrmdelve).
import { createServer } from 'node:http';
import { readFile, mkdir } from 'node:fs/promises';
import { extname, join, normalize } from 'node:path';
import { chromium } from 'playwright-core';

const golden = new URL('../golden/', import.meta.url);

// The 25 text rows of a golden screen, trailing blanks dropped.
export async function goldenRows(name) {
  const text = await readFile(new URL(`${name}.txt`, golden), 'utf8');
  return text.split('\n').slice(0, 25).map((row) => row.trimEnd());
}

const screenshots = process.env.WYRMDELVE_SCREENSHOTS;
const browserPath = process.env.WYRMDELVE_CHROMIUM ?? '/usr/bin/chromium';

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.wasm': 'application/wasm',
  '.png': 'image/png',
};

// A static server for the site folder on 127.0.0.1; `requests` lists every
// path asked for, `served.bytes` counts the bytes sent.
export async function serveSite(site = process.env.WYRMDELVE_SITE) {
  const requests = [];
  const served = { bytes: 0 };
  const server = createServer(async (request, response) => {
    const path = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
    requests.push(path);
    const file = join(site, normalize(path === '/' ? '/index.html' : path));
    try {
      const body = await readFile(file);
      response.writeHead(200, { 'Content-Type': TYPES[extname(file)] ?? 'application/octet-stream' });
      response.end(body);
      served.bytes += body.length;
    } catch {
      response.writeHead(404);
      response.end();
    }
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  const { port } = server.address();
  return { url: `http://127.0.0.1:${port}/`, requests, served, close: () => server.close() };
}

// A fresh headless Chromium, Debian's own.
export function launchBrowser() {
  return chromium.launch({
    executablePath: browserPath,
    args: ['--no-sandbox', '--disable-gpu', '--font-render-hinting=none'],
  });
}

// Opens the page in a fresh headless Chromium with the viewport given and
// waits for the first frame; `before`, if given (a function or a script's
// text), runs in the page before its own script on every load. Returns
// { browser, page, server, outside } where `outside` collects requests to
// anywhere but the page's own server.
export async function openGame({ width = 800, height = 600, before } = {}) {
  const server = await serveSite();
  const browser = await launchBrowser();
  const context = await browser.newContext({ viewport: { width, height }, deviceScaleFactor: 1 });
  const page = await context.newPage();
  const outside = [];
  page.on('request', (request) => {
    if (!request.url().startsWith(server.url)) outside.push(request.url());
  });
  const errors = [];
  page.on('pageerror', (error) => errors.push(String(error)));
  if (before) await page.addInitScript(before);
  await page.goto(server.url);
  await page.waitForFunction(() => window.wyrmdelve && window.wyrmdelve.presents() > 0);
  const game = new Game(page, errors);
  return {
    browser, page, server, outside, game,
    async close() {
      await browser.close();
      server.close();
    },
  };
}

// One more tab in the browser context, on the page, once it shows its first
// frame or its offer of the kept games.
export async function openTab(context, url) {
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push(String(error)));
  await page.goto(url);
  await page.waitForFunction(() => window.wyrmdelve
    && (window.wyrmdelve.presents() > 0 || window.wyrmdelve.continueOffered()));
  return new Game(page, errors);
}

// Runs the body with a freshly opened game (see openGame), then closes it.
export async function withGame(...args) {
  const body = args.pop();
  const session = await openGame(...args);
  try {
    await body(session);
  } finally {
    await session.close();
  }
}

// The game in the page, as the player sees and drives it.
export class Game {
  constructor(page, errors) {
    this.page = page;
    this.errors = errors;
  }

  // Waits until the game waits for a key with none queued.
  async settle() {
    await this.page.waitForFunction(() => window.wyrmdelve.idle(), null, { timeout: 20000 });
  }

  // Presses keys (Playwright names: 'Enter', 'ArrowUp', 'k') one by one, then settles.
  async press(...keys) {
    for (const key of keys) await this.page.keyboard.press(key);
    await this.settle();
  }

  async type(text) {
    await this.page.keyboard.type(text);
    await this.settle();
  }

  rowText(row) {
    return this.page.evaluate((r) => window.wyrmdelve.rowText(r), row);
  }

  screenText() {
    return this.page.evaluate(() => window.wyrmdelve.screenText());
  }

  fg(row, column) {
    return this.page.evaluate(([r, c]) => window.wyrmdelve.fg(r, c), [row, column]);
  }

  bg(row, column) {
    return this.page.evaluate(([r, c]) => window.wyrmdelve.bg(r, c), [row, column]);
  }

  // Waits until some row of the screen holds the text.
  async waitForText(text, timeout = 20000) {
    await this.page.waitForFunction((t) => window.wyrmdelve.screenText().includes(t), text,
      { timeout });
  }

  // Waits until the page shows the title's final picture and waits for the space bar.
  async pastTitle() {
    await this.waitForText('[space bar]');
    await this.settle();
  }

  // Answers whatever screen shows (title, name, rolls, class, pauses) until
  // the text shows: written against the screens' texts, not a count of steps.
  async playTo(target, name = 'Tester') {
    for (let step = 0; step < 60; ++step) {
      const screen = await this.screenText();
      if (screen.includes(target)) return;
      if (screen.includes('[space bar]') || screen.includes('Press [SPACE]')) {
        await this.press(' ');
      } else if (screen.includes('Enter your name adventurer:')) {
        await this.type(name);
        await this.press('Enter');
      } else if (screen.includes('Press [K]eep OR [R]e-roll.')) {
        await this.press('k');
      } else if (screen.includes("Choose your character's class:")) {
        await this.press('1');
      } else if (screen.includes('Press [ENTER].')) {
        await this.press('Enter');
      } else {
        await this.settle();
      }
    }
    throw new Error(`never reached: ${target}\n${await this.screenText()}`);
  }

  // The screenshot of this test, kept as an artefact of the run.
  async screenshot(name) {
    if (!screenshots) return;
    await mkdir(screenshots, { recursive: true });
    await this.page.locator('#screen').screenshot({ path: join(screenshots, `${name}.png`) });
  }
}
