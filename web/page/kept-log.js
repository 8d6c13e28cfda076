// The kept game: the input log of the game being played, in the page's storage, one line added as
// it happens, as the desktop writes its log into a file, so that a game lost to a closed tab can
// be continued. The log is kept in pieces of whole lines (a piece is written whole or not at
// all), `dokasuka2.log.0`, `.1`, … up to the count in `dokasuka2.log.pieces`, so that adding a
// line never rewrites the whole game. One tab at a time keeps it: a second tab plays without
// keeping its game.
//
// Written against the Storage interface (getItem, setItem, removeItem) and handed what it needs
// from the page, so that it runs under Node as well.

export const LOG_PREFIX = 'dokasuka2.log.';
export const LOG_PIECES = 'dokasuka2.log.pieces';
export const BAD_LOG = 'dokasuka2.bad-log'; // a log that could not be continued, for looking at
export const PIECE_CHARS = 16384;
const LOCK_WAIT_MS = 2000; // for the tab that held the log before a reload to let go of it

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
export function pageStorage(window) {
  try {
    const storage = window.localStorage;
    storage.getItem(LOG_PIECES);
    return storage;
  } catch (e) {
    return null;
  }
}

// Whether this tab may keep the game: it holds the log's lock for as long as it is open. Without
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
  // `offer(shown)`: shows or hides the offer to continue the last game.
  constructor(storage, { check, note, offer }) {
    this.storage = storage;
    this.check = check;
    this.note = note;
    this.offer = offer;
    // 'pending': a new game, kept once the player does something (until then the log of the
    // last game stays, to be continued); 'on': kept; 'off': not kept.
    this.mode = 'off';
    this.pending = [];
    this.pieces = 0;
    this.last = '';
    this.spared = false;
    this.unlooked = false; // the last game's log waits to be looked at
  }

  // The kept log, or null.
  read() {
    const count = Number(this.storage.getItem(LOG_PIECES) || 0);
    const parts = [];
    for (let i = 0; i < count; ++i) {
      const part = this.storage.getItem(LOG_PREFIX + i);
      if (part === null) break; // the end of a log lost with the page, at a line's end
      parts.push(part);
    }
    this.pieces = parts.length;
    this.last = parts.length ? parts[parts.length - 1] : '';
    return parts.length ? parts.join('') : null;
  }

  // Storage that fails (full, taken away) ends the keeping, with what was kept so far left.
  guarded(what) {
    try {
      what();
      return true;
    } catch (e) {
      this.mode = 'off';
      this.note(`ページの保存領域がいっぱいです（${e.name}）。このゲームはここまでしか保存されません。`);
      return false;
    }
  }

  clear() {
    this.storage.removeItem(LOG_PIECES);
    for (let i = 0; this.storage.getItem(LOG_PREFIX + i) !== null; ++i) {
      this.storage.removeItem(LOG_PREFIX + i);
    }
    this.pieces = 0;
    this.last = '';
  }

  // Adds whole lines; a new piece counts once it is written.
  append(text) {
    if (this.pieces > 0 && this.last.length + text.length <= PIECE_CHARS) {
      this.storage.setItem(LOG_PREFIX + (this.pieces - 1), this.last + text);
      this.last += text;
    } else {
      this.storage.setItem(LOG_PREFIX + this.pieces, text);
      this.storage.setItem(LOG_PIECES, String(this.pieces + 1));
      this.pieces += 1;
      this.last = text;
    }
  }

  // The kept log becomes `text` (whole lines).
  replace(text) {
    this.clear();
    for (const line of wholeLines(text)) this.append(line);
  }

  // A new game: kept from its first input on.
  begin() {
    this.mode = this.storage && !this.spared ? 'pending' : 'off';
    this.pending = [];
  }

  // A continued game: kept on from where its log left off.
  resume() {
    this.mode = 'on';
  }

  line(line) {
    if (this.mode === 'pending') {
      this.pending.push(line);
      if (!isInput(line)) return;
      // The last game's log is looked at before this game takes its place.
      if (this.unlooked) this.look(false);
      const text = this.pending.join('\n') + '\n';
      this.pending = [];
      this.mode = 'on';
      // This game is the one kept now: the last one can no longer be continued.
      this.offer(false);
      this.guarded(() => this.replace(text));
    } else if (this.mode === 'on') {
      this.guarded(() => this.append(line + '\n'));
    }
  }

  // A log that cannot be continued is kept under another key, never to be tried again.
  putAside(text, problem) {
    const set = this.guarded(() => {
      this.storage.setItem(BAD_LOG, text);
      this.clear();
    });
    this.note(`前回のゲームは続けられません（${problem}）。` +
      (set ? `ページの保存領域に「${BAD_LOG}」として残し、新しいゲームを始めます。`
        : '前回のゲームはそのまま残し、このゲームは保存しません。'));
    // A log that could not be put aside is not written over either.
    this.spared = !set;
  }

  // A continued log that did not apply after all: put aside, and a new game kept instead.
  continueFailed(why) {
    this.putAside(this.read(), why);
    this.begin();
  }

  // Looks at the kept log when the page starts. Returns the script of the game to continue
  // when the player asked for it (`wanted`) and there is one; offers to continue otherwise.
  look(wanted) {
    this.unlooked = false;
    if (this.mode === 'on') return null; // this game is the one kept already
    const text = this.read();
    const none = () => {
      if (wanted) this.note('続きのゲームがありません。新しいゲームを始めます。');
      return null;
    };
    if (text === null) return none();
    const check = this.check(text);
    if (check.verdict === 'bad') {
      this.putAside(text, check.problem);
      return null;
    }
    if (check.verdict === 'finished' || !check.played) {
      // A game that ended before its log said so is marked, never to be offered again.
      if (check.verdict === 'finished' && !check.marked) this.guarded(() => this.append('# finished\n'));
      return none();
    }
    if (!wanted) {
      this.offer(true);
      return null;
    }
    if (check.cutOff) {
      this.guarded(() => this.replace(check.script));
      this.note('保存されたゲームの最後の行が途中で切れていたので、その前の行から続けます。');
    }
    return check.script;
  }
}
