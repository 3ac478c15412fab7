// The game kept in the browser: continued after a reload, downloaded as a
// recording the terminal program checks, recordings watched in the page,
// and the storage's failures told in one line.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { mkdtemp, readdir, readFile, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { promisify } from 'node:util';
import { withGame } from './support.mjs';

const program = process.env.WYRMDELVE_PROGRAM
  ?? fileURLToPath(new URL('../../build/wyrmdelve', import.meta.url));
const recordings = fileURLToPath(new URL('../recordings/', import.meta.url));

const kept = (page) => page.evaluate(() => localStorage.getItem('wyrmdelve.recording'));

// Reloads the page and takes the Continue it offers.
async function reloadAndContinue(game, page) {
  await page.reload();
  await page.waitForFunction(() => window.wyrmdelve && window.wyrmdelve.continueOffered());
  assert.equal(await page.getByRole('button', { name: 'New game' }).isVisible(), true);
  await page.getByRole('button', { name: 'Continue' }).click();
  await game.settle();
}

test('a reload, or Q and a reload, then Continue: the same screen; the download verifies', async () => {
  await withGame(async ({ game, page }) => {
    await game.playTo('* Town Square *');
    await game.press('n');
    // The tab is closed at a screen of the town, or the game is quit there.
    for (const quit of [false, true]) {
      await game.press('e');
      const before = await game.screenText();
      if (quit) {
        await page.keyboard.press('q');
        await page.waitForFunction(() => window.wyrmdelve.newGameOffered());
      }
      await reloadAndContinue(game, page);
      assert.equal(await game.screenText(), before, quit ? 'after Q' : 'after a reload');
    }
    await game.screenshot('continued');
    const text = await kept(page);
    assert.equal(text.match(/^resumed [0-9a-f]{8}$/gm).length, 2, text);
    assert.doesNotMatch(text, /^key \d+ q /m, 'the Q is dropped');

    // The game ends; its download is the kept recording and checks out on a terminal.
    await page.keyboard.press('q');
    await page.waitForFunction(() => window.wyrmdelve.newGameOffered());
    const folder = await mkdtemp(join(tmpdir(), 'wyrmdelve-web-'));
    try {
      const [download] = await Promise.all([
        page.waitForEvent('download'),
        page.getByRole('button', { name: 'Download this game' }).click(),
      ]);
      assert.match(download.suggestedFilename(), /^wyrmdelve-[0-9-]+\.rec$/);
      const file = join(folder, 'game.rec');
      await download.saveAs(file);
      assert.equal(await readFile(file, 'utf8'), await kept(page));
      const { stdout } = await promisify(execFile)(program, ['--replay', file, '--verify']);
      assert.match(stdout, /replayed; the final screen is the recorded one/);
    } finally {
      await rm(folder, { recursive: true, force: true });
    }
    assert.deepEqual(game.errors, []);
  });
});

test('the stored games watched in the page, at full speed, reach their recorded final screens', async () => {
  await withGame(async ({ game, page }) => {
    // A game under way is closed for the first, and offered again after them.
    await game.playTo('* Town Square *');
    await game.press('n');
    const left = await game.screenText();
    const files = (await readdir(recordings)).filter((name) => name.endsWith('.rec')).sort();
    assert.ok(files.length >= 5);
    for (const name of files) {
      const text = await readFile(join(recordings, name), 'utf8');
      const end = text.match(/^end ([0-9a-f]{8})$/m)[1];
      const ended = await page.evaluate(() => window.wyrmdelve.gamesEnded());
      await page.locator('#recording-file').setInputFiles(join(recordings, name));
      // + six times: from the recorded pace to instant.
      for (let i = 0; i < 6; ++i) await page.keyboard.press('+');
      // The game closed for watching ends too, before the first.
      const count = ended + (name === files[0] ? 2 : 1);
      await page.waitForFunction((n) => window.wyrmdelve.gamesEnded() === n, count,
        { timeout: 60000 });
      assert.equal(await page.evaluate(() => window.wyrmdelve.finalScreen()), end, name);
      assert.equal((await game.rowText(25)).trim(), '', 'the farewell has no replay state row');
    }
    await game.screenshot('watched');
    await page.getByRole('button', { name: 'Continue' }).click();
    await game.settle();
    assert.equal(await game.screenText(), left, 'the game closed for watching goes on');
    assert.deepEqual(game.errors, []);
  });
});

test('a recording of any size is read through in the page, a part at a time', async () => {
  await withGame(async ({ game, page }) => {
    const folder = await mkdtemp(join(tmpdir(), 'wyrmdelve-large-'));
    try {
      // Past 64 MiB of sound lines (where a limit once stood), then a fault.
      const header = 'wyrmdelve-recording 2\ngame 0.1.0\nseed 1\n';
      const line = `key 86400000 hex:${'7a'.repeat(32)} 00000000\n`;
      const lines = Math.ceil((65 * 1024 * 1024) / line.length);
      const file = join(folder, 'large.rec');
      await writeFile(file, Buffer.concat([
        Buffer.from(header), Buffer.alloc(lines * line.length, line), Buffer.from('bogus\n'),
      ]));
      await page.locator('#recording-file').setInputFiles(file);
      await page.waitForFunction(() => window.wyrmdelve.notice().includes('cannot be watched'),
        null, { timeout: 60000 });
      assert.equal(await page.evaluate(() => window.wyrmdelve.notice()),
        `The recording cannot be watched: line ${lines + 4} is no event of a recording: 'bogus'.`);
    } finally {
      await rm(folder, { recursive: true, force: true });
    }
    assert.deepEqual(game.errors, []);
  });
});

// Run in the page before its own script, on every load.
const storageCases = [
  {
    what: 'refused',
    before: () => {
      Object.defineProperty(window, 'localStorage', {
        get() { throw new DOMException('The storage is off', 'SecurityError'); },
      });
    },
    line: /does not let the page keep the game/,
  },
  {
    what: 'full',
    before: () => {
      Storage.prototype.setItem = () => {
        throw new DOMException('The quota has been exceeded.', 'QuotaExceededError');
      };
    },
    line: /storage is full/,
  },
  {
    what: 'a damaged game',
    before: () => {
      localStorage.setItem('wyrmdelve.recording',
        'wyrmdelve-recording 2\ngame 0.1.0\nseed 5\nkey 10 Space 0000000g\n');
    },
    line: /^The game kept in this browser cannot be continued: line 4 .+\.$/,
  },
];

test('storage refused, full or damaged: one line, and the game plays on', async () => {
  for (const { what, before, line } of storageCases) {
    await withGame({ before }, async ({ game, page }) => {
      await game.pastTitle();
      await game.press(' ');
      await game.waitForText('Enter your name adventurer:');
      assert.match(await page.evaluate(() => window.wyrmdelve.notice()), line, what);
      assert.equal(await page.locator('#notice').isVisible(), true, what);
      assert.deepEqual(game.errors, [], what);
    });
  }
});

test('a game that is over (the hero died) is not offered: a new game starts', async () => {
  const died = await readFile(join(recordings, 'death.rec'), 'utf8');
  const before = `localStorage.setItem('wyrmdelve.recording', ${JSON.stringify(died)});`;
  await withGame({ before }, async ({ game, page }) => {
    await game.pastTitle();
    assert.equal(await page.evaluate(() => window.wyrmdelve.continueOffered()), false);
    assert.equal(await page.evaluate(() => window.wyrmdelve.notice()), '');
    assert.match(await kept(page), /^wyrmdelve-recording 2\n/, 'the new game is kept instead');
  });
});
