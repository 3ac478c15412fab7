// The end of a game in the browser, and the next game on the same page.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { withGame } from './support.mjs';

test('Q shows the farewell, then Play again starts a new game without a reload', async () => {
  await withGame(async ({ game, page, server }) => {
    await game.playTo('* Town Square *');
    await game.page.keyboard.press('q');
    await page.waitForFunction(() => window.wyrmdelve.newGameOffered());
    assert.equal((await game.rowText(2)).trimEnd(),
      " Thank You for playing Veltrane's Wyrmdelve Game!!!");
    assert.equal(await game.fg(2, 2), 15);
    await game.screenshot('farewell');

    // Keys no longer reach the finished game.
    const farewell = await game.screenText();
    await page.keyboard.press('Escape');
    await page.locator('#screen').press('n');
    assert.equal(await game.screenText(), farewell);

    // The screen readers' text follows the screen to the farewell...
    await page.waitForFunction(() => document.getElementById('screen-text').textContent
      .includes("Thank You for playing Veltrane's Wyrmdelve Game!!!"), null, { timeout: 5000 });
    // ...and on through the next game's title while it is drawn, not only
    // once it waits for the space bar.
    await page.evaluate(() => {
      window.spokenDuringTitle = [];
      new MutationObserver(() => window.spokenDuringTitle.push({
        text: document.getElementById('screen-text').textContent,
        waiting: window.wyrmdelve.idle(),
      })).observe(document.getElementById('screen-text'), { childList: true, characterData: true, subtree: true });
    });

    const loads = server.requests.length;
    await page.getByRole('button', { name: 'Play again' }).click();
    assert.equal(await page.evaluate(() => document.activeElement.id), 'screen');
    assert.equal(await page.locator('#play-again').isHidden(), true);
    await game.pastTitle();
    await page.waitForFunction(() => document.getElementById('screen-text').textContent
      .includes('space bar'));
    const spoken = await page.evaluate(() => window.spokenDuringTitle);
    assert.ok(spoken.some((s) => !s.waiting && !s.text.includes('Thank You')),
      `the text changed only once the title waited: ${JSON.stringify(spoken)}`);
    await game.press(' ');
    await game.waitForText('Enter your name adventurer:');
    assert.equal(server.requests.length, loads, 'the page was not loaded again');
    await game.screenshot('play-again');
  });
});
