// More than one tab on the page: a kept game is played in one tab at a
// time, another offers to take it over or to start a new game kept beside
// it, and the page keeps the newest five, saying which gives way to a new one.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFile } from 'node:fs/promises';
import { launchBrowser, openTab, serveSite } from './support.mjs';

// Two or more tabs in one browser context, sharing its storage and locks.
async function withTabs(body, { before } = {}) {
  const server = await serveSite();
  const browser = await launchBrowser();
  const context = await browser.newContext({ viewport: { width: 800, height: 600 }, deviceScaleFactor: 1 });
  if (before) await context.addInitScript(before);
  try {
    await body({ open: () => openTab(context, server.url), context });
  } finally {
    await browser.close();
    server.close();
  }
}

const offered = (game) => game.page.waitForFunction(() => window.wyrmdelve.continueOffered());
const rows = (game) => game.page.locator('#kept-games li span').allTextContents();
const stored = (game) => game.page.evaluate(() => Object.fromEntries(
  Object.keys(localStorage).filter((item) => item.startsWith('wyrmdelve.recording'))
    .map((item) => [item, localStorage.getItem(item)])));

// The hero named, at the Town Square, its inventory shown.
async function heroAtInventory(game, name) {
  await game.playTo('* Town Square *', name);
  await game.press('n', 'i');
  assert.match(await game.screenText(), new RegExp(name));
  return game.screenText();
}

test('a second tab is told the game is open and starts a new one beside it; both are continued later', async () => {
  await withTabs(async ({ open }) => {
    const a = await open();
    const alpha = await heroAtInventory(a, 'Alpha');

    const b = await open();
    await offered(b);
    const offer = await rows(b);
    assert.equal(offer.length, 1);
    assert.match(offer[0], /open in another tab/);
    assert.equal(await b.page.getByRole('button', { name: 'Continue' }).count(), 0,
      'no Continue for a game another tab plays');
    assert.equal(await b.page.getByRole('button', { name: 'Take over' }).isVisible(), true);
    assert.match(await b.page.locator('#offer-note').textContent(), /taken over here/);
    await b.page.getByRole('button', { name: 'New game' }).click();
    const beta = await heroAtInventory(b, 'Beta');

    // Each tab keeps its own game: a key in either writes only its own.
    const kept = await stored(b);
    assert.deepEqual(Object.keys(kept).sort(), ['wyrmdelve.recording', 'wyrmdelve.recording.1']);
    assert.notEqual(kept['wyrmdelve.recording'].match(/^seed .*$/m)[0],
      kept['wyrmdelve.recording.1'].match(/^seed .*$/m)[0]);
    await a.page.close();
    await b.page.close();

    // A new tab offers both, and each goes on where it was left.
    const continued = [];
    for (const row of [0, 1]) {
      const c = await open();
      await offered(c);
      assert.equal((await rows(c)).length, 2);
      await c.page.locator('#kept-games li').nth(row).getByRole('button', { name: 'Continue' }).click();
      await c.settle();
      continued.push(await c.screenText());
      assert.deepEqual(c.errors, []);
      await c.page.close();
    }
    assert.deepEqual(continued.sort(), [alpha, beta].sort());
    assert.deepEqual([...a.errors, ...b.errors], []);
  });
});

test('Take over: the first tab stops, saying so, and the game goes on in the second from all of it', async () => {
  await withTabs(async ({ open }) => {
    const a = await open();
    const left = await heroAtInventory(a, 'Alpha');
    const b = await open();
    await offered(b);
    await b.page.getByRole('button', { name: 'Take over' }).click();
    await b.settle();
    assert.equal(await b.screenText(), left, 'the second tab goes on at the screen the first left');

    await a.page.waitForFunction(() => window.wyrmdelve.notice().includes('taken over in another tab'));
    await offered(a);
    assert.match((await rows(a))[0], /open in another tab/);
    // The first tab's keys reach no game now, and nothing more is stored from it.
    await a.page.keyboard.press('s');
    await b.press(' ', 's');
    const goneOn = await b.screenText();
    assert.match(goneOn, /\* Town Square \*/);

    // Taken back, the game is all there: the second tab's moves included.
    await a.page.getByRole('button', { name: 'Take over' }).click();
    await a.settle();
    assert.equal(await a.screenText(), goneOn);
    await b.page.waitForFunction(() => window.wyrmdelve.notice().includes('taken over in another tab'));
    assert.deepEqual(Object.keys(await stored(a)), ['wyrmdelve.recording'], 'one game, kept once');
    assert.deepEqual([...a.errors, ...b.errors], []);
  });
});

test('five games kept: the one played longest ago gives way to a new one, the player told before and after, at a farewell too', async () => {
  const walk = await readFile(new URL('../recordings/town_walk.rec', import.meta.url), 'utf8');
  // The first place as an earlier page left it (no time), four more played since.
  const before = `if (!sessionStorage.getItem('filled')) {
    sessionStorage.setItem('filled', '1');
    const walk = ${JSON.stringify(walk)};
    localStorage.setItem('wyrmdelve.recording', walk);
    for (let place = 1; place < 5; ++place) {
      localStorage.setItem('wyrmdelve.recording.' + place, walk);
      localStorage.setItem('wyrmdelve.played.' + place, String(Date.UTC(2026, 0, place, 12)));
    }
  }`;
  await withTabs(async ({ open }) => {
    const game = await open();
    await offered(game);
    const offer = await rows(game);
    assert.equal(offer.length, 5);
    assert.match(offer[4], /^A game of \d+ keys$/, 'the earlier page\'s game is offered');
    assert.equal(await game.page.getByRole('button', { name: 'Continue' }).count(), 5);
    assert.match(await game.page.locator('#offer-note').textContent(),
      /A new game takes the place of the kept game of \d+ keys .*download that one first/);
    await game.page.getByRole('button', { name: 'New game' }).click();
    await game.pastTitle();
    assert.match(await game.page.evaluate(() => window.wyrmdelve.notice()), /gave way to this new one/);
    const kept = await stored(game);
    assert.notEqual(kept['wyrmdelve.recording'], walk, 'the new game took the oldest place');
    for (let place = 1; place < 5; ++place) assert.equal(kept[`wyrmdelve.recording.${place}`], walk);

    // Its farewell (Q: a game that can go on) offers the kept games in
    // place of Play again: the next new game would take the place of the
    // oldest of them, not of this one.
    await game.playTo('* Town Square *');
    await game.page.keyboard.press('q');
    await offered(game);
    assert.equal(await game.page.evaluate(() => window.wyrmdelve.newGameOffered()), false);
    assert.equal((await rows(game)).length, 5);
    const oldest = await game.page.evaluate(() => new Date(Date.UTC(2026, 0, 1, 12)).toLocaleString(
      undefined, { day: 'numeric', month: 'short', hour: '2-digit', minute: '2-digit' }));
    assert.match(await game.page.locator('#offer-note').textContent(),
      new RegExp(`A new game takes the place of the kept game last played ${oldest} .*download that one first`));
    assert.deepEqual(game.errors, []);
  }, { before });
});
