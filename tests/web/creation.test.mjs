// Creating a hero in the browser: keys typed during the title wait their
// turn, the name is typed and edited, the scores re-rolled and kept.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { withGame } from './support.mjs';

test('a typed name, a re-roll, then the class', async () => {
  await withGame(async ({ game, page }) => {
    // Typed while the title is still being drawn: kept, in order.
    await page.keyboard.press(' ');
    await page.keyboard.type('Alx');
    await game.waitForText('Alx');
    await game.settle();
    assert.match(await game.rowText(2), /^Enter your name adventurer: Alx/);
    assert.equal(await game.fg(2, 1), 14);
    await game.press('Backspace');
    await game.type('an');
    await game.press('Enter');
    await game.waitForText('Press [K]eep OR [R]e-roll.');
    const rolled = await game.screenText();
    assert.match(rolled, /\bAlan\b/);
    assert.match(rolled, / STR: +\d+/);

    const before = await page.evaluate(() => window.wyrmdelve.presents());
    await game.press('r');
    assert.ok(await page.evaluate(() => window.wyrmdelve.presents()) > before, 'rolled again');
    const rerolled = await game.screenText();
    assert.match(rerolled, /\bAlan\b/);
    assert.match(rerolled, /Press \[K\]eep OR \[R\]e-roll\./);
    for (const score of ['STR', 'INT', 'WIS', 'DEX', 'CON', 'CHR', 'HP ']) {
      assert.match(rerolled, new RegExp(` ${score}: +\\d+`), score);
    }
    await game.screenshot('creation');

    await game.press('k');
    await game.waitForText("Choose your character's class:");
  });
});

test('a name keeps the letters the screen can show beyond ASCII', async () => {
  await withGame(async ({ game, page }) => {
    await game.pastTitle();
    await game.press(' ');
    await game.waitForText('Enter your name adventurer:');
    // As a keyboard with those letters sends them, one keydown each (the
    // test's own typing would insert them as text, with no keydown at all).
    await page.evaluate((text) => {
      for (const key of text) {
        document.getElementById('screen').dispatchEvent(
          new KeyboardEvent('keydown', { key, bubbles: true, cancelable: true }));
      }
    }, 'Zoé Núñez€');
    await game.settle();
    assert.match(await game.rowText(2), /^Enter your name adventurer: Zoé Núñez *$/,
      'é, ú and ñ are typed; the euro sign, which code page 437 lacks, is not');
    await game.press('Enter');
    await game.waitForText('Press [K]eep OR [R]e-roll.');
    assert.match(await game.screenText(), /\bZoé Núñez\b/);
  });
});
