// The title's walls in the browser's own pixels: the block and shade cells
// meet without a seam, at a whole-number scale of the 8x16 character box.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { withGame } from './support.mjs';

const PALETTE = {
  7: [0xaa, 0xaa, 0xaa],  // light grey: the wall
  8: [0x55, 0x55, 0x55],  // dark grey: the tower
};

test('the walls have no gaps between rows or cells', async () => {
  // Room for twice the 640x400 screen, not three times.
  await withGame({ width: 1400, height: 900 }, async ({ game, page }) => {
    await game.pastTitle();
    const scale = await page.evaluate(() => window.wyrmdelve.scale());
    assert.equal(scale, 2);
    const box = await page.locator('#screen').boundingBox();
    assert.deepEqual([box.width, box.height], [1280, 800], 'shown at exactly twice its size');

    const shot = await page.locator('#screen').screenshot();
    await game.screenshot('walls');
    // The screenshot's pixels, read back in the page.
    const pixelsAt = (points) => page.evaluate(async ([png, list]) => {
      const image = new Image();
      image.src = `data:image/png;base64,${png}`;
      await image.decode();
      const canvas = document.createElement('canvas');
      canvas.width = image.width;
      canvas.height = image.height;
      const context = canvas.getContext('2d');
      context.drawImage(image, 0, 0);
      const { data } = context.getImageData(0, 0, image.width, image.height);
      return list.map(([x, y]) => Array.from(data.slice((y * image.width + x) * 4, (y * image.width + x) * 4 + 3)));
    }, [shot.toString('base64'), points]);

    const cellWidth = 8 * scale;
    const cellHeight = 16 * scale;
    const runs = [
      // Down through the two full rows of the wall's body, in several columns,
      // crossing the seam between rows 15 and 16.
      ...[1, 10, 27, 50, 76].map((column) => ({
        what: `the wall down column ${column}`, colour: 7,
        points: Array.from({ length: 2 * cellHeight }, (_, dy) => [
          (column - 1) * cellWidth + cellWidth / 2, 14 * cellHeight + dy]),
      })),
      // Across the wall's rows, every pixel from column 1 to 76, crossing every cell seam.
      ...[15, 16].map((row) => ({
        what: `the wall along row ${row}`, colour: 7,
        points: Array.from({ length: 76 * cellWidth }, (_, x) => [x, (row - 1) * cellHeight + 1]),
      })),
      // The tower: rows 8 to 11 are full blocks in columns 31 to 37.
      ...[31, 34, 37].map((column) => ({
        what: `the tower down column ${column}`, colour: 8,
        points: Array.from({ length: 4 * cellHeight }, (_, dy) => [
          (column - 1) * cellWidth + 1, 7 * cellHeight + dy]),
      })),
    ];
    for (const run of runs) {
      const pixels = await pixelsAt(run.points);
      const off = pixels.findIndex((p) => p.join() !== PALETTE[run.colour].join());
      assert.equal(off, -1, `${run.what}: pixel ${JSON.stringify(run.points[off])} is ${pixels[off]}`);
    }
  });
});

test('a window too small for the screen shows it whole, shrunk to fit', async () => {
  await withGame({ width: 480, height: 400 }, async ({ game, page }) => {
    await game.pastTitle();
    const box = await page.locator('#screen').boundingBox();
    assert.ok(box.width <= 480 && box.width >= 440, `width ${box.width}`);
    assert.equal(Math.round(box.height * 80 * 8), Math.round(box.width * 25 * 16), 'still 80x25');
    assert.equal(await page.evaluate(() => getComputedStyle(document.getElementById('screen')).imageRendering),
      'pixelated', 'shrunk, each dot is still shown as the nearest one, not blurred');
    await game.screenshot('small-window');
  });
});
