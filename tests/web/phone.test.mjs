// The page on a phone (Chromium's mobile emulation, touch, device scale 3):
// a tap brings up the phone's keyboard, whose typing becomes the game's
// keys; the touch keys play the game; the screen fits upright and sideways.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { fileURLToPath } from 'node:url';
import { launchBrowser, openTab, serveSite } from './support.mjs';

const UPRIGHT = { width: 390, height: 844 };
const SIDEWAYS = { width: 844, height: 390 };
const walk = fileURLToPath(new URL('../recordings/town_walk.rec', import.meta.url));

async function withPhone(viewport, body) {
  const server = await serveSite();
  const browser = await launchBrowser();
  const context = await browser.newContext({
    viewport, deviceScaleFactor: 3, isMobile: true, hasTouch: true,
  });
  try {
    const game = await openTab(context, server.url);
    await body({ game, page: game.page, server });
    assert.deepEqual(game.errors, []);
  } finally {
    await browser.close();
    server.close();
  }
}

const focused = (page) => page.evaluate(() => document.activeElement.id);
const touchKey = (page, name) => page.locator('#touch-keys').getByRole('button', { name, exact: true });

// Taps the touch keys, one key press each, then waits for the game.
async function tap(game, ...names) {
  for (const name of names) await touchKey(game.page, name).tap();
  await game.settle();
}

// The phone's keyboard typing into the field that has the focus, as its
// input events (no key events), and its Backspace.
async function typeOnPhone(game, text) {
  await game.page.keyboard.insertText(text);
  await game.settle();
}
async function phoneBackspace(game) {
  await game.page.evaluate(() => {
    const field = document.getElementById('keys-input');
    field.value = '';
    field.dispatchEvent(new InputEvent('input', { inputType: 'deleteContentBackward', bubbles: true }));
  });
  await game.settle();
}

// How the page lies in the window: no sideways scrolling, the screen within.
async function layout(page) {
  return page.evaluate(() => {
    const root = document.documentElement;
    const box = (element) => element.getBoundingClientRect().toJSON();
    return {
      clientWidth: root.clientWidth,
      clientHeight: root.clientHeight,
      scrollWidth: root.scrollWidth,
      screen: box(document.getElementById('screen')),
      keys: box(document.getElementById('touch-keys')),
      buttons: [...document.querySelectorAll('#touch-keys button')].map(box),
    };
  });
}

function assertFits(at, upright) {
  const where = upright ? 'upright' : 'sideways';
  assert.ok(at.scrollWidth <= at.clientWidth, `${where}: ${at.scrollWidth} wide in ${at.clientWidth}`);
  assert.ok(at.screen.left >= 0 && at.screen.right <= at.clientWidth + 0.5, `${where}: ${JSON.stringify(at.screen)}`);
  if (upright) {
    assert.ok(at.screen.width >= at.clientWidth - 1, `upright: the screen is ${at.screen.width} wide of ${at.clientWidth}`);
    assert.ok(at.keys.top >= at.screen.bottom - 0.5, 'upright: the keys are under the screen');
  } else {
    assert.ok(at.screen.bottom <= at.clientHeight + 0.5, `sideways: the screen ends at ${at.screen.bottom} of ${at.clientHeight}`);
    assert.ok(at.keys.left >= at.screen.right - 0.5, 'sideways: the keys are beside the screen');
    assert.ok(at.keys.bottom <= at.clientHeight + 0.5, 'sideways: the keys fit the height');
  }
  for (const button of at.buttons) {
    assert.ok(button.width >= 44 && button.height >= 44, `${where}: a key of ${button.width}x${button.height}`);
  }
}

// The screen readers are given the screen as the plain text tells it: every
// row of prose the canvas shows as it stands, and the lines given (the title
// and the keys in words, whose a number is).
async function assertSpoken(game, lines) {
  await game.page.waitForFunction((expected) => {
    const spoken = document.getElementById('screen-text').textContent;
    return window.wyrmdelve.screenText().split('\n').map((row) => row.trim())
      .filter((row) => row !== '' && !/[[\]()*:]|^[-=+]+$/.test(row))
      .every((row) => spoken.includes(row)) && expected.every((line) => spoken.includes(line));
  }, lines, { timeout: 5000 });
}

test('upright: a tap brings up the keyboard; the touch keys make a hero and walk north; turning re-fits', async () => {
  await withPhone(UPRIGHT, async ({ game, page, server }) => {
    await game.pastTitle();
    assertFits(await layout(page), true);
    await page.locator('#screen').tap();
    assert.equal(await focused(page), 'keys-input', 'the tap gives the keys to the text field');

    for (let step = 0; step < 30; ++step) {
      const screen = await game.screenText();
      if (screen.includes('* Town Square *')) break;
      if (screen.includes('[space bar]') || screen.includes('Press [SPACE]')) await tap(game, 'Space');
      else if (screen.includes('Enter your name adventurer:')) await tap(game, 'N', 'E', 'D', 'D', 'Backspace', 'Enter');
      else if (screen.includes('Press [K]eep OR [R]e-roll.')) await tap(game, 'K');
      else if (screen.includes("Choose your character's class:")) await tap(game, '1');
      else if (screen.includes('Press [ENTER].')) await tap(game, 'Enter');
      else await game.settle();
      if (screen.includes('Inventory') || /Weapon:/.test(screen)) assert.match(screen, /ned/);
    }
    await game.waitForText('* Town Square *');
    assert.equal(await focused(page), 'keys-input', 'the touch keys leave the focus where it was');
    await tap(game, 'N');
    await game.waitForText('* North Square *');
    await assertSpoken(game, ['North Square\n',
      'Keys: N north, S south, E east, W west, I inventory, L look, T talk, H help']);
    await game.screenshot('phone-upright');

    // Turned sideways and back, without a reload.
    const loads = server.requests.length;
    await page.setViewportSize(SIDEWAYS);
    await page.waitForFunction(() => document.getElementById('screen').getBoundingClientRect().bottom
      <= document.documentElement.clientHeight);
    assertFits(await layout(page), false);
    await page.setViewportSize(UPRIGHT);
    await page.waitForFunction(() => document.getElementById('screen').getBoundingClientRect().width
      >= document.documentElement.clientWidth - 1);
    assertFits(await layout(page), true);
    assert.equal(server.requests.length, loads);
  });
});

test('sideways: the phone\'s keyboard types a name with an accent, composed or not, Backspace and Enter', async () => {
  await withPhone(SIDEWAYS, async ({ game, page }) => {
    await game.pastTitle();
    assertFits(await layout(page), false);
    await page.locator('#screen').tap();
    assert.equal(await focused(page), 'keys-input');
    await typeOnPhone(game, ' ');
    await game.waitForText('Enter your name adventurer:');
    await typeOnPhone(game, 'Zx');
    await phoneBackspace(game);
    // A keyboard that composes a word (its suggestions, an accent held
    // down) changes it as it goes, a letter taken back included.
    const ime = await page.context().newCDPSession(page);
    for (const text of ['o', 'oe', 'o', 'oë', 'oë']) {
      await ime.send('Input.imeSetComposition', { text, selectionStart: text.length, selectionEnd: text.length });
    }
    await ime.send('Input.insertText', { text: 'oë' });
    await game.settle();
    await game.waitForText('Enter your name adventurer: Zoë');
    await typeOnPhone(game, '\n');
    await game.waitForText('Press [K]eep OR [R]e-roll.');
    await typeOnPhone(game, 'k');
    await typeOnPhone(game, '1');
    await game.waitForText('Zoë');
    assert.doesNotMatch(await game.screenText(), /Zx|Zoe|Zoë[^ ]/);
    assert.equal((await page.locator('#keys-input').inputValue()).trim(), '', 'nothing typed stays as text');
    await assertSpoken(game, ['Zoë\n', 'Zoë: ', 'Press SPACE.']);
    await game.screenshot('phone-sideways');
  });
});

test('by touch: Continue after a reload, Download, Watch with its touch keys, Play again and New game', async () => {
  await withPhone(UPRIGHT, async ({ game, page }) => {
    await game.playTo('* Town Square *');
    await tap(game, 'E');
    const left = await game.screenText();
    await page.reload();
    await page.waitForFunction(() => window.wyrmdelve && window.wyrmdelve.continueOffered());
    await page.getByRole('button', { name: 'Continue' }).tap();
    await game.settle();
    assert.equal(await game.screenText(), left);

    const [download] = await Promise.all([
      page.waitForEvent('download'),
      page.getByRole('button', { name: 'Download this game' }).tap(),
    ]);
    assert.match(download.suggestedFilename(), /\.rec$/);

    const ended = await page.evaluate(() => window.wyrmdelve.gamesEnded());
    const [chooser] = await Promise.all([
      page.waitForEvent('filechooser'),
      page.getByRole('button', { name: 'Watch a recording' }).tap(),
    ]);
    await chooser.setFiles(walk);
    await page.waitForFunction(() => /replay/i.test(window.wyrmdelve.rowText(25)));
    for (let i = 0; i < 6; ++i) await touchKey(page, '+').tap();
    // The game closed for watching ends, then the recording.
    await page.waitForFunction((n) => window.wyrmdelve.gamesEnded() === n, ended + 2, { timeout: 30000 });
    await page.getByRole('button', { name: 'Continue' }).tap();
    await game.settle();
    assert.equal(await game.screenText(), left, 'the game closed for watching goes on');

    // Q, Play again and New game by touch too.
    await touchKey(page, 'Q').tap();
    await page.waitForFunction(() => window.wyrmdelve.newGameOffered());
    await page.getByRole('button', { name: 'Play again' }).tap();
    await game.pastTitle();
    await page.reload();
    await page.waitForFunction(() => window.wyrmdelve && window.wyrmdelve.continueOffered());
    await page.getByRole('button', { name: 'New game' }).tap();
    await game.pastTitle();
  });
});
