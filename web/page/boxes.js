// Message boxes: modal on the page. The shield takes every click meant for the windows behind;
// timers keep ticking, since the game goes on waiting for input and wake-ups meanwhile.
// `input.answer(ok)` takes the player's answer; `opened(text)` hears of each box shown and
// `changed()` of each box come or gone. Boxes show in the middle of the stage's view.

import { shown } from './language.js';

const TITLE = 'ドカスカ2';

export class MessageBoxes {
  constructor(stage, shield, input, { opened, changed }) {
    this.stage = stage;
    this.shield = shield;
    this.input = input;
    this.opened = opened;
    this.changed = changed;
    this.stack = [];
    // Enter, Space and Escape answer the box on top, wherever the focus is.
    document.addEventListener(
      'keydown',
      (e) => {
        if (this.stack.length === 0) return;
        if (e.key === 'Enter' || e.key === ' ' || e.key === 'Escape') {
          e.preventDefault();
          e.stopPropagation();
          if (!e.repeat) input.answer(e.key !== 'Escape');
        } else if (e.key === 'Tab') {
          e.preventDefault();
        }
      },
      true,
    );
    // A click on a blocked window brings the box back to the front.
    shield.addEventListener('pointerdown', (e) => {
      e.preventDefault();
      const top = this.top();
      if (top) top.querySelector('.ok').focus();
    });
  }

  top() {
    return this.stack[this.stack.length - 1];
  }

  open(text) {
    const el = document.createElement('div');
    el.className = 'window msgbox';
    el.setAttribute('role', 'alertdialog');
    el.innerHTML =
      '<div class="titlebar"><span class="caption"></span>' +
      '<button type="button" class="closebox" tabindex="-1">×</button></div>' +
      '<div class="body"><div class="text"></div><button type="button" class="pushbutton ok">OK</button></div>';
    el.querySelector('.caption').textContent = shown(TITLE);
    el.querySelector('.text').textContent = shown(text);
    el.gameText = text;
    el.querySelector('.closebox').addEventListener('click', () => this.input.answer(false));
    const ok = el.querySelector('.ok');
    ok.addEventListener('click', () => this.input.answer(true));
    this.stage.el.appendChild(el);
    el.style.zIndex = 100001 + this.stack.length;
    this.stack.push(el);
    this.shield.hidden = false;
    this.place(this.stage.view());
    this.changed();
    ok.focus({ preventScroll: true });
    this.opened(text);
  }

  close() {
    const el = this.stack.pop();
    if (el) el.remove();
    this.shield.hidden = this.stack.length === 0;
    if (this.stack.length > 0) this.top().querySelector('.ok').focus();
    this.changed();
  }

  sizes() {
    return this.stack.map((el) => ({ width: el.offsetWidth, height: el.offsetHeight }));
  }

  // In the middle of `view` (logical pixels), on device pixels.
  place(view) {
    const k = this.stage.k;
    const snap = (v) => Math.round(v * k) / k;
    for (const el of this.stack) {
      el.style.left = snap(view.left + Math.max(0, (view.width - el.offsetWidth) / 2)) + 'px';
      el.style.top = snap(view.top + Math.max(0, (view.height - el.offsetHeight) / 2)) + 'px';
    }
  }

  closeAll() {
    while (this.stack.length > 0) this.close();
  }

  texts() {
    return this.stack.map((b) => b.gameText);
  }
}
