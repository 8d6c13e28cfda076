// The stage: every window and message box of the game in one element, scaled as a whole with a
// CSS transform, so that each window keeps its designed size and its place beside the others.
// The scale shows the window being played, with any box it opened, whole and as large as the
// screen allows; the view pans to it where the windows together are larger than the screen.
// Positions on the stage are in the design's pixels ("logical" pixels).

import { fitScale } from './geometry.js';

const MARGIN = 4; // CSS pixels kept free around the window being played

export class Stage {
  // `fixedScale`: a scale to keep whatever the screen (for pictures compared pixel for pixel).
  // `covered()`: the CSS pixels at the bottom of the screen that the page's own panel covers,
  // which the game keeps clear of.
  constructor(el, win, fixedScale = null, covered = () => 0) {
    this.el = el;
    this.win = win;
    this.fixedScale = fixedScale;
    this.covered = covered;
    this.scale = fixedScale || 1;
    this.dpr = win.devicePixelRatio || 1;
    this.left = 0; // the view's top left corner on the stage
    this.top = 0;
    this.apply();
  }

  // Device pixels per logical pixel: what edges are rounded to.
  get k() {
    return this.scale * this.dpr;
  }

  // The screen the game is shown on, in CSS pixels (the layout viewport: a soft keyboard that
  // covers part of it pans the view, see `reveal`, rather than shrinking the game).
  screen() {
    const root = this.win.document.documentElement;
    const height = root.clientHeight || this.win.innerHeight;
    return { width: root.clientWidth || this.win.innerWidth, height: Math.max(1, height - this.covered()) };
  }

  // The part of the stage on screen, in logical pixels.
  view() {
    const { width, height } = this.screen();
    return { left: this.left, top: this.top, width: width / this.scale, height: height / this.scale };
  }

  // The scale for `target` ({width, height} in logical pixels: the window being played) and
  // `boxes` (the message boxes' sizes): both whole on screen, as large as it allows.
  measure(target, boxes = []) {
    this.dpr = this.win.devicePixelRatio || 1;
    if (this.fixedScale !== null) return;
    const { width, height } = this.screen();
    const needed = [target, ...boxes].filter(Boolean);
    const w = Math.max(0, ...needed.map((r) => r.width));
    const h = Math.max(0, ...needed.map((r) => r.height));
    if (w > 0 && h > 0) this.scale = fitScale(w, h, width, height, MARGIN);
  }

  // Moves the view the least that shows `rect` whole (its top left corner, where it is larger).
  pan(rect) {
    const view = this.view();
    const margin = MARGIN / this.scale;
    let { left, top } = this;
    if (rect.left + rect.width + margin > left + view.width) left = rect.left + rect.width + margin - view.width;
    if (rect.left - margin < left) left = rect.left - margin;
    if (rect.top + rect.height + margin > top + view.height) top = rect.top + rect.height + margin - view.height;
    if (rect.top - margin < top) top = rect.top - margin;
    this.left = Math.max(0, left);
    this.top = Math.max(0, top);
  }

  // The view moved so that `rect` (logical) shows above whatever covers the bottom of the
  // screen: a soft keyboard, which narrows the visual viewport.
  reveal(rect) {
    const visual = this.win.visualViewport;
    if (!visual) return;
    const bottom = (visual.offsetTop + visual.height) / this.scale + this.top;
    const over = rect.top + rect.height + MARGIN / this.scale - bottom;
    if (over > 0) {
      this.top += over;
      this.apply();
    }
  }

  apply() {
    // The view's corner on a device pixel, so that the windows' edges fall on device pixels.
    const snap = (v) => Math.round(v * this.dpr) / this.dpr;
    const { width, height } = this.view();
    this.el.style.width = width + 'px';
    this.el.style.height = height + 'px';
    this.el.style.transform =
      `translate(${snap(-this.left * this.scale)}px, ${snap(-this.top * this.scale)}px) scale(${this.scale})`;
  }

  // A point on screen (CSS pixels of the viewport) on the stage, in logical pixels.
  toStage(clientX, clientY) {
    const r = this.el.getBoundingClientRect();
    return { x: (clientX - r.left) / this.scale, y: (clientY - r.top) / this.scale };
  }
}
