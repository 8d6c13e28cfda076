// The runtime's forms as windows on the page: each control drawn where the runtime has it, the
// player's mouse and keys handed to the game as its input.

import { FACE, TEXT, TWIPS_PER_PIXEL } from './look.js';
import { fitCaption, layOutCaption } from './captions.js';

// Pixels from twips: edges are rounded, not sizes, so neighbouring controls meet as in twips.
export const px = (twips) => Math.round(twips / TWIPS_PER_PIXEL);
// The twip under a pointer position: the centre of the device pixel there.
export const twipsAt = (cssPx) =>
  Math.floor((cssPx + 0.5 / (window.devicePixelRatio || 1)) * TWIPS_PER_PIXEL);
// Sizes become whole pixels at 96 dpi, as on the desktop.
const fontPx = (points) => Math.max(1, Math.round((points * 96) / 72));
const faceFamily = (face) =>
  face === 'mincho'
    ? '"IPAPMincho", "IPAPMincho Full", serif'
    : '"IPAPGothic", "IPAPGothic Full", sans-serif';

class FormWindow {
  constructor(form, windows) {
    this.name = form.name;
    this.design = form;
    this.windows = windows;
    this.input = windows.input;
    this.controls = new Map();
    const el = (this.el = document.createElement('div'));
    el.className = 'window';
    el.dataset.form = form.name;
    const bar = document.createElement('div');
    bar.className = 'titlebar';
    if (form.icon) {
      const icon = document.createElement('img');
      icon.className = 'icon';
      icon.src = 'pictures/' + form.icon + '.svg';
      icon.alt = '';
      bar.appendChild(icon);
    }
    const caption = document.createElement('span');
    caption.className = 'caption';
    caption.textContent = form.caption;
    bar.appendChild(caption);
    const close = document.createElement('button');
    close.type = 'button';
    close.className = 'closebox';
    close.textContent = '×';
    close.tabIndex = -1;
    close.setAttribute('aria-label', 'close');
    close.addEventListener('mousedown', (e) => e.stopPropagation());
    close.addEventListener('click', () => this.input.close(form.name));
    bar.appendChild(close);
    el.appendChild(bar);
    this.dragging(bar);

    const client = (this.client = document.createElement('div'));
    client.className = 'client';
    client.style.width = px(form.width) + 'px';
    client.style.height = px(form.height) + 'px';
    client.style.background = form.back || FACE;
    el.appendChild(client);
    this.build();
    this.mouse();
    el.addEventListener('mousedown', () => windows.front(this), true);
    windows.desktop.appendChild(el);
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
        if (c.tab >= 0) el.tabIndex = 0;
        el.style.color = c.fore || TEXT;
        if (c.back) el.style.background = c.back;
        // Typed text goes to the runtime as a whole, once an input method has committed it.
        el.addEventListener('input', (e) => {
          if (!e.isComposing) this.input.type(this.name, c.name, el.value);
        });
        el.addEventListener('compositionend', () => this.input.type(this.name, c.name, el.value));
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

  // A control's state from the runtime: caption or text, visibility, picture, place.
  apply(state) {
    const entry = this.controls.get(state.name);
    if (!entry) return;
    const { design: c, el } = entry;
    el.classList.toggle('hidden', !state.visible);
    if (c.kind === 'line') {
      const dx = state.left - c.designLeft;
      const dy = state.top - c.designTop;
      const line = el.firstChild;
      line.setAttribute('x1', px(state.left) + 0.5);
      line.setAttribute('y1', px(state.top) + 0.5);
      line.setAttribute('x2', px(c.x2 + dx) + 0.5);
      line.setAttribute('y2', px(c.y2 + dy) + 0.5);
      return;
    }
    entry.state = state;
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
        fitCaption(el, state.caption);
        break;
      case 'button':
        el.textContent = state.caption;
        break;
      case 'textbox':
        if (el.value !== state.caption) el.value = state.caption;
        break;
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
        const src = 'pictures/' + state.picture + '.svg';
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

  place() {
    const desktop = this.windows.desktop;
    const w = this.el.offsetWidth;
    const h = this.el.offsetHeight;
    let left = 0;
    let top = 0;
    if (this.design.start === 'center') {
      left = Math.max(0, Math.round((desktop.clientWidth - w) / 2));
      top = Math.max(0, Math.round((desktop.clientHeight - h) / 2));
    } else if (this.design.start === 'default') {
      const cascade = this.windows.cascade++;
      left = 24 + (cascade % 8) * 24;
      top = 24 + (cascade % 8) * 24;
    }
    this.el.style.left = left + 'px';
    this.el.style.top = top + 'px';
  }

  // The pointer, in client twips of this form; presses hold the pointer until their release,
  // as a window system grabs it, so a release anywhere is this form's.
  mouse() {
    const names = ['left', 'middle', 'right'];
    const where = (e) => {
      const r = this.client.getBoundingClientRect();
      return [twipsAt(e.clientX - r.left), twipsAt(e.clientY - r.top)];
    };
    this.client.addEventListener('contextmenu', (e) => e.preventDefault());
    this.client.addEventListener('mousedown', (e) => {
      if (!names[e.button]) return;
      if (!(e.target instanceof HTMLInputElement || e.target instanceof HTMLTextAreaElement)) {
        e.preventDefault();
      }
      const button = this.buttonAt(e);
      if (button && e.button === 0) {
        button.classList.add('down');
        button.focus({ preventScroll: true });
      }
      this.input.press(this.name, ...where(e), names[e.button]);
      const up = (u) => {
        if (u.button !== e.button) return;
        document.removeEventListener('mouseup', up, true);
        if (button) button.classList.remove('down');
        this.input.release(this.name, ...where(u), names[u.button]);
      };
      document.addEventListener('mouseup', up, true);
    });
    this.client.addEventListener('mousemove', (e) => this.input.move(this.name, ...where(e)));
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

  dragging(bar) {
    bar.addEventListener('mousedown', (e) => {
      if (e.button !== 0) return;
      e.preventDefault();
      const startX = e.clientX - this.el.offsetLeft;
      const startY = e.clientY - this.el.offsetTop;
      const move = (m) => {
        this.el.style.left = m.clientX - startX + 'px';
        this.el.style.top = Math.max(0, m.clientY - startY) + 'px';
      };
      const up = () => {
        document.removeEventListener('mousemove', move);
        document.removeEventListener('mouseup', up);
      };
      document.addEventListener('mousemove', move);
      document.addEventListener('mouseup', up);
    });
  }
}

// The windows on the page, by form name. `input` takes the player's input (see Bridge);
// `shown(w)` hears of each window put on the page.
export class Windows {
  constructor(desktop, input, shown) {
    this.desktop = desktop;
    this.input = input;
    this.shown = shown;
    this.all = new Map();
    this.zTop = 10;
    this.cascade = 0;
    // Captions measured before the fonts arrived are laid out again with them.
    document.fonts.addEventListener('loadingdone', () =>
      desktop.querySelectorAll('.label').forEach(layOutCaption));
  }

  show(form) {
    // A form loaded anew starts from its design: build its window afresh.
    const old = this.all.get(form.name);
    if (old) old.el.remove();
    const w = new FormWindow(form, this);
    this.all.set(form.name, w);
    w.place();
    // Captions are measured once the window is on the page.
    w.el.querySelectorAll('.label').forEach(layOutCaption);
    this.front(w);
    if (!form.keepsGame) w.focusFirst();
    this.shown(w);
  }

  raise(name) {
    const w = this.all.get(name);
    if (w) this.front(w);
  }

  // The state window comes forward beside the window the player is in, never in its place,
  // as on the desktop: the player's window stays the active one.
  front(w) {
    w.el.style.zIndex = ++this.zTop;
    if (w.design.keepsGame) {
      w.el.classList.add('inactive');
      return;
    }
    for (const other of this.all.values()) other.el.classList.toggle('inactive', other !== w);
  }

  unload(name) {
    const w = this.all.get(name);
    if (!w) return;
    w.el.remove();
    this.all.delete(name);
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
