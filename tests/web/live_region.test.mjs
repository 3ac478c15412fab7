// The screen readers' text of the page: the lines --plain tells, for a game
// played and for a recording watched, screen by screen as it plays.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFile } from 'node:fs/promises';
import { fileURLToPath } from 'node:url';
import { withGame } from './support.mjs';

const here = (path) => fileURLToPath(new URL(path, import.meta.url));
const spoken = (page) => page.evaluate(() => document.getElementById('screen-text').textContent);

// The lines of the plain transcript from the line `first` to the first
// line after it that starts with `last`.
async function toldInTranscript(name, first, last) {
  const lines = (await readFile(here(`../transcripts/${name}.txt`), 'utf8')).split('\n');
  const start = lines.indexOf(first);
  const end = lines.findIndex((line, at) => at > start && line.startsWith(last));
  assert.ok(start >= 0 && end > start, `${first} ... ${last} in ${name}.txt`);
  return lines.slice(start, end + 1).join('\n');
}

test('the live region says what the plain text tells: whose hit points, the keys in words', async () => {
  await withGame(async ({ game, page }) => {
    await game.playTo('* Town Square *');
    await page.waitForFunction(() => document.getElementById('screen-text').textContent
      .includes('Keys: N north'), null, { timeout: 5000 });
    // What was told since the player last paused, the Town Square last.
    const told = await toldInTranscript('walk', 'Town Square', 'Keys: N north');
    assert.ok((await spoken(page)).trimEnd().endsWith(`\n${told}`), await spoken(page));
    await game.press('i');
    await page.waitForFunction(() => document.getElementById('screen-text').textContent
      .includes('Press SPACE.'), null, { timeout: 5000 });
    assert.match(await spoken(page), /^Tester: \d+ hit points$/m);
    assert.match(await spoken(page), /^Tester: \d+ gold$/m);
    assert.doesNotMatch(await spoken(page), /[[\]\\]/, 'no brackets or backslashes');
    assert.deepEqual(game.errors, []);
  });
});

test('the live region follows every screen of a watched recording as it plays', async () => {
  await withGame(async ({ game, page }) => {
    await game.pastTitle();
    await page.evaluate(() => {
      window.spokenWhileWatching = [];
      new MutationObserver(() => window.spokenWhileWatching.push({
        text: document.getElementById('screen-text').textContent,
        ended: window.wyrmdelve.gamesEnded(),
      })).observe(document.getElementById('screen-text'),
        { childList: true, characterData: true, subtree: true });
    });
    const ended = await page.evaluate(() => window.wyrmdelve.gamesEnded());
    // Watched at the pace it was played: about six seconds.
    await page.locator('#recording-file').setInputFiles(here('../recordings/town_walk.rec'));
    await page.waitForFunction((n) => window.wyrmdelve.gamesEnded() >= n + 2, ended,
      { timeout: 60000 });
    const heard = await page.evaluate(() => window.spokenWhileWatching);
    const during = heard.filter((h) => h.ended < ended + 2).map((h) => h.text).join('\n');
    for (const line of ['Enter your name adventurer:', 'Keys: K to keep, R to roll again',
      "Choose your character's class:", 'Town Square']) {
      assert.ok(during.includes(line), `"${line}" was not said while the recording played:\n${during}`);
    }
    assert.deepEqual(game.errors, []);
  });
});
