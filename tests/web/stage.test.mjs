// The stage's scale and view, with a stand-in for the browser's window: the window being played
// shown whole, the view panned to it, and a text box kept above a soft keyboard.
import { before, test } from 'node:test';
import assert from 'node:assert/strict';
import { pageModule } from './page_modules.mjs';

let Stage;
before(async () => {
  ({ Stage } = await pageModule('stage.js'));
});

// A browser window of `width` × `height` CSS pixels whose visual viewport is `visible` high.
function browserWindow(width, height, dpr = 1, visible = height) {
  return {
    devicePixelRatio: dpr,
    innerWidth: width,
    innerHeight: height,
    document: { documentElement: { clientWidth: width, clientHeight: height } },
    visualViewport: { offsetTop: 0, height: visible },
  };
}
const element = () => ({ style: {} });
const within = (rect, view) => rect.left >= view.left - 1e-9 && rect.top >= view.top - 1e-9 &&
  rect.left + rect.width <= view.left + view.width + 1e-9 &&
  rect.top + rect.height <= view.top + view.height + 1e-9;

test('the window being played is shown whole, as large as the screen allows, and panned to', () => {
  const cases = [ // [screen, window on the stage, message boxes]
    [[412, 915], { left: 0, top: 0, width: 475, height: 560 }, []],
    [[915, 412], { left: 0, top: 0, width: 475, height: 560 }, []],
    [[915, 412], { left: 700, top: 300, width: 475, height: 560 }, []],
    [[412, 915], { left: 48, top: 48, width: 300, height: 200 }, [{ width: 600, height: 120 }]],
    [[1280, 960], { left: 0, top: 0, width: 376, height: 473 }, []],
  ];
  for (const [[w, h], rect, boxes] of cases) {
    const stage = new Stage(element(), browserWindow(w, h, 2.625));
    stage.measure(rect, boxes);
    stage.pan(rect);
    const view = stage.view();
    const what = `${JSON.stringify(rect)} on ${w}x${h}`;
    assert.ok(within(rect, view), what);
    for (const box of boxes) assert.ok(box.width <= view.width && box.height <= view.height, what);
    // As large as allowed: the window or a box meets the view's size, less the margins.
    const widest = Math.max(rect.width, ...boxes.map((b) => b.width)) * stage.scale;
    const tallest = Math.max(rect.height, ...boxes.map((b) => b.height)) * stage.scale;
    assert.ok(widest >= w - 10 || tallest >= h - 10, `${what}: ${widest}x${tallest}`);
  }
});

test('a fixed scale stays whatever is shown', () => {
  const stage = new Stage(element(), browserWindow(412, 915), 1);
  stage.measure({ left: 0, top: 0, width: 475, height: 560 });
  assert.equal(stage.scale, 1);
});

test('a text box covered by a soft keyboard is brought above it', () => {
  const win = browserWindow(412, 915, 2.625);
  const el = element();
  const stage = new Stage(el, win);
  const rect = { left: 0, top: 0, width: 475, height: 700 };
  stage.measure(rect);
  stage.pan(rect);
  stage.apply();
  const box = { left: 300, top: 650, width: 20, height: 18 }; // near the window's bottom
  stage.reveal(box);
  assert.equal(stage.top, 0, 'nothing covers it yet');
  win.visualViewport.height = 560; // the keyboard takes the lower 355 pixels
  stage.reveal(box);
  const bottom = (box.top + box.height - stage.top) * stage.scale; // on screen
  assert.ok(bottom <= 560 && bottom > 540, `the box's bottom at ${bottom}`);
  assert.match(el.style.transform, new RegExp(`translate\\(0px, -[0-9.]+px\\) scale\\(${stage.scale}\\)`));
});
