// Wyrmdelve's web page: draws the game's 80x25 text screen on a canvas,
// hands the player's keys to the game and keeps its time. The game itself
// (wyrmdelve.js + wyrmdelve.wasm) calls `present`, `nextKey`, `sleep` and
// `speak` on the object given to it at start, and the calls of the kept
// game, its files and the start offer, `offerStart` among them (see "The
// game kept in this browser" below).
'use strict';

(() => {
  const COLUMNS = 80;
  const ROWS = 25;
  // One cell at the smallest scale: the PC's 8x16 text-mode character box.
  const CELL_WIDTH = 8;
  const CELL_HEIGHT = 16;
  // How long the screen must stay unchanged before it is read out (ms).
  const SPEAKING_PAUSE = 300;

  // The 16 PC text colours (the CGA palette), by the game's colour number.
  const PALETTE = [
    '#000000', '#0000aa', '#00aa00', '#00aaaa', '#aa0000', '#aa00aa', '#aa5500', '#aaaaaa',
    '#555555', '#5555ff', '#55ff55', '#55ffff', '#ff5555', '#ff55ff', '#ffff55', '#ffffff',
  ];

  // ---- Keys: the same key texts as on a terminal. A key that produces an
  // ASCII character is its code (Enter 13, Escape 27, Backspace 8); a key
  // that produces none is 256 plus its PC scan code; any other character is
  // UNICODE_KEYS plus its code point, which the game takes if its screen
  // can show it (the accented letters of a name) and ignores otherwise.
  const UNICODE_KEYS = 512;
  const CHARACTER_KEYS = { Enter: 13, Escape: 27, Backspace: 8 };
  const SCAN_CODES = {
    ArrowUp: 72, ArrowDown: 80, ArrowLeft: 75, ArrowRight: 77,
    Home: 71, End: 79, PageUp: 73, PageDown: 81, Insert: 82, Delete: 83,
    F1: 59, F2: 60, F3: 61, F4: 62, F5: 63, F6: 64, F7: 65, F8: 66, F9: 67, F10: 68,
    F11: 133, F12: 134,
  };

  // The game's code for a key event, or null for a key that is not the game's.
  // Keys held with Ctrl, Alt or Meta are the browser's and the system's
  // (Ctrl-R, Ctrl-W, Alt-Left...); AltGr, which types characters, is not.
  function keyCodeFor(event) {
    if (event.isComposing) return null;
    const altGraph = typeof event.getModifierState === 'function' && event.getModifierState('AltGraph');
    if (!altGraph && (event.ctrlKey || event.altKey || event.metaKey)) return null;
    if (Object.hasOwn(CHARACTER_KEYS, event.key)) return CHARACTER_KEYS[event.key];
    if (Object.hasOwn(SCAN_CODES, event.key)) return 256 + SCAN_CODES[event.key];
    if ([...event.key].length === 1) {
      const code = event.key.codePointAt(0);
      if (code >= 32 && code <= 126) return code;
      if (code > 126) return UNICODE_KEYS + code;
    }
    return null;  // Tab keeps moving the focus; control characters are no key of the game
  }

  // The function keys reach the game (which ignores them) and still do what
  // the browser does with them: F5 reloads, F11 goes full screen, F12 opens
  // the developer tools.
  function leftToBrowser(event) {
    return /^F[0-9]+$/.test(event.key);
  }

  // ---- The screen.
  const LIGHT_SHADE = 0x2591;
  const MEDIUM_SHADE = 0x2592;
  const DARK_SHADE = 0x2593;
  const CROSS = 0x253c;
  const FULL_BLOCK = 0x2588;

  // Which dots of a shade are in the foreground colour, on a 4x2 repeat.
  const SHADE_DOTS = {
    [LIGHT_SHADE]: (x, y) => (x + 2 * (y % 2)) % 4 === 0,
    [MEDIUM_SHADE]: (x, y) => (x + y) % 2 === 0,
    [DARK_SHADE]: (x, y) => (x + 2 * (y % 2)) % 4 !== 2,
  };

  const character = (cell) => cell & 0xffff;
  const foreground = (cell) => (cell >>> 16) & 0x0f;
  const background = (cell) => (cell >>> 20) & 0x0f;

  // Draws the cells at a whole number of device pixels per dot, so every
  // cell starts and ends on a device pixel: the block and shade characters
  // are drawn as rectangles that meet their neighbours without a seam.
  class Renderer {
    constructor(canvas) {
      this.canvas = canvas;
      this.context = canvas.getContext('2d', { alpha: false });
      this.cells = new Uint32Array(COLUMNS * ROWS).fill(0x00070020);
      this.drawn = new Uint32Array(COLUMNS * ROWS);
      this.cursor = { row: 1, column: 1, visible: false };
      this.drawnCursor = -1;
      this.scale = 0;
      this.tiles = new Map();
    }

    // Picks the largest whole scale at which the screen fits the space left
    // (in CSS pixels, the screen's own border and padding already taken off).
    // Where even the smallest does not fit (a small phone), the screen is
    // shrunk to fit, and still drawn sharp: each dot of the canvas is shown
    // as the nearest one, never blurred into its neighbours.
    fit(width, height) {
      const ratio = window.devicePixelRatio || 1;
      const fits = Math.min(
        (width * ratio) / (COLUMNS * CELL_WIDTH), (height * ratio) / (ROWS * CELL_HEIGHT));
      const scale = Math.max(1, Math.floor(fits));
      const shown = Math.min(scale, fits);
      this.canvas.style.width = `${(COLUMNS * CELL_WIDTH * shown) / ratio}px`;
      this.canvas.style.height = `${(ROWS * CELL_HEIGHT * shown) / ratio}px`;
      this.canvas.style.imageRendering = 'pixelated';
      if (scale === this.scale && ratio === this.ratio) return;
      this.scale = scale;
      this.ratio = ratio;
      this.canvas.width = COLUMNS * CELL_WIDTH * scale;
      this.canvas.height = ROWS * CELL_HEIGHT * scale;
      this.tiles.clear();
      this.font = this.fontFor(scale);
      this.drawn.fill(0xffffffff);
      this.draw();
    }

    // The largest monospace font whose characters fit the cell.
    fontFor(scale) {
      const family = '"DejaVu Sans Mono", "Liberation Mono", Menlo, Consolas, monospace';
      this.context.font = `100px ${family}`;
      const width = this.context.measureText('M').width / 100;
      const size = Math.min(CELL_HEIGHT * scale * 0.9, (CELL_WIDTH * scale) / width);
      return `${Math.floor(size)}px ${family}`;
    }

    show(cells, row, column, visible) {
      this.cells.set(cells);
      this.cursor = { row, column: Math.min(column, COLUMNS), visible };
      this.draw();
    }

    draw() {
      const cursorAt = this.cursor.visible
        ? (this.cursor.row - 1) * COLUMNS + (this.cursor.column - 1) : -1;
      for (let i = 0; i < this.cells.length; ++i) {
        if (this.cells[i] !== this.drawn[i] || i === cursorAt || i === this.drawnCursor) {
          this.drawCell(i, i === cursorAt);
        }
      }
      this.drawnCursor = cursorAt;
    }

    drawCell(index, withCursor) {
      const cell = this.cells[index];
      const width = CELL_WIDTH * this.scale;
      const height = CELL_HEIGHT * this.scale;
      const x = (index % COLUMNS) * width;
      const y = Math.floor(index / COLUMNS) * height;
      this.context.drawImage(this.tile(cell), x, y);
      this.drawn[index] = cell;
      if (withCursor) {
        // The line reader's cursor: an underline, as on a PC.
        this.context.fillStyle = PALETTE[foreground(cell)];
        this.context.fillRect(x, y + height - 2 * this.scale, width, 2 * this.scale);
        this.drawn[index] = 0xffffffff;
      }
    }

    // One cell's picture, drawn once per character and colours and kept.
    tile(cell) {
      let tile = this.tiles.get(cell);
      if (tile) return tile;
      const s = this.scale;
      tile = document.createElement('canvas');
      tile.width = CELL_WIDTH * s;
      tile.height = CELL_HEIGHT * s;
      const g = tile.getContext('2d', { alpha: false });
      const ch = character(cell);
      const fg = PALETTE[foreground(cell)];
      g.fillStyle = PALETTE[background(cell)];
      g.fillRect(0, 0, tile.width, tile.height);
      g.fillStyle = fg;
      if (ch === FULL_BLOCK) {
        g.fillRect(0, 0, tile.width, tile.height);
      } else if (Object.hasOwn(SHADE_DOTS, ch)) {
        const dot = SHADE_DOTS[ch];
        for (let dy = 0; dy < CELL_HEIGHT; ++dy) {
          for (let dx = 0; dx < CELL_WIDTH; ++dx) {
            if (dot(dx, dy)) g.fillRect(dx * s, dy * s, s, s);
          }
        }
      } else if (ch === CROSS) {
        // Lines through the middle that reach every edge, so crosses join.
        g.fillRect(3 * s, 0, s, tile.height);
        g.fillRect(0, 7 * s, tile.width, s);
      } else if (ch !== 0x20) {
        g.font = this.font;
        g.textAlign = 'center';
        g.textBaseline = 'middle';
        g.fillText(String.fromCodePoint(ch), tile.width / 2, tile.height / 2 + s);
      }
      this.tiles.set(cell, tile);
      return tile;
    }

    rowText(row) {
      let text = '';
      for (let column = 0; column < COLUMNS; ++column) {
        text += String.fromCodePoint(character(this.cells[(row - 1) * COLUMNS + column]));
      }
      return text;
    }

    cellAt(row, column) {
      return this.cells[(row - 1) * COLUMNS + (column - 1)];
    }
  }

  // ---- The game kept in this browser. The game hands the page its
  // recording line by line as it is played (the same text a terminal's
  // --record writes), and the page stores every line in local storage as it
  // comes, so a closed tab or a reload loses nothing: on the next load the
  // game continues it, as `wyrmdelve --resume` does. Where the storage is
  // refused (a private window) or full, the page says so in one line and the
  // game plays on unkept; nothing throws.
  const KEPT_ITEM = 'wyrmdelve.recording';
  // What the game's start offer answers, and when it is asked.
  const CHOSE_NEW_GAME = 0;
  const CHOSE_CONTINUE = 1;
  const CHOSE_WATCH = 2;
  const MOMENT_LOADED = 0;

  function createKeeper(say) {
    let text = null;  // the recording as the game wrote it, or as stored, read once
    let keeping = true;  // false once the storage has failed this time
    const failed = (error) => {
      keeping = false;
      say(error && error.name === 'QuotaExceededError'
        ? "The browser's storage is full: this game is no longer kept here (Download this game saves it)."
        : 'This browser does not let the page keep the game (a private window?): it plays on without being kept.');
    };
    const keeper = {
      text() {
        if (text === null) {
          text = '';
          try {
            text = window.localStorage.getItem(KEPT_ITEM) ?? '';
          } catch (error) {
            failed(error);
          }
        }
        return text;
      },
      // The kept recording becomes the text (anew), or grows by it.
      keep(anew, part) {
        text = anew ? part : keeper.text() + part;
        if (!keeping) return;
        try {
          window.localStorage.setItem(KEPT_ITEM, text);
        } catch (error) {
          failed(error);
        }
      },
    };
    return keeper;
  }

  // Download this game saves the kept recording as a .rec file, which the
  // terminal program replays (wyrmdelve --replay FILE).
  function downloadRecording(text) {
    const now = new Date();
    const two = (n) => String(n).padStart(2, '0');
    const link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([text], { type: 'text/plain' }));
    link.download = `wyrmdelve-${now.getFullYear()}-${two(now.getMonth() + 1)}-${two(now.getDate())}`
      + `-${two(now.getHours())}${two(now.getMinutes())}.rec`;
    document.body.append(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 60000);
  }

  // The start offer, the game's files and the notice: the page's controls of
  // the kept game. `game` is what the page's other half lends them: the
  // canvas, the key queue's close, and the `playing` switch.
  function createGameFiles(game) {
    const playAgain = document.getElementById('play-again');
    const startOffer = document.getElementById('start-offer');
    const continueButton = document.getElementById('continue');
    const notice = document.getElementById('notice');
    const picker = document.getElementById('recording-file');
    const say = (line) => {
      notice.textContent = line;
      notice.hidden = false;
    };
    const keeper = createKeeper(say);
    let decide = null;  // ends the offer on show with the player's choice
    let toWatch = null;  // a recording opened from the disk, until the game takes it
    let watched = null;  // the one the game reads, a part at a time
    let readProblem = '';
    let finalScreen = null;
    let gamesEnded = 0;

    // Shows the offer and waits for a choice; keys typed meanwhile are dropped.
    const offer = (shown, focused) => {
      game.setPlaying(false);
      document.getElementById('loading').hidden = true;
      shown.hidden = false;
      focused.focus();
      return new Promise((resolve) => {
        decide = (choice) => {
          decide = null;
          shown.hidden = true;
          game.setPlaying(true);
          game.canvas.focus();
          resolve(choice);
        };
      });
    };
    const takeRecording = () => {
      watched = toWatch;
      toWatch = null;
      return CHOSE_WATCH;
    };
    playAgain.addEventListener('click', () => decide?.(CHOSE_NEW_GAME));
    continueButton.addEventListener('click', () => decide?.(CHOSE_CONTINUE));
    document.getElementById('new-game').addEventListener('click', () => decide?.(CHOSE_NEW_GAME));
    document.getElementById('download').addEventListener('click', () => {
      const text = keeper.text();
      if (text === '') say('There is no game to download yet.');
      else downloadRecording(text);
      game.canvas.focus();
    });
    document.getElementById('watch').addEventListener('click', () => picker.click());
    picker.addEventListener('change', async () => {
      const file = picker.files[0];
      picker.value = '';
      game.canvas.focus();
      if (!file) return;
      // Read as the game replays it, however large; whether it can be read
      // at all is known now.
      try {
        await file.slice(0, 1).arrayBuffer();
      } catch (error) {
        say(`${file.name} cannot be read: ${error.message}`);
        return;
      }
      toWatch = file;
      // The offer on show takes it at once; a game or a replay that is
      // running is closed first, and the game then asks for what is next.
      if (decide) decide(takeRecording());
      else game.close();
    });

    return {
      say,
      keep: (anew, part) => keeper.keep(anew, part),
      text: () => keeper.text(),
      // Up to `room` bytes of the watched recording from `offset` on, or
      // null (and the reason, readProblem) when it can no longer be read.
      async readWatched(offset, room) {
        try {
          return new Uint8Array(await watched.slice(offset, offset + room).arrayBuffer());
        } catch (error) {
          readProblem = error.message;
          return null;
        }
      },
      readProblem: () => readProblem,
      gameEnded(checksum) {
        finalScreen = checksum;
        ++gamesEnded;
      },
      // The ways to go on: Continue (when the kept game can) beside New
      // game; on load, with nothing to continue, a new game at once; after
      // a farewell, Play again as ever.
      offerStart(moment, canContinue) {
        game.reopen();
        if (toWatch !== null) return Promise.resolve(takeRecording());
        if (canContinue) return offer(startOffer, continueButton);
        if (moment === MOMENT_LOADED) return Promise.resolve(CHOSE_NEW_GAME);
        return offer(playAgain, playAgain);
      },
      finalScreen: () => finalScreen,
      gamesEnded: () => gamesEnded,
      notice: () => (notice.hidden ? '' : notice.textContent),
    };
  }

  // ---- The page.
  function start() {
    const canvas = document.getElementById('screen');
    const loading = document.getElementById('loading');
    const screenText = document.getElementById('screen-text');
    const header = document.querySelector('header');
    const renderer = new Renderer(canvas);

    // The space the screen really has: the window less its scroll bars,
    // the header, and the screen's own border and padding.
    const space = () => {
      const style = getComputedStyle(canvas);
      const sum = (...names) => names.reduce((total, name) => total + parseFloat(style[name]), 0);
      const root = document.documentElement;
      return {
        width: root.clientWidth - sum('borderLeftWidth', 'borderRightWidth', 'paddingLeft',
          'paddingRight'),
        height: root.clientHeight - header.offsetHeight - sum('borderTopWidth',
          'borderBottomWidth', 'paddingTop', 'paddingBottom'),
      };
    };
    // A larger screen makes the page taller, which can bring in a vertical
    // scroll bar and so take width away: the screen is fitted again into
    // what is left, once, so that it never ends wider than the window.
    const fit = () => {
      for (let pass = 0; pass < 2; ++pass) {
        const { width, height } = space();
        renderer.fit(width, height);
      }
    };
    window.addEventListener('resize', fit);
    fit();

    // Keys typed while the game is busy (drawing, pausing) wait here in order.
    const keys = [];
    // What the game's waits answer once the page has closed the game.
    const CLOSED = -1;
    let keyWaiter = null;
    let playing = true;  // false while the farewell offers a new game
    let closing = false;  // the page closes the running game (a recording opened)
    let sleeper = null;  // wakes the game's pause early when it is closed
    let presents = 0;
    let firstFrameAt = null;
    let spoken = '';
    let toSpeak = '';
    let speakSoon = null;

    canvas.addEventListener('keydown', (event) => {
      const code = keyCodeFor(event);
      if (code === null) return;
      if (!leftToBrowser(event)) event.preventDefault();
      if (!playing) return;
      if (keyWaiter) {
        const wake = keyWaiter;
        keyWaiter = null;
        wake(code);
      } else {
        keys.push(code);
      }
    });
    // A click anywhere but on a control gives the keys back to the game.
    document.addEventListener('click', (event) => {
      if (!event.target.closest('button, a')) canvas.focus();
    });

    // A watched replay's looks for the watcher's keys: a key within the
    // time (0 for none), or at once from the queue.
    const keyWaits = () => ({
      nextKeyWithin(milliseconds) {
        if (closing) return Promise.resolve(CLOSED);
        if (keys.length > 0) return Promise.resolve(keys.shift());
        return new Promise((resolve) => {
          const timer = setTimeout(() => { keyWaiter = null; resolve(0); }, milliseconds);
          keyWaiter = (code) => { clearTimeout(timer); resolve(code); };
        });
      },
      queuedKey() {
        if (closing) return CLOSED;
        return keys.length > 0 ? keys.shift() : 0;
      },
    });
    const files = createGameFiles({
      canvas,
      setPlaying(on) {
        playing = on;
        keys.length = 0;
      },
      // Ends the running game's wait at once; its waits answer CLOSED.
      close() {
        closing = true;
        keys.length = 0;
        if (keyWaiter) {
          const wake = keyWaiter;
          keyWaiter = null;
          wake(CLOSED);
        }
        if (sleeper) sleeper();
      },
      reopen() {
        closing = false;
      },
    });

    const page = {
      present(cells, row, column, visible) {
        renderer.show(cells, row, column, visible);
        ++presents;
        if (firstFrameAt === null) {
          firstFrameAt = performance.now();
          loading.hidden = true;
        }
      },
      // The screen's text, given each time the game waits: for a key
      // (`settled`), the farewell included, or for a pause, as the title's
      // animation does. A wait for a key is read out once the player pauses,
      // not after every typed letter; an animation is read out as it goes,
      // at most once every SPEAKING_PAUSE, so the text never stays behind.
      speak(text, settled) {
        toSpeak = text;
        if (!settled && speakSoon !== null) return;
        clearTimeout(speakSoon);
        speakSoon = setTimeout(() => {
          speakSoon = null;
          if (toSpeak !== spoken) {
            spoken = toSpeak;
            screenText.textContent = toSpeak;
          }
        }, SPEAKING_PAUSE);
      },
      nextKey() {
        if (closing) return Promise.resolve(CLOSED);
        if (keys.length > 0) return Promise.resolve(keys.shift());
        return new Promise((resolve) => { keyWaiter = resolve; });
      },
      // Resolves true when the page closed the game meanwhile.
      sleep(milliseconds) {
        if (closing) return Promise.resolve(true);
        return new Promise((resolve) => {
          const timer = setTimeout(() => { sleeper = null; resolve(false); }, milliseconds);
          sleeper = () => { clearTimeout(timer); sleeper = null; resolve(true); };
        });
      },
      ...keyWaits(),
      ...files,
    };

    // What the browser tests read: the cells as the game drew them.
    window.wyrmdelve = {
      rowText: (row) => renderer.rowText(row),
      fg: (row, column) => foreground(renderer.cellAt(row, column)),
      bg: (row, column) => background(renderer.cellAt(row, column)),
      screenText: () => Array.from({ length: ROWS }, (_, i) => renderer.rowText(i + 1)).join('\n'),
      // True when the game waits for a key and none is queued.
      idle: () => keyWaiter !== null && keys.length === 0,
      newGameOffered: () => !document.getElementById('play-again').hidden,
      // The kept game and the files: the last game's final screen (its
      // checksum, as a recording's end line has it), how many games (played
      // or watched) have ended, and the notice's line.
      finalScreen: files.finalScreen,
      gamesEnded: files.gamesEnded,
      notice: files.notice,
      continueOffered: () => !document.getElementById('start-offer').hidden,
      presents: () => presents,
      firstFrameAt: () => firstFrameAt,
      scale: () => renderer.scale,
      keyCodeFor,
    };

    canvas.focus();
    startWyrmdelve({ page }).catch((error) => {
      loading.hidden = false;
      // Browsers fetch no WebAssembly from a page opened as a file: that
      // likeliest reason comes first, in words, and the browser's own after.
      loading.textContent = window.location.protocol === 'file:'
        ? 'Opened from a file, the page cannot load the game (wyrmdelve.wasm): serve its folder'
          + ' from a web server (python3 -m http.server -d FOLDER) and open that address.'
          + ` (The browser said: ${error}.)`
        : `The game could not start: ${error}.`;
    });
  }

  window.addEventListener('load', start);
})();
