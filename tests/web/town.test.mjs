// Walking the town and looking at the hero, in the browser.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { withGame, goldenRows } from './support.mjs';

test('a walk from the Town Square to the North Square', async () => {
  await withGame(async ({ game }) => {
    await game.playTo('* Town Square *');
    assert.equal((await game.rowText(1)).trim(), '* Town Square *');
    assert.equal(await game.fg(1, 32), 10, 'the title in light green');
    await game.press('n');
    assert.equal((await game.rowText(1)).trim(), '* North Square *');
    assert.match(await game.screenText(), /\(N,S,E,W,I,L,T,H-help\)/);
    await game.screenshot('north-square');
  });
});

test('H shows the help and I the inventory, each then the square again', async () => {
  await withGame(async ({ game }) => {
    await game.playTo('* Town Square *');
    await game.press('h');
    const rows = await Promise.all(Array.from({ length: 25 }, (_, i) => game.rowText(i + 1)));
    assert.deepEqual(rows.map((row) => row.trimEnd()), await goldenRows('help'));
    await game.press('Enter');
    await game.waitForText('* Town Square *');
    await game.press('i');
    await game.waitForText('Press [SPACE].');
    assert.match(await game.screenText(), /Tester/);
    assert.match(await game.screenText(), /Fighter/);
    await game.screenshot('inventory');
    await game.press(' ');
    await game.waitForText('* Town Square *');
  });
});
