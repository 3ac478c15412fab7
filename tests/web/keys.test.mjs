// Keys in the browser: the same key texts as on a terminal, so keys without
// a character never act as letters; the browser keeps its own shortcuts.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { withGame } from './support.mjs';

test('an arrow key or a function key does nothing at the Town Square', async () => {
  await withGame(async ({ game }) => {
    await game.playTo('* Town Square *');
    const square = await game.screenText();
    // Up is scan code 72, the letter H (help); Left 75 K, Down 80 P, Home 71 G...
    await game.press('ArrowUp', 'ArrowLeft', 'ArrowDown', 'ArrowRight', 'Home', 'End',
      'PageUp', 'PageDown', 'Insert', 'Delete', 'F1', 'F2', 'F10', 'Escape');
    assert.equal(await game.screenText(), square, 'the screen stays as it was');
    await game.screenshot('arrow-key');
  });
});

test('each key event gives the key text of the terminal, or is left to the browser', async () => {
  await withGame(async ({ page }) => {
    const cases = [
      [{ key: 'a' }, 97], [{ key: 'Q', shiftKey: true }, 81], [{ key: '7' }, 55],
      [{ key: ' ' }, 32], [{ key: 'Enter' }, 13], [{ key: 'Backspace' }, 8],
      [{ key: 'Escape' }, 27],
      [{ key: 'ArrowUp' }, 256 + 72], [{ key: 'ArrowDown' }, 256 + 80],
      [{ key: 'ArrowLeft' }, 256 + 75], [{ key: 'ArrowRight' }, 256 + 77],
      [{ key: 'Home' }, 256 + 71], [{ key: 'End' }, 256 + 79],
      [{ key: 'PageUp' }, 256 + 73], [{ key: 'PageDown' }, 256 + 81],
      [{ key: 'Insert' }, 256 + 82], [{ key: 'Delete' }, 256 + 83],
      [{ key: 'F1' }, 256 + 59], [{ key: 'F10' }, 256 + 68],
      [{ key: 'F11' }, 256 + 133], [{ key: 'F12' }, 256 + 134],
      [{ key: 'r', ctrlKey: true }, null], [{ key: 'w', ctrlKey: true }, null],
      [{ key: 'ArrowLeft', altKey: true }, null], [{ key: 'Tab' }, null],
      [{ key: 'é' }, 512 + 0xe9], [{ key: '€' }, 512 + 0x20ac], [{ key: 'Shift' }, null],
      [{ key: 'Dead' }, null],
    ];
    for (const [event, code] of cases) {
      const got = await page.evaluate((init) => window.wyrmdelve.keyCodeFor(new KeyboardEvent('keydown', init)), event);
      assert.equal(got, code, JSON.stringify(event));
    }

    // Whether the browser still acts on the key (false: the page took it).
    const browserActs = (init) => page.evaluate((i) => document.getElementById('screen')
      .dispatchEvent(new KeyboardEvent('keydown', { ...i, bubbles: true, cancelable: true })), init);
    for (const init of [{ key: 'r', ctrlKey: true }, { key: 'w', ctrlKey: true }, { key: 'F5' },
      { key: 'F11' }, { key: 'F12' }, { key: 'Tab' }]) {
      assert.equal(await browserActs(init), true, `${JSON.stringify(init)} is the browser's`);
    }
    for (const init of [{ key: ' ' }, { key: 'ArrowDown' }, { key: 'Backspace' }, { key: 'PageDown' }]) {
      assert.equal(await browserActs(init), false, `${JSON.stringify(init)} does not scroll or go back`);
    }
  });
});
