// Wyrmdelve's web page: draws the game's 80x25 text screen on a canvas,
// hands the player's keys to the game and keeps its time. The game itself
// (wyrmdelve.js + wyrmdelve.wasm) calls `present`, `nextKey`, `sleep` and
// `speak` on the object given to it at start, and the calls of the kept
// games, their files and the start offer, `offerStart` among them (see
// "The games kept in this browser" below).
'use strict';

(() => {
  const COLUMNS = 80;
  const ROWS = 25;
  // One cell at the smallest scale: the PC's 8x16 text-mode character box.
  const CELL_WIDTH = 8;
  const CELL_HEIGHT = 16;
  // The finest a touch screen's canvas is drawn (a 4x scale is 2560x1600).
  const LARGEST_FILLING_SCALE = 4;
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

  // ---- The phone's keyboard. It types into a field kept out of sight,
  // whose every change becomes the game's keys, as the same characters
  // typed on a keyboard would: letters and digits (accented ones too,
  // which the game takes where its screen can show them), Enter and
  // Backspace. The field is emptied after each, so nothing typed there
  // stays as text. What a keyboard composes (its suggestions, accents held
  // down) is followed as it changes: a letter added is typed, one taken
  // back is a Backspace.
  const FIELD_REST = ' ';  // what the field holds between keys, for Backspace to take

  function listenToTypedText(field, deliver) {
    let composed = [];
    const rest = () => {
      field.value = FIELD_REST;
      field.setSelectionRange(FIELD_REST.length, FIELD_REST.length);
    };
    const type = (characters) => {
      for (const character of characters) {
        const code = character === '\n' || character === '\r' ? CHARACTER_KEYS.Enter
          : keyCodeFor({ key: character });
        if (code !== null) deliver(code);
      }
    };
    field.addEventListener('focus', rest);
    field.addEventListener('compositionstart', () => { composed = []; });
    field.addEventListener('compositionend', () => {
      composed = [];
      rest();
    });
    field.addEventListener('input', (event) => {
      const typed = event.data ?? field.value.slice(FIELD_REST.length);
      switch (event.inputType) {
        case 'insertCompositionText': {
          const now = [...typed];
          let same = 0;
          while (same < composed.length && same < now.length && composed[same] === now[same]) ++same;
          for (let i = same; i < composed.length; ++i) deliver(CHARACTER_KEYS.Backspace);
          type(now.slice(same));
          composed = now;
          return;  // the keyboard's composing stays until it ends it
        }
        case 'insertLineBreak':
        case 'insertParagraph':
          deliver(CHARACTER_KEYS.Enter);
          break;
        case 'deleteContentBackward':
        case 'deleteWordBackward':
        case 'deleteSoftLineBackward':
          deliver(CHARACTER_KEYS.Backspace);
          break;
        default:
          if (event.inputType.startsWith('insert')) type(typed);
      }
      if (!event.isComposing) rest();
    });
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
    // as the nearest one, never blurred into its neighbours. A touch screen
    // is filled instead (`fill`): the 80 columns span a phone's width, or
    // the 25 rows its height held sideways, drawn at the next whole scale
    // and shown a little smaller, as sharp.
    fit(width, height, fill) {
      const ratio = window.devicePixelRatio || 1;
      const fits = Math.min(
        (width * ratio) / (COLUMNS * CELL_WIDTH), (height * ratio) / (ROWS * CELL_HEIGHT));
      const scale = fill ? Math.min(LARGEST_FILLING_SCALE, Math.max(1, Math.ceil(fits)))
        : Math.max(1, Math.floor(fits));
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

  // ---- The games kept in this browser. The game hands the page its
  // recording line by line as it is played (the same text a terminal's
  // --record writes), and the page stores every line in local storage as it
  // comes, so a closed tab or a reload loses nothing: on the next load the
  // game continues it, as `wyrmdelve --resume` does. The page keeps the
  // newest KEPT_GAMES games, each in a place of its own (the first place is
  // the one item earlier versions of the page kept their one game in). Where
  // the storage is refused (a private window) or full, the page says so in
  // one line and the game plays on unkept; nothing throws.
  const KEPT_ITEM = 'wyrmdelve.recording';
  const KEPT_GAMES = 5;
  const recordingItem = (place) => (place === 0 ? KEPT_ITEM : `${KEPT_ITEM}.${place}`);
  // When a game was last played, stored only while more than one game is
  // kept (one game needs no order): a game without it counts as the oldest.
  const playedItem = (place) => `wyrmdelve.played.${place}`;
  const STAMP_EVERY = 5000;
  // What the game's start offer answers, and when it is asked.
  const CHOSE_NEW_GAME = 0;
  const CHOSE_CONTINUE = 1;
  const CHOSE_WATCH = 2;
  const CHOSE_LOOK_AGAIN = 3;
  const MOMENT_LOADED = 0;
  const MOMENT_AFTER_GAME = 1;
  // What the game found a kept game to be when it played it through.
  const KEPT_CAN_GO_ON = 0;
  const KEPT_OVER = 1;
  const KEPT_DAMAGED = 2;

  // The browser's local storage, read and written without ever throwing:
  // its first failure is told in one line, and writing stops after it.
  function createStore(say) {
    let writing = true;
    let told = false;
    const failed = (error) => {
      writing = false;
      if (told) return;
      told = true;
      say(error && error.name === 'QuotaExceededError'
        ? "The browser's storage is full: this game is no longer kept here (Download this game saves it)."
        : 'This browser does not let the page keep the game (a private window?): it plays on without being kept.');
    };
    return {
      get(item) {
        try {
          return window.localStorage.getItem(item) ?? '';
        } catch (error) {
          failed(error);
          return '';
        }
      },
      set(item, text) {
        if (!writing) return;
        try {
          window.localStorage.setItem(item, text);
        } catch (error) {
          failed(error);
        }
      },
      remove(item) {
        try {
          window.localStorage.removeItem(item);
        } catch {
          // Nothing to do: a storage that cannot be written keeps nothing new.
        }
      },
    };
  }

  // One tab at a time plays a kept game, as one terminal at a time holds a
  // recording's lock: the tab holds the browser's lock of the game's place
  // (Web Locks) while it plays it. Resolves { release } once held, or null
  // when another tab holds it; `steal` takes it from that tab, whose `lost`
  // is then called. Where the browser has no Web Locks (a page served over
  // plain http from another machine) every place counts as free.
  const lockName = (place) => `wyrmdelve.game.${place}`;
  function holdPlace(place, steal, lost) {
    if (!navigator.locks) return Promise.resolve({ release: () => Promise.resolve() });
    return new Promise((resolve) => {
      let letGo = null;
      const held = new Promise((done) => { letGo = done; });
      const request = navigator.locks.request(lockName(place),
        steal ? { steal: true } : { ifAvailable: true }, (lock) => {
          if (!lock) {
            resolve(null);
            return undefined;
          }
          // Resolves once the lock is free for any tab.
          resolve({ release: () => { letGo(); return ended; } });
          return held;
        });
      const ended = request.catch((error) => {
        if (error.name === 'AbortError') lost();
        resolve(null);
      });
    });
  }

  // The places other tabs play in now.
  async function placesHeld() {
    if (!navigator.locks) return new Set();
    const { held } = await navigator.locks.query();
    return new Set(held.map((lock) => lock.name));
  }

  const whenPlayed = (played) => new Date(played).toLocaleString(undefined,
    { day: 'numeric', month: 'short', hour: '2-digit', minute: '2-digit' });
  const keysIn = (text) => (text.match(/^key /gm) || []).length;
  // A kept game as the player is told of it: by when, or by its length.
  const theGame = ({ played, text }) => (played ? `the kept game last played ${whenPlayed(played)}`
    : `the kept game of ${keysIn(text)} keys`);

  // The kept games: the newest few, looked at when the game asks, the one
  // this tab plays, and the place a new game takes.
  function createShelf(say, stopped) {
    const store = createStore(say);
    let games = [];  // as last looked at, newest first: { place, text, played, elsewhere }
    const found = new Map();  // place -> { text, kept }: what the game found the text to be
    let playing = null;  // { place, holding } of the game this tab plays and keeps
    let letGoOf = Promise.resolve();  // resolves once the last place this tab held is free
    let own = '';  // the recording of the game this tab plays or played last
    let stampedAt = 0;

    const keptOf = (place, text) => {
      const known = found.get(place);
      return known && known.text === text ? known.kept : null;
    };
    const describe = (entry) => {
      const keys = keysIn(entry.text);
      const when = entry.played ? `Last played ${whenPlayed(entry.played)}, a game of` : 'A game of';
      const kept = keptOf(entry.place, entry.text);
      const state = entry.elsewhere && kept === KEPT_CAN_GO_ON ? ': open in another tab'
        : kept === KEPT_OVER ? ': it came to its end'
          : kept === KEPT_DAMAGED ? ': it cannot be continued' : '';
      return `${when} ${keys} keys${state}`;
    };
    const named = (entry) => (games.length === 1 || !entry.played ? 'The game kept in this browser'
      : `The game kept in this browser last played ${whenPlayed(entry.played)}`);
    const othersKept = (mine) => Array.from({ length: KEPT_GAMES }, (_, place) => place)
      .some((place) => place !== mine && store.get(recordingItem(place)) !== '');
    // The time this tab's game was played, kept once it is one of several:
    // at its start, then at most every STAMP_EVERY as it is played (the
    // other places are looked at no more often than that).
    const stamp = (now) => {
      if (!now && Date.now() - stampedAt < STAMP_EVERY) return;
      stampedAt = Date.now();
      if (othersKept(playing.place)) store.set(playedItem(playing.place), String(stampedAt));
      else store.remove(playedItem(playing.place));
    };

    // Where a new game goes, best first: a game that came to its end (it
    // was offered for download at its farewell), one that cannot be
    // continued (the player was told), an empty place, then the game played
    // longest ago; never one that a tab plays.
    const placesForNewGame = (held) => {
      const places = [];
      for (let place = 0; place < KEPT_GAMES; ++place) {
        if (held.has(lockName(place))) continue;
        const text = store.get(recordingItem(place));
        const kept = text === '' ? null : keptOf(place, text);
        const rank = text === '' ? 2 : kept === KEPT_OVER ? 0 : kept === KEPT_DAMAGED ? 1 : 3;
        places.push({ place, text, rank, played: Number(store.get(playedItem(place))) || 0 });
      }
      return places.sort((a, b) => a.rank - b.rank || a.played - b.played);
    };

    const shelf = {
      // Ends this tab's hold of the game it played (its farewell, or a choice).
      letGo() {
        if (playing) letGoOf = playing.holding.release();
        playing = null;
        return letGoOf;
      },
      look() {
        shelf.letGo();
        games = [];
        for (let place = 0; place < KEPT_GAMES; ++place) {
          const text = store.get(recordingItem(place));
          if (text === '') continue;
          games.push({ place, text, played: Number(store.get(playedItem(place))) || 0, elsewhere: false });
        }
        games.sort((a, b) => b.played - a.played || a.place - b.place);
        return games.length;
      },
      text: (game) => games[game]?.text ?? '',
      judged(game, kept, reason) {
        const entry = games[game];
        found.set(entry.place, { text: entry.text, kept });
        if (kept === KEPT_DAMAGED) say(`${named(entry)} cannot be continued: ${reason}.`);
      },
      async markElsewhere() {
        const held = await placesHeld();
        for (const entry of games) entry.elsewhere = held.has(lockName(entry.place));
      },
      games: () => games,
      canGoOn: (entry) => keptOf(entry.place, entry.text) === KEPT_CAN_GO_ON,
      describe,
      // The game played longest ago that a new game would take the place
      // of now, or null when it takes a free place or a finished game's.
      givesWay() {
        const places = placesForNewGame(new Set(games.filter((entry) => entry.elsewhere)
          .map((entry) => lockName(entry.place))));
        const first = places[0];
        if (!first || first.rank < 3) return null;
        return games.find((entry) => entry.place === first.place) ?? null;
      },
      // A new game: this tab takes the best place free and keeps it there.
      async startNew() {
        own = '';
        const held = await placesHeld();
        for (const candidate of placesForNewGame(held)) {
          const holding = await holdPlace(candidate.place, false, () => shelf.lost(candidate.place));
          if (!holding) continue;
          // Another tab may have played there since it was looked at.
          if (store.get(recordingItem(candidate.place)) !== candidate.text) {
            holding.release();
            continue;
          }
          // A game played in another tab is played now, whether or not its
          // tab has stamped it yet.
          for (let place = 0; place < KEPT_GAMES; ++place) {
            if (held.has(lockName(place)) && store.get(playedItem(place)) === '') {
              store.set(playedItem(place), String(Date.now()));
            }
          }
          playing = { place: candidate.place, holding };
          stamp(true);
          if (candidate.rank === 3) {
            const told = theGame(candidate);
            say(`${told[0].toUpperCase()}${told.slice(1)} gave way to this new one.`);
          }
          return;
        }
        say('Every place for a kept game is in use in another tab: this game is not kept (Download this game saves it).');
      },
      // A kept game continued, or taken over from the tab that plays it:
      // read again once this tab holds it. False when another tab opened it
      // meanwhile.
      async take(game, steal) {
        const entry = games[game];
        const holding = await holdPlace(entry.place, steal, () => shelf.lost(entry.place));
        if (!holding) return false;
        playing = { place: entry.place, holding };
        entry.text = store.get(recordingItem(entry.place));
        stamp(true);
        return true;
      },
      // Another tab took this tab's game over: it stops here as it was (the
      // other tab goes on from all of it), and nothing more is stored from here.
      lost(place) {
        if (!playing || playing.place !== place) return;
        playing = null;
        say('This game was taken over in another tab, where it goes on: it stopped here as it was.');
        stopped();
      },
      keep(anew, part) {
        own = anew ? part : own + part;
        if (!playing) return;
        store.set(recordingItem(playing.place), own);
        stamp();
      },
      gameEnded(over) {
        if (playing) found.set(playing.place, { text: own, kept: over ? KEPT_OVER : KEPT_CAN_GO_ON });
      },
      // What Download this game saves: this tab's game, or else the newest kept.
      ownText: () => own || (games[0]?.text ?? ''),
    };
    return shelf;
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
  // the kept games. `game` is what the page's other half lends them: the
  // canvas, the key queue's close, and the `playing` switch.
  function createGameFiles(game) {
    const playAgain = document.getElementById('play-again');
    const startOffer = document.getElementById('start-offer');
    const keptList = document.getElementById('kept-games');
    const offerNote = document.getElementById('offer-note');
    const newGame = document.getElementById('new-game');
    const notice = document.getElementById('notice');
    const picker = document.getElementById('recording-file');
    // The notice holds the last few lines said, each once.
    const said = [];
    const say = (line) => {
      const at = said.indexOf(line);
      if (at >= 0) said.splice(at, 1);
      said.push(line);
      if (said.length > 3) said.shift();
      notice.textContent = said.join('\n');
      notice.hidden = false;
    };
    let takenOver = false;  // this tab's game was taken over: the offer comes again
    const shelf = createShelf(say, () => {
      takenOver = true;
      game.close();
    });
    let decide = null;  // ends the offer on show with the player's choice
    let chosenGame = 0;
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
          game.focusScreen();
          resolve(choice);
        };
      });
    };
    const takeRecording = () => {
      watched = toWatch;
      toWatch = null;
      return CHOSE_WATCH;
    };
    // The kept games on offer, newest first, each with its way to go on
    // (Continue, or Take over from the tab that has it) and its download.
    const showKeptGames = () => {
      keptList.replaceChildren();
      let first = null;
      shelf.games().forEach((entry, index) => {
        const row = document.createElement('li');
        const label = document.createElement('span');
        label.id = `kept-game-${index}`;
        label.textContent = shelf.describe(entry);
        row.append(label);
        const button = (text, act) => {
          const made = document.createElement('button');
          made.type = 'button';
          made.textContent = text;
          made.setAttribute('aria-describedby', label.id);
          made.addEventListener('click', act);
          row.append(made);
          return made;
        };
        if (shelf.canGoOn(entry)) {
          const go = button(entry.elsewhere ? 'Take over' : 'Continue',
            () => decide?.({ chose: CHOSE_CONTINUE, game: index, steal: entry.elsewhere }));
          first ??= go;
        }
        button('Download', () => downloadRecording(entry.text));
        keptList.append(row);
      });
      const open = shelf.games().some((entry) => entry.elsewhere && shelf.canGoOn(entry));
      const givesWay = shelf.givesWay();
      const notes = [];
      if (open) {
        notes.push('A game open in another tab can be taken over here (it stops there, as it is),'
          + ' or a new game kept beside it.');
      }
      if (givesWay) {
        notes.push(`A new game takes the place of ${theGame(givesWay)}`
          + ` (the page keeps ${KEPT_GAMES}): download that one first to keep it.`);
      }
      offerNote.textContent = notes.join(' ');
      offerNote.hidden = notes.length === 0;
      return first ?? newGame;
    };
    // What the player chose, made so: a place for a new game, or the kept
    // game held by this tab.
    const follow = async (choice) => {
      if (choice === CHOSE_NEW_GAME) {
        await shelf.startNew();
        return CHOSE_NEW_GAME;
      }
      if (!(await shelf.take(choice.game, choice.steal))) {
        say('That game was opened in another tab meanwhile.');
        return CHOSE_LOOK_AGAIN;
      }
      chosenGame = choice.game;
      return CHOSE_CONTINUE;
    };
    playAgain.addEventListener('click', () => decide?.(CHOSE_NEW_GAME));
    newGame.addEventListener('click', () => decide?.(CHOSE_NEW_GAME));
    document.getElementById('download').addEventListener('click', () => {
      const text = shelf.ownText();
      if (text === '') say('There is no game to download yet.');
      else downloadRecording(text);
      game.focusScreen();
    });
    document.getElementById('watch').addEventListener('click', () => picker.click());
    picker.addEventListener('change', async () => {
      const file = picker.files[0];
      picker.value = '';
      game.focusScreen();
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
      if (decide) decide(CHOSE_WATCH);
      else game.close();
    });

    return {
      say,
      keep: (anew, part) => shelf.keep(anew, part),
      lookAtKeptGames: () => shelf.look(),
      judged: (index, kept, reason) => shelf.judged(index, kept, reason),
      text: (which) => shelf.text(which),
      chosenGame: () => chosenGame,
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
      gameEnded(checksum, over) {
        finalScreen = checksum;
        ++gamesEnded;
        shelf.gameEnded(over);
      },
      // The ways to go on: the kept games that can (Continue, or Take over)
      // beside New game; on load, with none, a new game at once; after a
      // farewell, Play again as ever.
      async offerStart(moment) {
        await shelf.letGo();
        game.reopen();
        if (toWatch !== null) return takeRecording();
        if (takenOver) {
          takenOver = false;
          return CHOSE_LOOK_AGAIN;
        }
        let choice;
        if (moment === MOMENT_AFTER_GAME) {
          // A new game would take a kept game's place: the kept games are
          // offered instead of Play again, saying which, each downloadable.
          if (shelf.givesWay()) return CHOSE_LOOK_AGAIN;
          choice = await offer(playAgain, playAgain);
        } else {
          await shelf.markElsewhere();
          if (shelf.games().some((entry) => shelf.canGoOn(entry))) {
            choice = await offer(startOffer, showKeptGames());
          } else if (moment === MOMENT_LOADED) {
            choice = CHOSE_NEW_GAME;
          } else {
            choice = await offer(playAgain, playAgain);
          }
        }
        if (choice === CHOSE_WATCH) return takeRecording();
        return follow(choice);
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
    const keysInput = document.getElementById('keys-input');
    const touchKeys = document.getElementById('touch-keys');
    const renderer = new Renderer(canvas);

    // A touch screen (a phone, a tablet) gets the touch keys and a screen
    // that fills it; so does any screen once it is touched.
    const root = document.documentElement;
    const touchScreen = window.matchMedia('(pointer: coarse)');
    const touching = () => root.classList.contains('touch');
    const becomeTouch = () => {
      if (touching()) return;
      root.classList.add('touch');
      fit();
    };

    // The space the screen really has: the window less its scroll bars,
    // the header, the touch keys (beside it held sideways, under it
    // upright), and the screen's own border and padding.
    const space = () => {
      const style = getComputedStyle(canvas);
      const sum = (...names) => names.reduce((total, name) => total + parseFloat(style[name]), 0);
      const sideways = touching() && window.matchMedia('(orientation: landscape)').matches;
      const keys = touching() ? touchKeys.getBoundingClientRect() : { width: 0, height: 0 };
      return {
        width: root.clientWidth - (sideways ? keys.width : 0) - sum('borderLeftWidth',
          'borderRightWidth', 'paddingLeft', 'paddingRight'),
        height: root.clientHeight - header.offsetHeight - (touching() && !sideways ? keys.height : 0)
          - sum('borderTopWidth', 'borderBottomWidth', 'paddingTop', 'paddingBottom'),
      };
    };
    // A larger screen makes the page taller, which can bring in a vertical
    // scroll bar and so take width away: the screen is fitted again into
    // what is left, once, so that it never ends wider than the window.
    // Upright, a phone's screen fills its width whatever is under it.
    const fit = () => {
      for (let pass = 0; pass < 2; ++pass) {
        const { width, height } = space();
        const sideways = window.matchMedia('(orientation: landscape)').matches;
        renderer.fit(width, touching() && !sideways ? Math.max(height, width) : height, touching());
      }
    };
    window.addEventListener('resize', fit);
    if (touchScreen.matches) root.classList.add('touch');
    touchScreen.addEventListener('change', () => { if (touchScreen.matches) becomeTouch(); });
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
    let toSpeak = '';
    let speakSoon = null;

    // A key for the game, from the keyboard, the phone's keyboard or a touch key.
    const deliver = (code) => {
      if (!playing) return;
      if (keyWaiter) {
        const wake = keyWaiter;
        keyWaiter = null;
        wake(code);
      } else {
        keys.push(code);
      }
    };
    const onKeyDown = (event) => {
      const code = keyCodeFor(event);
      if (code === null) return;
      if (!leftToBrowser(event)) event.preventDefault();
      deliver(code);
    };
    canvas.addEventListener('keydown', onKeyDown);
    keysInput.addEventListener('keydown', onKeyDown);
    listenToTypedText(keysInput, deliver);

    // A click anywhere but on a control gives the keys back to the game; a
    // tap gives them to the field the phone's keyboard types into, which
    // brings that keyboard up.
    let lastPointer = 'mouse';
    document.addEventListener('pointerdown', (event) => {
      lastPointer = event.pointerType;
      if (event.pointerType === 'touch') becomeTouch();
    }, true);
    const focusScreen = () => (lastPointer === 'touch' ? keysInput : canvas).focus();
    document.addEventListener('click', (event) => {
      if (!event.target.closest('button, a')) focusScreen();
    });
    // A touch key is one key press, and leaves the focus (and so the
    // phone's keyboard, up or not) where it was.
    for (const type of ['pointerdown', 'mousedown']) {
      touchKeys.addEventListener(type, (event) => {
        if (event.target.closest('button')) event.preventDefault();
      });
    }
    touchKeys.addEventListener('click', (event) => {
      const button = event.target.closest('button[data-key]');
      if (button) deliver(keyCodeFor({ key: button.dataset.key }));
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
      focusScreen: () => (document.activeElement === keysInput ? keysInput : canvas).focus(),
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
      // The text is the lines told since the last: kept until shown.
      speak(text, settled) {
        toSpeak += text;
        if (!settled && speakSoon !== null) return;
        clearTimeout(speakSoon);
        speakSoon = setTimeout(() => {
          speakSoon = null;
          screenText.textContent = toSpeak;
          toSpeak = '';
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
