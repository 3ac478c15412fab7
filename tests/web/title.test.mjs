// The title as the browser shows it: the same final picture as on the
// terminal, animated, on a page that takes the keys and keeps to itself.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { pathToFileURL } from 'node:url';
import { join } from 'node:path';
import { withGame, goldenRows, launchBrowser } from './support.mjs';

test('the title grows frame by frame to the final picture, in its colours', async () => {
  await withGame(async ({ game, page }) => {
    await game.pastTitle();
    const rows = await Promise.all(Array.from({ length: 25 }, (_, i) => game.rowText(i + 1)));
    assert.deepEqual(rows.map((row) => row.trimEnd()), await goldenRows('title'));
    assert.ok(await page.evaluate(() => window.wyrmdelve.presents()) > 30,
      'the picture is shown many times while it is drawn');
    const cells = [
      [2, 29, 4, 0, 'the red name'], [4, 28, 2, 0, 'the green title'],
      [5, 30, 10, 0, 'the light green credit'], [7, 31, 8, 0, 'the dark grey tower'],
      [15, 1, 7, 0, 'the light grey wall'], [21, 32, 14, 6, 'the portcullis on brown'],
      [23, 33, 15, 0, 'the white [space bar]'],
    ];
    for (const [row, column, fg, bg, what] of cells) {
      assert.equal(await game.fg(row, column), fg, what);
      assert.equal(await game.bg(row, column), bg, what);
    }
    await game.screenshot('title');
  });
});

test('the page: its title, how to play, the focus, the text for screen readers, nothing but its own files', async () => {
  await withGame(async ({ game, page, server, outside }) => {
    await game.pastTitle();
    assert.equal(await page.title(), 'Wyrmdelve');
    assert.match(await page.locator('#how-to-play').innerText(), /space bar/);
    assert.match(await page.locator('#how-to-play').innerText(), /Play again[^.]*space bar/,
      'the space bar starts a new game too');
    assert.equal(await page.evaluate(() => document.activeElement.id), 'screen',
      'the screen has the keys from the start');
    await page.locator('#how-to-play').click();
    assert.equal(await page.evaluate(() => document.activeElement.id), 'screen',
      'a click on the page gives the keys back to the screen');
    const spoken = page.locator('#screen-text');
    assert.equal(await spoken.getAttribute('aria-live'), 'polite');
    await page.waitForFunction(() => document.getElementById('screen-text').textContent
      .includes('space bar'));
    // The lines told since the region last spoke: the title's last.
    assert.match(await spoken.textContent(), /^space bar$/m);
    // Typed letters are read out once the typing pauses, after the prompt.
    await game.press(' ');
    await page.waitForFunction(() => document.getElementById('screen-text').textContent
      .includes('Enter your name adventurer:'));
    await game.type('Alan');
    await page.waitForFunction(() => document.getElementById('screen-text').textContent
      .endsWith('Alan'));
    assert.deepEqual(outside, [], 'no request leaves the page');
    assert.deepEqual([...new Set(server.requests)].sort(),
      ['/', '/page.css', '/page.js', '/wyrmdelve.js', '/wyrmdelve.wasm']);
    assert.ok(server.served.bytes <= 1024 * 1024, `the whole page is ${server.served.bytes} bytes`);
    // The page keeps one thing: the game's recording, so far the title's
    // space bar and the name's letters.
    const kept = await page.evaluate(() => ({
      cookies: document.cookie, local: Object.keys(localStorage), session: sessionStorage.length,
    }));
    assert.deepEqual(kept, { cookies: '', local: ['wyrmdelve.recording'], session: 0 });
    assert.match(await page.evaluate(() => localStorage.getItem('wyrmdelve.recording')),
      /^wyrmdelve-recording 2\ngame .*\nseed \d+\nkey \d+ Space [0-9a-f]{8}\n(key .*\n){4}$/);
    assert.deepEqual(game.errors, []);
    await game.screenshot('page');
    // Leaving the page asks nothing.
    let asked = false;
    page.on('dialog', async (dialog) => { asked = true; await dialog.dismiss(); });
    await page.close({ runBeforeUnload: true });
    assert.equal(asked, false, 'closing the tab needs no confirmation');
  });
});

test('opened from a file instead of a web server, the page says how to serve it', async () => {
  const browser = await launchBrowser();
  try {
    const page = await browser.newPage();
    await page.goto(pathToFileURL(join(process.env.WYRMDELVE_SITE, 'index.html')).href);
    const loading = page.locator('#loading');
    // The plain explanation first, the browser's own words after it.
    await page.waitForFunction(() => document.getElementById('loading').textContent
      .includes('The browser said'));
    assert.ok(await loading.isVisible(), 'the reason is shown');
    assert.match(await loading.innerText(), /^Opened from a file, the page cannot load the game/);
    assert.match(await loading.innerText(), /web server[\s\S]*python3 -m http\.server/);
  } finally {
    await browser.close();
  }
});
