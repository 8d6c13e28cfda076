// The runtime's forms as windows on the page: each control drawn where the runtime has it, the
// player's pointer (mouse, finger or pen) and keys handed to the game as its input.
//
// A finger has no pointer that hovers: where it lands, the game's pointer travels from where it
// last was in a straight line, one pixel a step, as a mouse would have to (and as a replayed
// `path` does), and a finger dragged moves it the same way, so nothing on the way is skipped.

import { FACE, TEXT } from './look.js';
import { fitCaption, layOutCaption } from './captions.js';
import { asciiDigits, pxAt, travel, twipsAt } from './geometry.js';
import { shown as inLanguage } from './language.js';
import { picturePath } from './pictures.js';
// Sizes become whole pixels at 96 dpi, as on the desktop.
const fontPx = (points) => Math.max(1, Math.round((points * 96) / 72));
const faceFamily = (face) =>
  face === 'mincho'
    ? '"IPAPMincho", "IPAPMincho Full", serif'
    : '"IPAPGothic", "IPAPGothic Full", sans-serif';

const BUTTONS = ['left', 'middle', 'right'];

class FormWindow {
  constructor(form, windows) {
    this.name = form.name;
    this.design = form;
    this.windows = windows;
    this.input = windows.input;
    this.controls = new Map();
    this.moved = false; // by the player, by its title bar
    const el = (this.el = document.createElement('div'));
    el.className = 'window';
    el.dataset.form = form.name;
    const bar = document.createElement('div');
    bar.className = 'titlebar';
    if (form.icon) {
      const icon = document.createElement('img');
      icon.className = 'icon';
      icon.src = picturePath(form.icon);
      icon.alt = '';
      icon.draggable = false;
      bar.appendChild(icon);
    }
    const caption = document.createElement('span');
    caption.className = 'caption';
    caption.textContent = inLanguage(form.caption, form.name);
    bar.appendChild(caption);
    const close = document.createElement('button');
    close.type = 'button';
    close.className = 'closebox';
    close.textContent = '×';
    close.tabIndex = -1;
    close.setAttribute('aria-label', 'close');
    close.addEventListener('pointerdown', (e) => e.stopPropagation());
    close.addEventListener('click', () => this.input.close(form.name));
    bar.appendChild(close);
    el.appendChild(bar);
    this.dragging(bar);

    const client = (this.client = document.createElement('div'));
    client.className = 'client';
    client.style.background = form.back || FACE;
    el.appendChild(client);
    this.size();
    this.build();
    this.pointer();
    el.addEventListener('pointerdown', () => windows.front(this), true);
    windows.desktop.appendChild(el);
  }

  px(twips) {
    return pxAt(twips, this.windows.stage.k);
  }

  size() {
    this.client.style.width = this.px(this.design.width) + 'px';
    this.client.style.height = this.px(this.design.height) + 'px';
  }

  // Drawn again at a new scale: every edge on the device pixels of that scale.
  rescale() {
    this.size();
    for (const entry of this.controls.values()) this.apply(entry.state || entry.design.state);
  }

  // Controls: windowed ones (buttons, text boxes, picture boxes) above the graphical ones,
  // each group in design order, a later one in front, as the runtime hit-tests them.
  build() {
    const windowed = new Set(['button', 'textbox', 'picturebox']);
    this.design.controls.forEach((c, index) => {
      const element = this.createControl(c);
      if (!element) return;
      element.style.zIndex = (windowed.has(c.kind) ? 1000 : 0) + index;
      this.controls.set(c.name, { design: c, el: element });
    });
    for (const { design, el } of this.controls.values()) {
      const parent = design.container ? this.controls.get(design.container) : null;
      (parent ? parent.el : this.client).appendChild(el);
      this.apply(design.state);
    }
  }

  createControl(c) {
    let el;
    switch (c.kind) {
      case 'label':
        el = document.createElement('div');
        el.className = 'label';
        if (!c.transparent) el.style.background = c.back || FACE;
        el.style.color = c.fore || TEXT;
        el.style.textAlign = c.align;
        break;
      case 'button':
        el = document.createElement('button');
        el.type = 'button';
        el.className = 'pushbutton';
        el.tabIndex = 0;
        el.addEventListener('keydown', (e) => {
          if (e.key !== 'Enter' && e.key !== ' ') return;
          e.preventDefault();
          if (!e.repeat) this.input.key(this.name, c.name, e.key === 'Enter');
        });
        break;
      case 'textbox':
        el = document.createElement(c.multiline ? 'textarea' : 'input');
        el.className = 'textbox' + (c.border ? ' border' : '');
        el.spellcheck = false;
        el.autocomplete = 'off';
        el.setAttribute('autocapitalize', 'off');
        if (c.tab >= 0) el.tabIndex = 0;
        el.style.color = c.fore || TEXT;
        if (c.back) el.style.background = c.back;
        if (c.number) {
          // A phone shows its digits; a Japanese keyboard's full-width digits count as digits.
          el.inputMode = 'numeric';
          el.setAttribute('enterkeyhint', 'done');
        } else if (!c.multiline) {
          el.setAttribute('enterkeyhint', 'done');
        }
        // Typed text goes to the runtime as a whole, once an input method has committed it.
        el.addEventListener('input', (e) => {
          if (!e.isComposing) this.typed(c, el);
        });
        el.addEventListener('compositionend', () => this.typed(c, el));
        // Above a soft keyboard, which covers the bottom of the screen.
        el.addEventListener('focus', () => this.windows.reveal(el));
        break;
      case 'image':
        el = document.createElement('div');
        el.className = 'image';
        break;
      case 'picturebox':
        el = document.createElement('div');
        el.className = 'picturebox' + (c.border ? ' border' : '');
        el.style.background = c.fill || c.back || FACE;
        break;
      case 'shape':
        el = document.createElement('div');
        el.className = 'shape';
        el.style.borderColor = c.fore || TEXT;
        if (c.fill) el.style.background = c.fill;
        break;
      case 'line': {
        const ns = 'http://www.w3.org/2000/svg';
        el = document.createElementNS(ns, 'svg');
        el.setAttribute('class', 'lines');
        el.setAttribute('width', '1');
        el.setAttribute('height', '1');
        const line = document.createElementNS(ns, 'line');
        line.setAttribute('stroke', c.fore || TEXT);
        line.setAttribute('stroke-width', '1');
        line.setAttribute('shape-rendering', 'crispEdges');
        el.appendChild(line);
        break;
      }
      default:
        return null; // timers have no window
    }
    if (c.kind !== 'line') {
      el.style.fontFamily = faceFamily(c.face);
      el.style.fontSize = fontPx(c.points) + 'px';
      el.style.fontWeight = c.bold ? 'bold' : 'normal';
    }
    el.dataset.control = c.name;
    return el;
  }

  // Text typed into a text box; a number field takes full-width digits as digits.
  typed(c, el) {
    if (c.number) {
      const digits = asciiDigits(el.value);
      if (digits !== el.value) {
        const caret = el.selectionStart;
        el.value = digits;
        el.setSelectionRange(caret, caret);
      }
    }
    this.input.type(this.name, c.name, el.value);
  }

  // A control's state from the runtime: caption or text, visibility, picture, place.
  apply(state) {
    const entry = this.controls.get(state.name);
    if (!entry) return;
    const { design: c, el } = entry;
    entry.state = state;
    el.classList.toggle('hidden', !state.visible);
    const px = (twips) => this.px(twips);
    if (c.kind === 'line') {
      const dx = state.left - c.designLeft;
      const dy = state.top - c.designTop;
      const line = el.firstChild;
      const half = 0.5 / Math.max(1, Math.round(this.windows.stage.k)); // a device pixel's middle
      line.setAttribute('x1', px(state.left) + half);
      line.setAttribute('y1', px(state.top) + half);
      line.setAttribute('x2', px(c.x2 + dx) + half);
      line.setAttribute('y2', px(c.y2 + dy) + half);
      return;
    }
    // Edges rounded where they lie on the form, as the desktop rounds them.
    const [ox, oy] = this.origin(c.container);
    const x0 = px(ox + state.left);
    const y0 = px(oy + state.top);
    el.style.left = x0 - px(ox) + 'px';
    el.style.top = y0 - px(oy) + 'px';
    el.style.width = px(ox + state.left + c.width) - x0 + 'px';
    el.style.height = px(oy + state.top + c.height) - y0 + 'px';
    switch (c.kind) {
      case 'label':
        fitCaption(el, inLanguage(state.caption, this.name));
        break;
      case 'button':
        el.textContent = inLanguage(state.caption, this.name);
        break;
      case 'textbox': {
        const text = inLanguage(state.caption, this.name);
        if (el.value !== text) el.value = text;
        break;
      }
      case 'image':
      case 'picturebox': {
        let img = el.querySelector(':scope > img.picture');
        if (!state.picture) {
          if (img) img.remove();
          break;
        }
        if (!img) {
          img = document.createElement('img');
          img.className = 'picture';
          img.alt = '';
          img.draggable = false;
          el.insertBefore(img, el.firstChild);
        }
        const src = picturePath(state.picture);
        if (img.getAttribute('src') !== src) img.setAttribute('src', src);
        break;
      }
      default:
        break;
    }
  }

  // Where a picture box's inside begins on the form, in twips.
  origin(container) {
    let x = 0;
    let y = 0;
    for (let name = container; name; ) {
      const box = this.controls.get(name);
      if (!box) break;
      const state = box.state || box.design.state;
      x += state.left;
      y += state.top;
      name = box.design.container;
    }
    return [x, y];
  }

  focusFirst() {
    let best = null;
    for (const { design: c, el } of this.controls.values()) {
      if ((c.kind !== 'button' && c.kind !== 'textbox') || el.classList.contains('hidden')) {
        continue;
      }
      if (c.focus) {
        best = { c, el };
        break;
      }
      if (c.tab >= 0 && (!best || c.tab < best.c.tab)) best = { c, el };
    }
    if (best) best.el.focus({ preventScroll: true });
  }

  // The window's place on the stage: a centred one in the middle of the view (again whenever the
  // view changes, unless the player moved it), the others where the design puts them.
  place(first) {
    if (this.design.start === 'center') {
      if (this.moved) return;
      const view = this.windows.stage.view();
      this.moveTo(view.left + Math.max(0, (view.width - this.el.offsetWidth) / 2),
        view.top + Math.max(0, (view.height - this.el.offsetHeight) / 2));
    } else if (first) {
      let left = 0;
      let top = 0;
      if (this.design.start === 'default') {
        const cascade = this.windows.cascade++;
        left = 24 + (cascade % 8) * 24;
        top = 24 + (cascade % 8) * 24;
      }
      this.moveTo(left, top);
    } else {
      // Where it is, on the device pixels of the scale now.
      this.moveTo(parseFloat(this.el.style.left) || 0, parseFloat(this.el.style.top) || 0);
    }
  }

  // Moves the window, its client area's corner on a device pixel of the screen.
  moveTo(left, top) {
    const k = this.windows.stage.k;
    const snap = (v, inset) => Math.round((v + inset) * k) / k - inset;
    this.el.style.left = snap(left, this.client.offsetLeft) + 'px';
    this.el.style.top = snap(top, this.client.offsetTop) + 'px';
  }

  // Where the window is on the stage, in logical pixels.
  rect() {
    return { left: this.el.offsetLeft, top: this.el.offsetTop, width: this.el.offsetWidth,
      height: this.el.offsetHeight };
  }

  // The pointer, in client twips of this form. A press holds the pointer until its release, as a
  // window system grabs it, so a release anywhere is this form's.
  pointer() {
    const client = this.client;
    const stage = this.windows.stage;
    const where = (e) => {
      const r = client.getBoundingClientRect();
      return [twipsAt(e.clientX - r.left, stage.scale, stage.dpr),
        twipsAt(e.clientY - r.top, stage.scale, stage.dpr)];
    };
    // Where the game's pointer goes: a mouse is where it is; a finger or a pen gets there one
    // pixel a step from where the pointer last was, on this form or another.
    const goTo = (e) => {
      const [x, y] = where(e);
      const last = this.windows.lastPointer;
      if (e.pointerType !== 'mouse' && last) {
        const [fromX, fromY] = this.twipsOf(last);
        const inside = (px, py) => px >= 0 && py >= 0 && px < this.design.width && py < this.design.height;
        for (const [px, py] of travel(fromX, fromY, x, y)) {
          if (inside(px, py) && (px !== x || py !== y)) this.input.move(this.name, px, py);
        }
      }
      this.windows.lastPointer = stage.toStage(e.clientX, e.clientY);
      return [x, y];
    };
    let pressed = null; // {id, button, control}
    client.addEventListener('pointerdown', (e) => {
      if (!e.isPrimary || !BUTTONS[e.button] || pressed) return;
      const typing = e.target instanceof HTMLInputElement || e.target instanceof HTMLTextAreaElement;
      // A text box keeps its own press: the focus, and on a phone the soft keyboard.
      if (!typing) e.preventDefault();
      const control = this.buttonAt(e);
      if (control && e.button === 0) {
        control.classList.add('down');
        control.focus({ preventScroll: true });
      }
      pressed = { id: e.pointerId, button: e.button, control };
      if (!typing) client.setPointerCapture(e.pointerId);
      const [x, y] = goTo(e);
      this.input.press(this.name, x, y, BUTTONS[e.button]);
    });
    const up = (e) => {
      if (!pressed || e.pointerId !== pressed.id || (e.type === 'pointerup' && e.button !== pressed.button)) return;
      const { button, control } = pressed;
      pressed = null;
      if (control) control.classList.remove('down');
      const [x, y] = goTo(e);
      this.input.release(this.name, x, y, BUTTONS[button]);
    };
    client.addEventListener('pointerup', up);
    client.addEventListener('pointercancel', up);
    client.addEventListener('pointermove', (e) => {
      if (!e.isPrimary) return;
      const [x, y] = goTo(e);
      this.input.move(this.name, x, y);
    });
  }

  // A point on the stage in this form's client twips (which may lie outside it).
  twipsOf(point) {
    const stage = this.windows.stage;
    const r = this.client.getBoundingClientRect();
    const s = stage.el.getBoundingClientRect();
    const offsetX = (point.x - (r.left - s.left) / stage.scale) * stage.scale;
    const offsetY = (point.y - (r.top - s.top) / stage.scale) * stage.scale;
    return [twipsAt(offsetX, stage.scale, stage.dpr), twipsAt(offsetY, stage.scale, stage.dpr)];
  }

  // The push button under the pointer, for drawing it pressed; the runtime decides the rest.
  buttonAt(e) {
    for (const { design: c, el } of this.controls.values()) {
      if (c.kind !== 'button' || el.classList.contains('hidden')) continue;
      const r = el.getBoundingClientRect();
      if (e.clientX >= r.left && e.clientX < r.right && e.clientY >= r.top && e.clientY < r.bottom) {
        return el;
      }
    }
    return null;
  }

  // The title bar moves the window, by mouse or finger.
  dragging(bar) {
    bar.addEventListener('pointerdown', (e) => {
      if (e.button !== 0 || !e.isPrimary) return;
      e.preventDefault();
      const scale = this.windows.stage.scale;
      const startX = e.clientX / scale - this.el.offsetLeft;
      const startY = e.clientY / scale - this.el.offsetTop;
      bar.setPointerCapture(e.pointerId);
      const move = (m) => {
        this.moved = true;
        this.el.style.left = m.clientX / scale - startX + 'px';
        this.el.style.top = Math.max(0, m.clientY / scale - startY) + 'px';
      };
      const up = () => {
        bar.removeEventListener('pointermove', move);
        bar.removeEventListener('pointerup', up);
        bar.removeEventListener('pointercancel', up);
      };
      bar.addEventListener('pointermove', move);
      bar.addEventListener('pointerup', up);
      bar.addEventListener('pointercancel', up);
    });
  }
}

// The windows on the page, by form name, on the stage. `input` takes the player's input (see
// Bridge); `shown(w)` hears of each window put on the page. `boxes` (set once they exist) are the
// message boxes, which the fit takes into account.
export class Windows {
  constructor(stage, input, shown) {
    this.stage = stage;
    this.desktop = stage.el;
    this.input = input;
    this.shown = shown;
    this.boxes = null;
    this.all = new Map();
    this.active = null; // the window being played
    this.lastPointer = null; // where the game's pointer last was, on the stage
    this.zTop = 10;
    this.cascade = 0;
    // Captions measured before the fonts arrived are laid out again with them.
    document.fonts.addEventListener('loadingdone', () =>
      this.desktop.querySelectorAll('.label').forEach(layOutCaption));
  }

  show(form) {
    // A form loaded anew starts from its design: build its window afresh.
    const old = this.all.get(form.name);
    if (old) old.el.remove();
    const w = new FormWindow(form, this);
    this.all.set(form.name, w);
    w.place(true);
    // Captions are measured once the window is on the page.
    w.el.querySelectorAll('.label').forEach(layOutCaption);
    this.front(w, true);
    if (!form.keepsGame) w.focusFirst();
    this.shown(w);
  }

  raise(name) {
    const w = this.all.get(name);
    if (w) this.front(w);
  }

  // The state window comes forward beside the window the player is in, never in its place,
  // as on the desktop: the player's window stays the active one.
  front(w, shown = false) {
    w.el.style.zIndex = ++this.zTop;
    if (w.design.keepsGame) {
      w.el.classList.add('inactive');
      if (shown) this.fit();
      return;
    }
    for (const other of this.all.values()) other.el.classList.toggle('inactive', other !== w);
    if (w !== this.active || shown) {
      this.active = w;
      this.fit();
    }
  }

  unload(name) {
    const w = this.all.get(name);
    if (!w) return;
    w.el.remove();
    this.all.delete(name);
    if (w === this.active) {
      this.active = null;
      let top = null;
      for (const other of this.all.values()) {
        if (!other.design.keepsGame && (!top || Number(other.el.style.zIndex) > Number(top.el.style.zIndex))) {
          top = other;
        }
      }
      this.active = top;
      this.fit();
    }
  }

  // The scale and view for the window being played and its boxes, after a window or box came
  // or went, or the screen changed (a rotation, a resized browser window).
  fit() {
    const stage = this.stage;
    const k = stage.k;
    const boxes = this.boxes ? this.boxes.sizes() : [];
    stage.measure(this.active ? this.active.rect() : null, boxes);
    if (stage.k !== k) for (const w of this.all.values()) w.rescale();
    for (const w of this.all.values()) w.place(false);
    if (this.active) stage.pan(this.active.rect());
    stage.apply();
    if (this.boxes) this.boxes.place(stage.view());
    const focused = document.activeElement;
    if (focused && focused.classList.contains('textbox') && this.desktop.contains(focused)) {
      this.reveal(focused);
    }
  }

  // The view moved to show `el` above a soft keyboard.
  reveal(el) {
    const r = el.getBoundingClientRect();
    const corner = this.stage.toStage(r.left, r.top);
    this.stage.reveal({ left: corner.x, top: corner.y, width: r.width / this.stage.scale,
      height: r.height / this.stage.scale });
  }

  update(state) {
    const w = this.all.get(state.form);
    if (w) w.apply(state);
  }

  hideAll() {
    for (const w of this.all.values()) w.el.remove();
    this.all.clear();
  }

  // What the page shows of each window, front to back (for tests).
  state() {
    const place = (c, el) => {
      if (c.kind !== 'line') return [el.style.left, el.style.top, el.style.width, el.style.height];
      return ['x1', 'y1', 'x2', 'y2'].map((a) => el.firstChild.getAttribute(a));
    };
    const text = (c, el) => {
      if (c.kind === 'textbox') return el.value;
      if (c.kind === 'label') return el.dataset.caption || '';
      if (c.kind === 'button') return el.textContent;
      return '';
    };
    const picture = (el) => {
      const img = el.querySelector(':scope > img.picture');
      return img ? img.getAttribute('src') : '';
    };
    return [...this.all.values()]
      .sort((a, b) => Number(b.el.style.zIndex) - Number(a.el.style.zIndex))
      .map((w) => ({
        form: w.name,
        active: !w.el.classList.contains('inactive'),
        controls: [...w.controls.values()].map(({ design: c, el }) => ({
          name: c.name,
          hidden: el.classList.contains('hidden'),
          text: text(c, el),
          picture: picture(el),
          place: place(c, el).join(' '),
        })),
      }));
  }
}

// The moment a window is on screen with its fonts and pictures, in ms since the page began
// to load.
export async function drawn(w) {
  await document.fonts.ready;
  await Promise.all([...w.el.querySelectorAll('img')].map((img) => img.decode().catch(() => {})));
  await new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve)));
  return performance.now();
}
