// Twips and pixels at any scale, the pointer's travel, the fit, and the number field's digits.
import { before, test } from 'node:test';
import assert from 'node:assert/strict';
import { pageModule } from './page_modules.mjs';

let asciiDigits, fitScale, pxAt, travel, twipsAt, TWIPS;
before(async () => {
  ({ asciiDigits, fitScale, pxAt, travel, twipsAt } = await pageModule('geometry.js'));
  TWIPS = (await pageModule('look.js')).TWIPS_PER_PIXEL;
});

// A control from `left` to `right` twips is drawn between device pixels pxAt(left, k) * k and
// pxAt(right, k) * k; the centre of each device pixel inside must be a twip inside the control,
// and of each pixel outside, a twip outside, so that what the player sees is what is hit.
test('every device pixel drawn inside a control hits it, at any scale', () => {
  for (const [scale, dpr] of [[0.6, 1], [1, 1], [2.625, 1], [1, 2.625], [0.6, 2.625], [1.5, 2]]) {
    const k = scale * dpr;
    for (let left = 0; left < 400; left += 7) {
      for (const width of [15, 45, 255, 855]) {
        const right = left + width;
        const first = Math.round(pxAt(left, k) * k); // device pixels from the client's origin
        const end = Math.round(pxAt(right, k) * k);
        const hit = (pixel) => {
          const twip = twipsAt(pixel / dpr, scale, dpr); // the pixel's left edge, in CSS pixels
          return twip >= left && twip < right;
        };
        const where = `${left}+${width} twips at scale ${scale}, dpr ${dpr}`;
        if (end > first) {
          assert.ok(hit(first), `first pixel of ${where}`);
          assert.ok(hit(end - 1), `last pixel of ${where}`);
        }
        assert.ok(!hit(first - 1), `pixel before ${where}`);
        assert.ok(!hit(end), `pixel after ${where}`);
      }
    }
  }
});

test('at scale 1 a control is drawn on whole pixels, as on the desktop', () => {
  for (const [twips, px] of [[0, 0], [7, 0], [8, 1], [112, 7], [113, 8], [7890, 526]]) {
    assert.equal(pxAt(twips), px, `${twips} twips`);
  }
  assert.equal(TWIPS, 15);
});

test('a pointer travels one pixel a step, as a replayed path does', () => {
  assert.deepEqual(travel(0, 0, 0, 0), []);
  assert.deepEqual(travel(0, 0, 45, 0), [[15, 0], [30, 0], [45, 0]]);
  assert.deepEqual(travel(0, 0, 50, -20), [[12, -5], [25, -10], [37, -15], [50, -20]]);
  const long = travel(547, 1747, 1507, 5947);
  assert.equal(long.length, Math.ceil((5947 - 1747) / 15));
  assert.deepEqual(long[long.length - 1], [1507, 5947]);
  for (let i = 1; i < long.length; ++i) {
    assert.ok(Math.abs(long[i][0] - long[i - 1][0]) <= 15 && Math.abs(long[i][1] - long[i - 1][1]) <= 15);
  }
});

test('the game is fitted whole and as large as the view allows', () => {
  const cases = [ // [width, height, view width, view height, margin, scale]
    [500, 650, 412, 915, 0, 412 / 500], // a phone upright: the width decides
    [500, 650, 915, 412, 0, 412 / 650], // sideways: the height
    [500, 650, 820, 1180, 10, 800 / 500], // a tablet: larger than designed
    [376, 473, 1280, 960, 8, 944 / 473],
    [500, 650, 500, 650, 0, 1],
  ];
  for (const [w, h, vw, vh, margin, scale] of cases) {
    const got = fitScale(w, h, vw, vh, margin);
    assert.ok(Math.abs(got - scale) < 1e-12, `${w}x${h} in ${vw}x${vh}: ${got}`);
    assert.ok(w * got <= vw - 2 * margin + 1e-9 && h * got <= vh - 2 * margin + 1e-9);
  }
});

test('a number field takes full-width digits as ASCII digits and nothing else changes', () => {
  const cases = [
    ['０', '0'], ['１', '1'], ['９', '9'], ['１２3', '123'], ['1', '1'], ['', ''],
    ['－１', '－1'], ['ａ１', 'ａ1'], ['１．５', '1．5'], ['／', '／'], [':', ':'],
  ];
  for (const [typed, taken] of cases) assert.equal(asciiDigits(typed), taken, typed);
});
