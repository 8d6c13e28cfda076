// The kept games: the input log of each game played, in the page's storage, one line added as it
// happens, as the desktop writes its logs into files, so that a game lost to a closed tab can be
// continued. As on the desktop, the last ten games are kept: starting a new game never erases an
// unfinished one, and the page offers to continue the newest unfinished game.
//
// Storage layout: `dokasuka2.games` lists the kept games' numbers, oldest (least recently
// played) first, as JSON. Game N is kept in pieces of whole lines (a piece is written whole or
// not at all), `dokasuka2.game.N.0`, `.1`, … up to the count in `dokasuka2.game.N.pieces`, so
// that adding a line never rewrites the whole game. A log that cannot be continued is put aside
// under `dokasuka2.bad-log`. One tab at a time keeps games: a second tab plays without keeping.
//
// Written against the Storage interface (getItem, setItem, removeItem) and handed what it needs
// from the page, so that it runs under Node as well.

export const GAMES = 'dokasuka2.games';
export const BAD_LOG = 'dokasuka2.bad-log'; // a log that could not be continued, for looking at
export const GAMES_KEPT = 10;
export const PIECE_CHARS = 16384;
// Where a page from before the games were numbered kept its one game.
const OLD_PREFIX = 'dokasuka2.log.';
const OLD_PIECES = 'dokasuka2.log.pieces';
const LOCK_WAIT_MS = 2000; // for the tab that held the log before a reload to let go of it

const prefix = (id) => `dokasuka2.game.${id}.`;
const piecesKey = (id) => `dokasuka2.game.${id}.pieces`;

// `text` cut after each line break, the breaks kept.
export function wholeLines(text) {
  return text.match(/[^\n]*\n|[^\n]+$/g) || [];
}

// Whether a log line is input of the player's: time alone is none (a wait comes first, or an
// input script was saved), nor is a comment.
export function isInput(line) {
  return /^\s*[^#\s]/.test(line) && !/^\s*wait\s/.test(line);
}

// The page's storage, or null where the browser gives it none (blocked, private modes).
// A note's details in its numbered places, {0}, {1}.
export function fillPlaces(text, ...details) {
  return text.replace(/\{(\d+)\}/g, (place, n) => String(details[Number(n)]));
}

export function pageStorage(window) {
  try {
    const storage = window.localStorage;
    storage.getItem(GAMES);
    return storage;
  } catch (e) {
    return null;
  }
}

// Whether this tab may keep games: it holds the logs' lock for as long as it is open. Without
// Web Locks, every tab may.
export function holdLog(locks) {
  if (!locks) return Promise.resolve(true);
  const stop = new AbortController();
  const timer = setTimeout(() => stop.abort(), LOCK_WAIT_MS);
  return new Promise((resolve) => {
    locks
      .request('dokasuka2.log', { signal: stop.signal }, () => {
        clearTimeout(timer);
        resolve(true);
        return new Promise(() => {}); // held as long as the page is open
      })
      .catch(() => resolve(false));
  });
}

export class KeptLog {
  // `check(text)`: what a log is (see Bridge.checkLog); `note(text)`: tells the player;
  // `offer(id)`: offers to continue game `id` (null: no offer).
  // `say(text, ...details)` puts a note in the player's language, its details in its numbered
  // places; by default the note as it is written.
  constructor(storage, { check, note, offer, say = fillPlaces }) {
    this.storage = storage;
    this.check = check;
    this.note = (text, ...details) => note(say(text, ...details));
    this.offer = offer;
    // 'pending': a new game, kept once the player does something; 'on': kept; 'off': not kept.
    this.mode = 'off';
    this.pending = [];
    this.current = null; // the number of the game this tab keeps
    this.offered = null;
    this.pieces = 0; // of the current game
    this.last = ''; // its last piece
    this.unlooked = false; // the kept games wait to be looked at
  }

  // ---- The games in storage.

  // The kept games' numbers, oldest first.
  games() {
    try {
      const ids = JSON.parse(this.storage.getItem(GAMES) || '[]');
      return Array.isArray(ids) ? ids.filter((id) => Number.isInteger(id)) : [];
    } catch (e) {
      return [];
    }
  }

  setGames(ids) {
    this.storage.setItem(GAMES, JSON.stringify(ids));
  }

  // The log of game `id`, or null.
  read(id) {
    const count = Number(this.storage.getItem(piecesKey(id)) || 0);
    const parts = [];
    for (let i = 0; i < count; ++i) {
      const part = this.storage.getItem(prefix(id) + i);
      if (part === null) break; // the end of a log lost with the page, at a line's end
      parts.push(part);
    }
    if (id === this.current) {
      this.pieces = parts.length;
      this.last = parts.length ? parts[parts.length - 1] : '';
    }
    return parts.length ? parts.join('') : null;
  }

  // The newest kept game's log, or null.
  newest() {
    const ids = this.games();
    return ids.length ? this.read(ids[ids.length - 1]) : null;
  }

  // Game `id` and its pieces gone from storage.
  forget(id) {
    this.setGames(this.games().filter((other) => other !== id));
    this.storage.removeItem(piecesKey(id));
    for (let i = 0; this.storage.getItem(prefix(id) + i) !== null; ++i) {
      this.storage.removeItem(prefix(id) + i);
    }
  }

  // Writes `text` (whole lines) as game `id` in pieces, and counts them once all are written.
  write(id, text) {
    const pieces = [];
    for (const line of wholeLines(text)) {
      if (pieces.length && pieces[pieces.length - 1].length + line.length <= PIECE_CHARS) {
        pieces[pieces.length - 1] += line;
      } else {
        pieces.push(line);
      }
    }
    this.storage.removeItem(piecesKey(id));
    pieces.forEach((piece, i) => this.storage.setItem(prefix(id) + i, piece));
    for (let i = pieces.length; this.storage.getItem(prefix(id) + i) !== null; ++i) {
      this.storage.removeItem(prefix(id) + i);
    }
    this.storage.setItem(piecesKey(id), String(pieces.length));
    if (id === this.current) {
      this.pieces = pieces.length;
      this.last = pieces.length ? pieces[pieces.length - 1] : '';
    }
  }

  // Game `id` becomes the newest, the one a reload offers first.
  touch(id) {
    this.setGames(this.games().filter((other) => other !== id).concat([id]));
  }

  // Keeps the newest GAMES_KEPT games.
  prune() {
    const ids = this.games();
    for (const id of ids.slice(0, Math.max(0, ids.length - GAMES_KEPT))) this.forget(id);
  }

  // The one game a page from before kept, taken over as the newest game.
  adopt() {
    const count = this.storage.getItem(OLD_PIECES);
    if (count === null) return;
    const parts = [];
    for (let i = 0; i < Number(count); ++i) {
      const part = this.storage.getItem(OLD_PREFIX + i);
      if (part === null) break;
      parts.push(part);
    }
    if (parts.length) {
      const id = this.nextId();
      this.write(id, parts.join(''));
      this.touch(id);
    }
    this.storage.removeItem(OLD_PIECES);
    for (let i = 0; this.storage.getItem(OLD_PREFIX + i) !== null; ++i) {
      this.storage.removeItem(OLD_PREFIX + i);
    }
  }

  nextId() {
    return this.games().reduce((most, id) => Math.max(most, id), 0) + 1;
  }

  // Storage that fails (full, taken away) ends the keeping, with what was kept so far left.
  guarded(what) {
    try {
      what();
      return true;
    } catch (e) {
      this.mode = 'off';
      this.note('ページの保存領域がいっぱいです（{0}）。このゲームはここまでしか保存されません。', e.name);
      return false;
    }
  }

  // Adds whole lines to the current game; a new piece counts once it is written.
  append(text) {
    const id = this.current;
    if (this.pieces > 0 && this.last.length + text.length <= PIECE_CHARS) {
      this.storage.setItem(prefix(id) + (this.pieces - 1), this.last + text);
      this.last += text;
    } else {
      this.storage.setItem(prefix(id) + this.pieces, text);
      this.storage.setItem(piecesKey(id), String(this.pieces + 1));
      this.pieces += 1;
      this.last = text;
    }
  }

  // ---- The game of this tab.

  // A new game: kept from its first input on, as a game of its own.
  begin() {
    this.mode = this.storage ? 'pending' : 'off';
    this.pending = [];
    this.current = null;
  }

  // A continued game (the one `look(true)` gave): kept on from where its log left off.
  resume() {
    this.mode = this.current === null ? 'off' : 'on';
  }

  line(line) {
    if (this.mode === 'pending') {
      this.pending.push(line);
      if (!isInput(line)) return;
      // The games kept so far are looked at before this one joins them.
      if (this.unlooked) this.look(false);
      const text = this.pending.join('\n') + '\n';
      this.pending = [];
      this.mode = 'on';
      this.guarded(() => {
        this.current = this.nextId();
        this.write(this.current, text);
        this.touch(this.current);
        this.prune();
      });
    } else if (this.mode === 'on') {
      this.guarded(() => this.append(line + '\n'));
    }
  }

  // A log that cannot be continued is kept under another key, never to be tried again.
  putAside(id, text, problem) {
    const set = this.guarded(() => {
      this.storage.setItem(BAD_LOG, text);
      this.forget(id);
    });
    if (set) {
      this.note('前回のゲームは続けられません（{0}）。ページの保存領域に「{1}」として残し、新しいゲームを始めます。',
        problem, BAD_LOG);
    } else {
      this.note('前回のゲームは続けられません（{0}）。前回のゲームはそのまま残し、新しいゲームを始めます。', problem);
    }
  }

  // A continued log that did not apply after all: put aside, and a new game kept instead.
  continueFailed(why) {
    const id = this.current;
    const text = this.read(id);
    this.current = null;
    if (text !== null) this.putAside(id, text, why);
    this.begin();
  }

  // Looks at the kept games when the page starts (or before a new game is first kept), newest
  // first, as the desktop looks at its logs: a game that ended is marked so, one without input
  // passed over, a bad one put aside (and the looking stops there), and the newest unfinished
  // one is the game to continue. Returns its script when the player asked to continue
  // (`wanted`: true for the newest, or a game's number) and offers it otherwise.
  look(wanted) {
    this.unlooked = false;
    if (this.guarded(() => this.adopt()) === false) return null;
    const none = () => {
      if (wanted) this.note('続きのゲームがありません。新しいゲームを始めます。');
      return null;
    };
    let ids = this.games().reverse().filter((id) => id !== this.current);
    if (typeof wanted === 'number') ids = ids.filter((id) => id === wanted);
    for (const id of ids) {
      const text = this.read(id);
      if (text === null) {
        this.guarded(() => this.forget(id));
        continue;
      }
      const check = this.check(text);
      if (check.verdict === 'bad') {
        this.putAside(id, text, check.problem);
        return null;
      }
      if (check.verdict === 'finished' || !check.played) {
        // A game that ended before its log said so is marked, never to be offered again.
        if (check.verdict === 'finished' && !check.marked) {
          this.guarded(() => this.write(id, text + '# finished\n'));
        }
        continue;
      }
      if (!wanted) {
        this.offered = id;
        this.offer(id);
        return null;
      }
      this.current = id;
      this.guarded(() => {
        if (check.cutOff) this.write(id, check.script);
        this.touch(id);
      });
      this.read(id);
      if (check.cutOff) {
        this.note('保存されたゲームの最後の行が途中で切れていたので、その前の行から続けます。');
      }
      return check.script;
    }
    return none();
  }
}
