// The kept game in the page's storage, under Node with a Storage in memory and a stand-in for the
// game's own check of a log.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { MemoryStorage } from './memory_storage.mjs';
import { BAD_LOG, KeptLog, PIECE_CHARS, isInput, wholeLines } from '../../web/page/kept-log.js';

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
    offer: (shown) => (seen.offered = shown),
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

test('a new game is kept from its first input on, and replaces the last one only then', () => {
  const { kept, storage, seen } = keeper();
  play(kept, [HEADER, 'wait 100', 'click Form1.Image1', 'wait 50']);
  assert.equal(kept.read(), `${HEADER}\nwait 100\nclick Form1.Image1\nwait 50\n`);

  // The next page: until the new game's first input, the last game stays, to be continued.
  const next = keeper(storage);
  next.kept.unlooked = true;
  play(next.kept, [HEADER, 'wait 2000', '# a comment']);
  assert.equal(next.kept.read(), `${HEADER}\nwait 100\nclick Form1.Image1\nwait 50\n`);
  next.kept.line('click Form1.Command1');
  assert.equal(next.kept.read(), `${HEADER}\nwait 2000\n# a comment\nclick Form1.Command1\n`);
  assert.equal(next.seen.offered, false, 'the last game is no longer offered');
  assert.deepEqual(seen.notes, []);
});

test('a long game is kept in pieces of whole lines, and reads back whole', () => {
  const { kept, storage } = keeper();
  const lines = [HEADER];
  for (let i = 0; i < 3000; ++i) lines.push(`move Form8 ${i * 15} ${i * 7}`, `wait ${i % 97}`);
  play(kept, lines);
  const pieces = Number(storage.getItem('dokasuka2.log.pieces'));
  assert.ok(pieces > 3, `${pieces} pieces`);
  for (let i = 0; i < pieces; ++i) {
    const piece = storage.getItem('dokasuka2.log.' + i);
    assert.ok(piece.length <= PIECE_CHARS && piece.endsWith('\n'), `piece ${i}`);
  }
  assert.equal(kept.read(), lines.join('\n') + '\n');
  // A piece lost with the page (never counted) ends the log at a line's end.
  storage.removeItem('dokasuka2.log.' + (pieces - 1));
  const rest = keeper(storage).kept.read();
  assert.ok(rest.endsWith('\n') && (lines.join('\n') + '\n').startsWith(rest));
});

test('what is kept is looked at: offered, put aside, marked finished, or continued', () => {
  const played = `${HEADER}\nclick Form1.Image1\nwait 30\n`;
  const cases = [ // [what, kept, offered, note, kept afterwards, bad log]
    ['a game to continue', played, true, null, played, null],
    ['nothing kept', null, false, null, null, null],
    ['a game without input', `${HEADER}\nwait 30\n`, false, null, `${HEADER}\nwait 30\n`, null],
    ['a bad log', `${HEADER}\nbad\n`, false, 'line 2: bad', null, `${HEADER}\nbad\n`],
    ['a game that ended', `${played}end\n`, false, null, `${played}end\n# finished\n`, null],
    ['a game marked finished', `${played}# finished\n`, false, null, `${played}# finished\n`, null],
  ];
  for (const [what, text, offered, problem, after, bad] of cases) {
    const { kept, storage, seen } = keeper();
    if (text !== null) kept.replace(text);
    assert.equal(kept.look(false), null, what);
    assert.equal(seen.offered === true, offered, what);
    assert.equal(kept.read(), after, what);
    assert.equal(storage.getItem(BAD_LOG), bad, what);
    if (problem) assert.match(seen.notes.join(), new RegExp(problem), what);
    else assert.deepEqual(seen.notes, [], what);
  }
});

test('continuing gives the script; a cut last line is dropped from it and from the kept log', () => {
  const { kept, seen } = keeper();
  kept.replace(`${HEADER}\nclick Form1.Image1\nwait 30\nclick Form3.Com`);
  assert.equal(kept.look(true), `${HEADER}\nclick Form1.Image1\nwait 30\n`);
  assert.equal(kept.read(), `${HEADER}\nclick Form1.Image1\nwait 30\n`);
  assert.match(seen.notes[0], /切れて/);

  const empty = keeper();
  assert.equal(empty.kept.look(true), null);
  assert.match(empty.seen.notes[0], /続きのゲームがありません/);
});

test('a full storage stops the keeping with a note and leaves what was kept', () => {
  const { kept, storage, seen } = keeper(new MemoryStorage(400));
  const lines = [HEADER];
  for (let i = 0; i < 40; ++i) lines.push(`click Form3.Command1`);
  play(kept, lines);
  assert.equal(kept.mode, 'off');
  assert.equal(seen.notes.length, 1);
  assert.match(seen.notes[0], /QuotaExceededError/);
  const text = kept.read();
  assert.ok(text.startsWith(HEADER) && text.endsWith('\n'));
  assert.ok(storage.writes > 1);
});

test('a log that cannot be put aside is neither kept over nor lost', () => {
  const storage = new MemoryStorage();
  const { kept, seen } = keeper(storage);
  const bad = `${HEADER}\nbad\n${'x'.repeat(200)}\n`;
  kept.replace(bad);
  storage.quota = 300; // room for the log, not for a second copy of it
  kept.look(false);
  assert.match(seen.notes.join('\n'), /そのまま残し/);
  assert.equal(kept.read(), bad);
  play(kept, [HEADER, 'click Form1.Image1']);
  assert.equal(kept.read(), bad, 'the new game is not kept over it');
});
