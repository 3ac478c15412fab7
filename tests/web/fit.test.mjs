// The screen's scale in common laptop windows: the largest whole scale that
// fits the space really left (the window less its scroll bar, the header
// and the screen's border), never wider than the window.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { serveSite, launchBrowser } from './support.mjs';

// Headless Chromium draws scroll bars over the page, taking no room; styled
// ones take their width as a desktop browser's do, and a border on the
// screen stands for any the page's style may give it.
const DESKTOP_LOOK = `
  ::-webkit-scrollbar { width: 15px; height: 15px; background: #333; }
  #screen { border: 3px solid #555; }`;

// Opens the page in a window of that size, the desktop look in place
// before the screen is first fitted, and waits for the title.
async function layoutIn(browser, url, width, height) {
  const context = await browser.newContext({
    viewport: { width, height }, deviceScaleFactor: 1, bypassCSP: true,
  });
  const page = await context.newPage();
  await page.addInitScript((css) => {
    document.addEventListener('DOMContentLoaded', () => {
      const style = document.createElement('style');
      style.textContent = css;
      document.head.append(style);
    });
  }, DESKTOP_LOOK);
  await page.goto(url);
  await page.waitForFunction(() => window.wyrmdelve && window.wyrmdelve.presents() > 0);
  await page.waitForFunction(() => window.wyrmdelve.screenText().includes('[space bar]'),
    null, { timeout: 20000 });
  const layout = await page.evaluate(() => {
    const root = document.documentElement;
    const screen = document.getElementById('screen').getBoundingClientRect();
    return {
      scale: window.wyrmdelve.scale(),
      clientWidth: root.clientWidth,
      clientHeight: root.clientHeight,
      scrollWidth: root.scrollWidth,
      header: document.querySelector('header').offsetHeight,
      screen: { left: screen.left, right: screen.right, bottom: screen.bottom },
    };
  });
  await context.close();
  return layout;
}

test('at 1280x900, 1366x768 and 1280x800 the screen fits the window at the largest scale', async () => {
  const server = await serveSite();
  const browser = await launchBrowser();
  try {
    for (const [width, height] of [[1280, 900], [1366, 768], [1280, 800]]) {
      const at = `${width}x${height}`;
      const layout = await layoutIn(browser, server.url, width, height);
      assert.ok(layout.scrollWidth <= layout.clientWidth,
        `${at}: the page is ${layout.scrollWidth} wide in a window of ${layout.clientWidth}`);
      assert.ok(layout.screen.left >= 0 && layout.screen.right <= layout.clientWidth,
        `${at}: the screen spans ${layout.screen.left}-${layout.screen.right}`);
      assert.ok(layout.screen.bottom <= layout.clientHeight,
        `${at}: the screen ends at ${layout.screen.bottom}, below the window's ${layout.clientHeight}`);
      // One scale more would not have fitted, with its border, beside the
      // scroll bar that a taller page brings.
      const border = 6;
      const larger = layout.scale + 1;
      assert.ok(640 * larger + border > width - 15 || 400 * larger + border > height - layout.header,
        `${at}: scale ${layout.scale}, but ${larger} fits`);
    }
  } finally {
    await browser.close();
    server.close();
  }
});
