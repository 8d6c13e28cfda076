// Caption fitting: how many lines a label shows and how much a caption is narrowed to fit them.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { NARROWEST, narrowing, roomFor } from '../../web/page/captions.js';

test('a label shows a last line when most of it fits', () => {
  const cases = [ // [label height, line height, lines shown]
    [18, 18, 1], [10, 18, 1], [32, 18, 1], [33, 18, 2], [36, 18, 2], [50.4, 18, 3], [0, 18, 1],
  ];
  for (const [height, line, lines] of cases) {
    assert.equal(roomFor(height, line), lines, `${height} / ${line}`);
  }
});

// Text of `chars` characters `advance` pixels wide each, wrapped at any character.
const wrapped = (chars, advance) => (width) =>
  Math.ceil(chars / Math.max(1, Math.floor(width / advance)));

test('a caption is narrowed as little as fits, and never below three quarters', () => {
  const cases = [ // [label width, room in lines, characters, advance, narrowing]
    [120, 1, 10, 12, 1], // exactly fits
    [120, 1, 11, 12, 0.9], // one character too many: 120 / 0.9 = 133 holds 11
    [120, 2, 21, 12, 0.9],
    [120, 1, 13, 12, 0.75], // 0.9 and 0.85 hold 11 a line, 0.8 holds 12, 0.75 (160 px) 13
    [120, 1, 16, 12, null], // 160 px would be needed: below the narrowest
    [120, 1, 0, 12, 1],
  ];
  for (const [width, room, chars, advance, expected] of cases) {
    const got = narrowing(width, room, wrapped(chars, advance));
    if (expected === null || expected === 1) {
      assert.equal(got, expected, `${chars} characters`);
    } else {
      assert.ok(Math.abs(got - expected) < 1e-9, `${chars} characters: ${got}`);
    }
  }
});

test('the narrowing tried is the widest that fits, trying each step once', () => {
  const tried = [];
  const got = narrowing(100, 1, (w) => {
    tried.push(w);
    return w >= 125 ? 1 : 2;
  });
  assert.ok(Math.abs(got - 0.8) < 1e-9);
  assert.deepEqual(tried.map(Math.round), [100, 105, 111, 118, 125]);
  assert.equal(narrowing(100, 1, () => 2), null);
  assert.ok(tried.every((w) => w <= 100 / NARROWEST + 1e-9));
});
