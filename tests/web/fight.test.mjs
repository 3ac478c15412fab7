// Down the stairs and into a fight, in the browser.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { withGame } from './support.mjs';

test('a fight entered in the dungeon', async () => {
  await withGame(async ({ game }) => {
    await game.playTo('* Town Square *');
    await game.press('n', 'n', 'n');
    await game.waitForText('Press [ENTER].');  // the notice at the stairwell
    await game.press('Enter');
    await game.press('d');
    // Every look around (L) is a new encounter check: one in three starts a fight.
    for (let look = 0; look < 60 && !(await game.screenText()).includes(' attacks!'); ++look) {
      await game.press('l');
    }
    const announced = await game.screenText();
    assert.match(announced, /There is an? .+ here\. The .+ attacks!/);
    await game.press('Enter');
    await game.waitForText('* Combat *');
    assert.match(await game.screenText(), /Enter your combat command \(A,F,U,C,I,H-Help\)\?/);
    await game.press('a');
    assert.match(await game.screenText(), / You (hit the .+ !!!!!|swing and miss\.)/,
      'the attack is answered below the combat screen');
    await game.screenshot('fight');
  });
});
