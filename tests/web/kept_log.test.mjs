// The kept game in the page's storage, under Node with a Storage in memory and a stand-in for the
// game's own check of a log.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { MemoryStorage } from './memory_storage.mjs';
import {
  BAD_LOG, GAMES_KEPT, KeptLog, PIECE_CHARS, isInput, wholeLines,
} from '../../web/page/kept-log.js';

const HEADER = '# dokasuka2 1.0 game log';

// A stand-in for the game's check: a log with a line `bad` is bad, one ending `# finished` is
// finished, one without input has not been played, a last line without its break is cut off.
function check(text) {
  const lines = wholeLines(text);
  const cutOff = !text.endsWith('\n');
  const whole = cutOff ? lines.slice(0, -1) : lines;
  if (whole.some((l) => l === 'bad\n')) return { verdict: 'bad', problem: 'line 2: bad' };
  const marked = whole[whole.length - 1] === '# finished\n';
  const finished = marked || whole.some((l) => l === 'end\n');
  return {
    verdict: finished ? 'finished' : 'continue',
    problem: '',
    script: whole.join(''),
    cutOff,
    played: whole.some(isInput),
    marked,
  };
}

function keeper(storage = new MemoryStorage()) {
  const seen = { notes: [], offered: null };
  const kept = new KeptLog(storage, {
    check,
    note: (text) => seen.notes.push(text),
    offer: (id) => (seen.offered = id),
  });
  return { kept, storage, seen };
}

// A game played through the keeper, line by line, as the game records it.
function play(kept, lines) {
  kept.begin();
  for (const line of lines) kept.line(line);
}

test('whole lines keep their breaks, and a last line without one is still a line', () => {
  const cases = [
    ['', []],
    ['a\n', ['a\n']],
    ['a\nb', ['a\n', 'b']],
    ['a\n\nb\n', ['a\n', '\n', 'b\n']],
    ['\n\n', ['\n', '\n']],
  ];
  for (const [text, lines] of cases) assert.deepEqual(wholeLines(text), lines, JSON.stringify(text));
});


// A game of `n` inputs, told apart by its number.
const game = (number, inputs = 1, end = false) => [HEADER, 'wait 100',
  ...Array.from({ length: inputs }, (_, i) => `click Form1.Image${number}_${i}`), ...(end ? ['end'] : [])];
const text = (lines) => lines.join('\n') + '\n';

// One page: starts, looks at the kept games after the title, plays `lines`.
function page(storage, lines) {
  const p = keeper(storage);
  p.kept.unlooked = true;
  p.kept.begin();
  p.kept.look(false);
  for (const line of lines) p.kept.line(line);
  return p;
}

test('a new game is kept from its first input on, as a game of its own', () => {
  const storage = new MemoryStorage();
  const first = page(storage, game(1, 2));
  assert.equal(first.kept.newest(), text(game(1, 2)));

  // The next page: a game without input yet is not kept, and the last one stays offered.
  const next = keeper(storage);
  next.kept.unlooked = true;
  next.kept.begin();
  for (const line of [HEADER, 'wait 2000', '# a comment']) next.kept.line(line);
  assert.deepEqual(next.kept.games(), [1]);
  next.kept.line('click Form1.Command1');
  assert.deepEqual(next.kept.games(), [1, 2]);
  assert.equal(next.seen.offered, 1, 'the last game is looked at before the new one is kept');
  assert.equal(next.kept.newest(), `${HEADER}\nwait 2000\n# a comment\nclick Form1.Command1\n`);
  assert.equal(next.kept.read(1), text(game(1, 2)), 'the last game is still there');
  assert.deepEqual(next.seen.notes, []);
});

test('eleven games: the newest ten are kept, and the newest unfinished one is offered', () => {
  const storage = new MemoryStorage();
  for (let n = 1; n <= 11; ++n) page(storage, game(n, n, n === 9 || n === 11));
  const p = keeper(storage);
  assert.equal(p.kept.games().length, GAMES_KEPT);
  assert.equal(p.kept.read(1), null, 'the oldest game made room');
  assert.equal(storage.getItem('dokasuka2.game.1.0'), null);
  assert.equal(storage.getItem('dokasuka2.game.1.pieces'), null);
  for (let n = 2; n <= 11; ++n) assert.equal(p.kept.read(n).split('\n')[2], `click Form1.Image${n}_0`);
  p.kept.look(false);
  assert.equal(p.seen.offered, 10, 'games 9 and 11 ended: 10 is the newest unfinished');
  // The ended game the page saw end unmarked is marked now, never to be looked at again.
  assert.ok(p.kept.read(11).endsWith('end\n# finished\n'));

  // Continuing it makes it the newest; a new game after that does not push it out.
  const q = keeper(storage);
  assert.equal(q.kept.look(true), text(game(10, 10)));
  q.kept.resume();
  q.kept.line('click Form4.Image6');
  assert.equal(q.kept.games().at(-1), 10);
  assert.ok(q.kept.read(10).endsWith('click Form4.Image6\n'));
  for (let n = 12; n <= 20; ++n) page(storage, game(n, 1, true));
  const r = keeper(storage);
  r.kept.look(false);
  assert.equal(r.seen.offered, 10);
  assert.deepEqual(r.kept.games(), [10, 12, 13, 14, 15, 16, 17, 18, 19, 20]);
});

test('a game asked for by its number is the one continued, whatever is newer', () => {
  const storage = new MemoryStorage();
  page(storage, game(1, 3));
  page(storage, game(2, 1));
  const p = keeper(storage);
  assert.equal(p.kept.look(1), text(game(1, 3)));
  assert.equal(p.kept.current, 1);
  assert.deepEqual(p.kept.games(), [2, 1]);
  const q = keeper(storage);
  assert.equal(q.kept.look(7), null);
  assert.match(q.seen.notes[0], /続きのゲームがありません/);
});

test('a game played in this tab is never offered to itself', () => {
  const storage = new MemoryStorage();
  page(storage, game(1, 1));
  const p = page(storage, game(2, 1));
  assert.equal(p.seen.offered, 1);
  p.kept.look(false);
  assert.equal(p.seen.offered, 1);
});

test('a long game is kept in pieces of whole lines, and reads back whole', () => {
  const { kept, storage } = keeper();
  const lines = [HEADER];
  for (let i = 0; i < 3000; ++i) lines.push(`move Form8 ${i * 15} ${i * 7}`, `wait ${i % 97}`);
  play(kept, lines);
  const id = kept.current;
  const pieces = Number(storage.getItem(`dokasuka2.game.${id}.pieces`));
  assert.ok(pieces > 3, `${pieces} pieces`);
  for (let i = 0; i < pieces; ++i) {
    const piece = storage.getItem(`dokasuka2.game.${id}.${i}`);
    assert.ok(piece.length <= PIECE_CHARS && piece.endsWith('\n'), `piece ${i}`);
  }
  assert.equal(kept.read(id), lines.join('\n') + '\n');
  // A piece lost with the page (never counted) ends the log at a line's end.
  storage.removeItem(`dokasuka2.game.${id}.${pieces - 1}`);
  const rest = keeper(storage).kept.read(id);
  assert.ok(rest.endsWith('\n') && (lines.join('\n') + '\n').startsWith(rest));
});

test('what is kept is looked at: offered, put aside, marked finished, or passed over', () => {
  const played = `${HEADER}\nclick Form1.Image1\nwait 30\n`;
  const cases = [ // [what, kept, offered, note, kept afterwards, bad log]
    ['a game to continue', played, 1, null, played, null],
    ['nothing kept', null, null, null, null, null],
    ['a game without input', `${HEADER}\nwait 30\n`, null, null, `${HEADER}\nwait 30\n`, null],
    ['a bad log', `${HEADER}\nbad\n`, null, 'line 2: bad', null, `${HEADER}\nbad\n`],
    ['a game that ended', `${played}end\n`, null, null, `${played}end\n# finished\n`, null],
    ['a game marked finished', `${played}# finished\n`, null, null, `${played}# finished\n`, null],
  ];
  for (const [what, log, offered, problem, after, bad] of cases) {
    const { kept, storage, seen } = keeper();
    if (log !== null) {
      kept.write(1, log);
      kept.touch(1);
    }
    assert.equal(kept.look(false), null, what);
    assert.equal(seen.offered, offered, what);
    assert.equal(kept.newest(), after, what);
    assert.equal(storage.getItem(BAD_LOG), bad, what);
    if (problem) assert.match(seen.notes.join(), new RegExp(problem), what);
    else assert.deepEqual(seen.notes, [], what);
  }
});

test('a bad log stops the looking; older games stay for the next time', () => {
  const storage = new MemoryStorage();
  page(storage, game(1, 1));
  const p = keeper(storage);
  p.kept.write(2, `${HEADER}\nbad\n`);
  p.kept.touch(2);
  p.kept.look(false);
  assert.equal(p.seen.offered, null);
  assert.deepEqual(p.kept.games(), [1]);
  const q = keeper(storage);
  q.kept.look(false);
  assert.equal(q.seen.offered, 1);
});

test('the one game a page from before kept is taken over as the newest', () => {
  const storage = new MemoryStorage();
  page(storage, game(1, 1));
  storage.setItem('dokasuka2.log.0', `${HEADER}\nclick Form1.Image1\n`);
  storage.setItem('dokasuka2.log.1', 'wait 30\n');
  storage.setItem('dokasuka2.log.pieces', '2');
  const p = keeper(storage);
  assert.equal(p.kept.look(true), `${HEADER}\nclick Form1.Image1\nwait 30\n`);
  assert.deepEqual(p.kept.games(), [1, 2]);
  assert.equal(storage.getItem('dokasuka2.log.pieces'), null);
  assert.equal(storage.getItem('dokasuka2.log.0'), null);
});

test('continuing gives the script; a cut last line is dropped from it and from the kept log', () => {
  const { kept, seen } = keeper();
  kept.write(1, `${HEADER}\nclick Form1.Image1\nwait 30\nclick Form3.Com`);
  kept.touch(1);
  assert.equal(kept.look(true), `${HEADER}\nclick Form1.Image1\nwait 30\n`);
  assert.equal(kept.read(1), `${HEADER}\nclick Form1.Image1\nwait 30\n`);
  assert.match(seen.notes[0], /切れて/);
  kept.resume();
  kept.line('click Form3.Command1');
  assert.equal(kept.read(1), `${HEADER}\nclick Form1.Image1\nwait 30\nclick Form3.Command1\n`);

  const empty = keeper();
  assert.equal(empty.kept.look(true), null);
  assert.match(empty.seen.notes[0], /続きのゲームがありません/);
});

test('a continued game whose log does not apply is put aside, and the next game kept anew', () => {
  const storage = new MemoryStorage();
  page(storage, game(1, 2));
  const p = keeper(storage);
  p.kept.look(true);
  p.kept.resume();
  p.kept.continueFailed('line 3: Form1 has no control "Image1_0"');
  assert.equal(storage.getItem(BAD_LOG), text(game(1, 2)));
  assert.deepEqual(p.kept.games(), []);
  assert.match(p.seen.notes[0], /Image1_0/);
  for (const line of game(2, 1)) p.kept.line(line);
  assert.equal(p.kept.newest(), text(game(2, 1)));
});

test('a full storage stops the keeping with a note and leaves what was kept', () => {
  const { kept, storage, seen } = keeper(new MemoryStorage(400));
  const lines = [HEADER];
  for (let i = 0; i < 40; ++i) lines.push(`click Form3.Command1`);
  play(kept, lines);
  assert.equal(kept.mode, 'off');
  assert.equal(seen.notes.length, 1);
  assert.match(seen.notes[0], /QuotaExceededError/);
  const kept1 = kept.newest();
  assert.ok(kept1.startsWith(HEADER) && kept1.endsWith('\n'));
  assert.ok(storage.writes > 1);
});

test('a log that cannot be put aside stays where it was', () => {
  const storage = new MemoryStorage();
  const { kept, seen } = keeper(storage);
  const bad = `${HEADER}\nbad\n${'x'.repeat(200)}\n`;
  kept.write(1, bad);
  kept.touch(1);
  storage.quota = 320; // room for the log, not for a second copy of it
  kept.look(false);
  assert.match(seen.notes.join('\n'), /そのまま残し/);
  assert.equal(kept.read(1), bad);
  assert.deepEqual(kept.games(), [1]);
});
