// The page's half of the browser host: it draws the runtime's forms as windows, turns the
// player's mouse and keys into the runtime's input, shows message boxes, keeps the transcript of
// the game being played, and keeps its input log in the page's storage, so that a game lost to a
// closed tab can be continued. The other half is web_host.cpp.
//
// Everything the host tells the page arrives through `page` below; everything the player does
// goes into one input queue that the host drains from inside its wait (see web_host.cpp). Others
// can listen to what happens through `hooks`: `transcript` and `record` get each line as it is
// written, `ended` the end of the program.
'use strict';

(function () {
  const TWIPS = 15;
  const FACE = '#D4D0C8';
  const TEXT = '#000000';

  const hooks = { transcript: [], record: [], ended: [], boxOpened: [] };
  const transcriptLines = [];
  // The game's input log as the host writes it, line by line: a replay script.
  const gameLog = [];
  const desktop = document.getElementById('desktop');
  const shield = document.getElementById('modal-shield');

  // Pixels from twips: edges are rounded, not sizes, so neighbouring controls meet as in twips.
  const px = (twips) => Math.round(twips / TWIPS);
  // The twip under a pointer position: the centre of the device pixel there.
  const twipsAt = (cssPx) => Math.floor((cssPx + 0.5 / (window.devicePixelRatio || 1)) * TWIPS);
  // Sizes become whole pixels at 96 dpi, as on the desktop.
  const fontPx = (points) => Math.max(1, Math.round((points * 96) / 72));
  const faceFamily = (face) =>
    face === 'mincho'
      ? '"IPAPMincho", "IPAPMincho Full", serif'
      : '"IPAPGothic", "IPAPGothic Full", sans-serif';

  // ------------------------------------------------------------------------------------------
  // Input queue and the host's wait.

  const queue = [];
  let waiter = null; // {resolve, timer}
  let settledWaiters = [];
  let origin = performance.now();
  let running = false;
  let gameEnded = false;

  function push(line) {
    if (!running || gameEnded) return;
    queue.push(line);
    if (waiter) {
      const w = waiter;
      waiter = null;
      clearTimeout(w.timer);
      w.resolve(1);
    }
  }

  // Resolves once the host has taken every queued input and waits again.
  function settled() {
    if (queue.length === 0 && (waiter || gameEnded)) return Promise.resolve();
    return new Promise((resolve) => settledWaiters.push(resolve));
  }

  const page = {
    clockMs: () => performance.now() - origin,
    // `wakeInMs`: when the next timer is due, or -1 when none is.
    nextInput(wakeInMs) {
      if (queue.length > 0) return Promise.resolve(1);
      const done = settledWaiters;
      settledWaiters = [];
      done.forEach((r) => r());
      return new Promise((resolve) => {
        waiter = { resolve, timer: 0 };
        if (wakeInMs >= 0) {
          const delay = Math.max(0, wakeInMs);
          waiter.timer = setTimeout(() => {
            if (waiter && waiter.resolve === resolve) {
              waiter = null;
              resolve(0);
            }
          }, delay);
        }
      });
    },
    takeInput: () => queue.shift() || '',
    formShown: (form) => windows.show(form),
    formRaised: (name) => windows.raise(name),
    formUnloaded: (name) => windows.unload(name),
    controlChanged: (state) => windows.update(state),
    boxOpened: (text) => boxes.open(text),
    boxClosed: () => boxes.close(),
    ended() {
      gameEnded = true;
      boxes.closeAll();
      windows.hideAll();
      const done = settledWaiters;
      settledWaiters = [];
      done.forEach((r) => r());
      hooks.ended.forEach((f) => f());
      const note = document.createElement('div');
      note.className = 'ended-note';
      note.textContent = 'ドカスカ2 — おわり';
      desktop.appendChild(note);
    },
    transcript(line) {
      transcriptLines.push(line);
      hooks.transcript.forEach((f) => f(line));
    },
    record(line) {
      gameLog.push(line);
      kept.line(line);
      hooks.record.forEach((f) => f(line));
    },
    // A continued game is back where its log left off, its windows and boxes on the page.
    live() {
      api.live = true;
    },
    // A log that passed its check did not apply after all: a new game begins.
    continueFailed(why) {
      transcriptLines.length = 0;
      gameLog.length = 0;
      kept.putAside(kept.read(), why);
      kept.begin();
    },
  };

  // ------------------------------------------------------------------------------------------
  // The kept game: the input log of the game being played, in the page's localStorage, one line
  // added as it happens, as the desktop writes its log into a file. The log is kept in pieces of
  // whole lines (a piece is written whole or not at all), `dokasuka2.log.0`, `.1`, … up to the
  // count in `dokasuka2.log.pieces`, so that adding a line never rewrites the whole game. One tab
  // at a time keeps it: a second tab plays without keeping its game.

  const LOG_PREFIX = 'dokasuka2.log.';
  const LOG_PIECES = 'dokasuka2.log.pieces';
  const BAD_LOG = 'dokasuka2.bad-log'; // a log that could not be continued, for looking at
  const PIECE_CHARS = 16384;
  const LOCK_WAIT_MS = 2000; // for the tab that held the log before a reload to let go of it

  const noteView = document.getElementById('note');
  function note(text) {
    noteView.textContent = text;
    noteView.hidden = false;
  }

  const kept = {
    storage: null,
    // 'pending': a new game, kept once the player does something (until then the log of the
    // last game stays, to be continued); 'on': kept; 'off': not kept.
    mode: 'off',
    pending: [],
    pieces: 0,
    last: '',
    spared: false,
    unlooked: false, // the last game's log waits to be looked at

    // Whether this tab keeps the game: the page has storage and no other tab holds the log.
    async open() {
      try {
        this.storage = window.localStorage;
        this.storage.getItem(LOG_PIECES);
      } catch (e) {
        note('このブラウザではページに保存できないため、ページを閉じるとこのゲームは続けられません。');
        return false;
      }
      if (!navigator.locks) return true;
      const stop = new AbortController();
      const timer = setTimeout(() => stop.abort(), LOCK_WAIT_MS);
      return new Promise((resolve) => {
        navigator.locks
          .request('dokasuka2.log', { signal: stop.signal }, () => {
            clearTimeout(timer);
            resolve(true);
            return new Promise(() => {}); // held as long as the page is open
          })
          .catch(() => {
            note('ドカスカ2は別のタブでも開いています。このタブのゲームは保存されず、続きからはできません。');
            resolve(false);
          });
      });
    },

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
    },

    // Storage that fails (full, taken away) ends the keeping, with what was kept so far left.
    guarded(what) {
      try {
        what();
        return true;
      } catch (e) {
        this.mode = 'off';
        note(`ページの保存領域がいっぱいです（${e.name}）。このゲームはここまでしか保存されません。`);
        return false;
      }
    },

    clear() {
      this.storage.removeItem(LOG_PIECES);
      for (let i = 0; this.storage.getItem(LOG_PREFIX + i) !== null; ++i) {
        this.storage.removeItem(LOG_PREFIX + i);
      }
      this.pieces = 0;
      this.last = '';
    },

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
    },

    // The kept log becomes `text` (whole lines).
    replace(text) {
      this.clear();
      for (const line of text.split(/(?<=\n)/)) this.append(line);
    },

    // A new game: kept from its first input on.
    begin() {
      this.mode = this.storage && !this.spared ? 'pending' : 'off';
      this.pending = [];
    },

    line(line) {
      if (this.mode === 'pending') {
        this.pending.push(line);
        // Time alone is no input (a wait comes first, or the input script was saved).
        if (!/^\s*[^#\s]/.test(line) || /^\s*wait\s/.test(line)) return;
        // The last game's log is looked at before this game takes its place.
        if (this.unlooked) this.look(false);
        const text = this.pending.join('\n') + '\n';
        this.pending = [];
        this.mode = 'on';
        // This game is the one kept now: the last one can no longer be continued.
        continueButton.hidden = true;
        this.guarded(() => this.replace(text));
      } else if (this.mode === 'on') {
        this.guarded(() => this.append(line + '\n'));
      }
    },

    // A log that cannot be continued is kept under another key, never to be tried again.
    putAside(text, problem) {
      const set = this.guarded(() => {
        this.storage.setItem(BAD_LOG, text);
        this.clear();
      });
      note(`前回のゲームは続けられません（${problem}）。` +
        (set ? `ページの保存領域に「${BAD_LOG}」として残し、新しいゲームを始めます。`
          : '前回のゲームはそのまま残し、このゲームは保存しません。'));
      // A log that could not be put aside is not written over either.
      this.spared = !set;
    },

    // Looks at the kept log when the page starts. Returns the script of the game to continue
    // when the player asked for it (`wanted`) and there is one; offers to continue otherwise.
    look(wanted) {
      this.unlooked = false;
      if (this.mode === 'on') return null; // this game is the one kept already
      const text = this.read();
      const none = () => {
        if (wanted) note('続きのゲームがありません。新しいゲームを始めます。');
        return null;
      };
      if (text === null) return none();
      const check = JSON.parse(call('dk_check_log', 'string', text));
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
        continueButton.hidden = false;
        return null;
      }
      if (check.cutOff) {
        this.guarded(() => this.replace(check.script));
        note('保存されたゲームの最後の行が途中で切れていたので、その前の行から続けます。');
      }
      return check.script;
    },
  };

  // ------------------------------------------------------------------------------------------
  // Windows

  // A caption laid out in its label as the desktop does: wrapped within the label's width, and,
  // where the stand-in face runs wider than the designed one, narrowed a little (down to three
  // quarters) rather than wrapped onto a line the label has no room for.
  const NARROWEST = 0.75;
  const NARROWING_STEP = 0.05;
  const READABLE_LINE = 0.8;
  function fitCaption(label, caption) {
    let text = label.firstChild;
    if (!text) {
      text = document.createElement('div');
      text.className = 'caption-text';
      label.appendChild(text);
    }
    text.textContent = caption;
    label.dataset.caption = caption;
    layOutCaption(label);
  }
  function layOutCaption(label) {
    const text = label.firstChild;
    const width = label.clientWidth;
    const height = label.clientHeight;
    text.style.width = '';
    text.style.transform = '';
    if (!text.textContent || width === 0) return;
    const probe = document.createElement('div');
    probe.className = 'caption-text';
    probe.style.position = 'absolute';
    probe.style.visibility = 'hidden';
    probe.textContent = 'あ';
    label.appendChild(probe);
    const lineHeight = probe.getBoundingClientRect().height || 1;
    probe.remove();
    const room = Math.max(1, Math.floor(height / lineHeight + 1 - READABLE_LINE));
    const lines = () => Math.round(text.scrollHeight / lineHeight);
    if (lines() <= room) return;
    for (let squeeze = 1 - NARROWING_STEP; squeeze >= NARROWEST - 1e-9; squeeze -= NARROWING_STEP) {
      text.style.width = width / squeeze + 'px';
      if (lines() <= room) {
        text.style.transform = `scaleX(${squeeze})`;
        return;
      }
    }
    text.style.width = ''; // too long for the label whatever we do: as designed, cut off
  }
  // Captions measured before the fonts arrived are laid out again with them.
  document.fonts.addEventListener('loadingdone', () =>
    document.querySelectorAll('.label').forEach((l) => l.firstChild && layOutCaption(l)));

  let zTop = 10;
  let cascade = 0;

  class FormWindow {
    constructor(form) {
      this.name = form.name;
      this.design = form;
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
      close.addEventListener('click', () => push('close ' + form.name));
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
      desktop.appendChild(el);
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
            if (!e.repeat) push(`key ${this.name}.${c.name} ${e.key === 'Enter' ? 'enter' : 'space'}`);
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
            if (!e.isComposing) push(`type ${this.name}.${c.name} ${el.value}`);
          });
          el.addEventListener('compositionend', () =>
            push(`type ${this.name}.${c.name} ${el.value}`));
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
      const w = this.el.offsetWidth;
      const h = this.el.offsetHeight;
      let left = 0;
      let top = 0;
      if (this.design.start === 'center') {
        left = Math.max(0, Math.round((desktop.clientWidth - w) / 2));
        top = Math.max(0, Math.round((desktop.clientHeight - h) / 2));
      } else if (this.design.start === 'default') {
        left = 24 + (cascade % 8) * 24;
        top = 24 + (cascade % 8) * 24;
        ++cascade;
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
        return `${twipsAt(e.clientX - r.left)} ${twipsAt(e.clientY - r.top)}`;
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
        push(`press ${this.name} ${where(e)} ${names[e.button]}`);
        const up = (u) => {
          if (u.button !== e.button) return;
          document.removeEventListener('mouseup', up, true);
          if (button) button.classList.remove('down');
          push(`release ${this.name} ${where(u)} ${names[u.button]}`);
        };
        document.addEventListener('mouseup', up, true);
      });
      this.client.addEventListener('mousemove', (e) => push(`move ${this.name} ${where(e)}`));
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

  // The moment a window is on screen with its fonts and pictures, in ms since the page began
  // to load.
  async function drawn(w) {
    await document.fonts.ready;
    await Promise.all([...w.el.querySelectorAll('img')].map((img) => img.decode().catch(() => {})));
    await new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve)));
    return performance.now();
  }

  let firstDrawn;
  const firstWindowDrawn = new Promise((resolve) => (firstDrawn = resolve));

  const windows = {
    all: new Map(),
    show(form) {
      // A form loaded anew starts from its design: build its window afresh.
      const old = this.all.get(form.name);
      if (old) old.el.remove();
      const w = new FormWindow(form);
      this.all.set(form.name, w);
      w.place();
      // Captions are measured once the window is on the page.
      w.el.querySelectorAll('.label').forEach((l) => l.firstChild && layOutCaption(l));
      this.front(w);
      if (!form.keepsGame) w.focusFirst();
      if (api.firstWindowMs === null) {
        drawn(w).then((ms) => {
          api.firstWindowMs = ms;
          firstDrawn();
        });
      }
    },
    raise(name) {
      const w = this.all.get(name);
      if (w) this.front(w);
    },
    // The state window comes forward beside the window the player is in, never in its place,
    // as on the desktop: the player's window stays the active one.
    front(w) {
      w.el.style.zIndex = ++zTop;
      if (w.design.keepsGame) {
        w.el.classList.add('inactive');
        return;
      }
      for (const other of this.all.values()) other.el.classList.toggle('inactive', other !== w);
    },
    unload(name) {
      const w = this.all.get(name);
      if (!w) return;
      w.el.remove();
      this.all.delete(name);
    },
    update(state) {
      const w = this.all.get(state.form);
      if (w) w.apply(state);
    },
    hideAll() {
      for (const w of this.all.values()) w.el.remove();
      this.all.clear();
    },
  };

  // ------------------------------------------------------------------------------------------
  // Message boxes: modal on the page. The shield takes every click meant for the windows behind;
  // timers keep ticking, since the host goes on waiting for input and wake-ups meanwhile.

  const boxes = {
    stack: [],
    open(text) {
      const el = document.createElement('div');
      el.className = 'window msgbox';
      el.setAttribute('role', 'alertdialog');
      el.innerHTML =
        '<div class="titlebar"><span class="caption">ドカスカ2</span>' +
        '<button type="button" class="closebox" tabindex="-1">×</button></div>' +
        '<div class="body"><div class="text"></div><button type="button" class="pushbutton ok">OK</button></div>';
      el.querySelector('.text').textContent = text;
      el.querySelector('.closebox').addEventListener('click', () => push('closebox'));
      const ok = el.querySelector('.ok');
      ok.addEventListener('click', () => push('ok'));
      document.body.appendChild(el);
      el.style.left = Math.max(0, Math.round((window.innerWidth - el.offsetWidth) / 2)) + 'px';
      el.style.top = Math.max(0, Math.round((window.innerHeight - el.offsetHeight) / 2)) + 'px';
      el.style.zIndex = 100001 + this.stack.length;
      this.stack.push(el);
      shield.hidden = false;
      ok.focus({ preventScroll: true });
      hooks.boxOpened.forEach((f) => f(text));
    },
    close() {
      const el = this.stack.pop();
      if (el) el.remove();
      shield.hidden = this.stack.length === 0;
      if (this.stack.length > 0) this.stack[this.stack.length - 1].querySelector('.ok').focus();
    },
    closeAll() {
      while (this.stack.length > 0) this.close();
    },
  };

  // Enter, Space and Escape answer the box on top, wherever the focus is.
  document.addEventListener(
    'keydown',
    (e) => {
      if (boxes.stack.length === 0) return;
      if (e.key === 'Enter' || e.key === ' ' || e.key === 'Escape') {
        e.preventDefault();
        e.stopPropagation();
        if (!e.repeat) push(e.key === 'Escape' ? 'closebox' : 'ok');
      } else if (e.key === 'Tab') {
        e.preventDefault();
      }
    },
    true,
  );
  // A click on a blocked window brings the box back to the front.
  shield.addEventListener('mousedown', (e) => {
    e.preventDefault();
    const top = boxes.stack[boxes.stack.length - 1];
    if (top) top.querySelector('.ok').focus();
  });

  // ------------------------------------------------------------------------------------------
  // Start, replays, the demo, the transcript panel.

  let module = null;

  // Calls into the game while it waits for input. (Emscripten's ccall would take any such call
  // for the wait's own and hand back a promise.)
  function call(name, returns, ...args) {
    const owned = [];
    const raw = args.map((a) => {
      if (typeof a !== 'string') return a;
      const size = module.lengthBytesUTF8(a) + 1;
      const p = module._malloc(size);
      module.stringToUTF8(a, p, size);
      owned.push(p);
      return p;
    });
    try {
      const result = module['_' + name](...raw);
      return returns === 'string' ? module.UTF8ToString(result) : result;
    } finally {
      owned.forEach((p) => module._free(p));
    }
  }
  const params = new URLSearchParams(location.search);
  const transcriptView = document.getElementById('transcript');
  const transcriptTitle = document.getElementById('transcript-title');
  let shown = { title: '(this game)', text: () => transcriptLines.join('\n') + '\n', name: 'game' };

  function showTranscript(which) {
    shown = which;
    transcriptTitle.textContent = which.title;
    transcriptView.textContent = which.text();
    transcriptView.scrollTop = transcriptView.scrollHeight;
  }
  const liveTranscript = shown;
  hooks.transcript.push(() => {
    if (shown === liveTranscript && document.getElementById('transcript-box').open) {
      showTranscript(liveTranscript);
    }
  });
  document.getElementById('transcript-box').addEventListener('toggle', () => showTranscript(shown));
  document.getElementById('show-live').addEventListener('click', () => showTranscript(liveTranscript));

  function save(name, text) {
    const a = document.createElement('a');
    a.href = URL.createObjectURL(new Blob([text], { type: 'text/plain;charset=utf-8' }));
    a.download = name;
    document.body.appendChild(a);
    a.click();
    setTimeout(() => {
      URL.revokeObjectURL(a.href);
      a.remove();
    }, 0);
  }
  document.getElementById('save-transcript').addEventListener('click', () =>
    save(shown.name + '.transcript', shown.text()));
  document.getElementById('save-input').addEventListener('click', () =>
    save('game.txt', inputScript()));

  // The input so far as a replay script (the game's log, a continued game's earlier input
  // included), waiting up to the last thing the game did, so that `dokasuka2 --replay` of it
  // writes this game's transcript.
  function inputScript() {
    if (module && running) call('dk_record_until_now', null);
    return gameLog.join('\n') + '\n';
  }

  // A script on the virtual clock, as `dokasuka2 --replay` runs it.
  function replay(text, name) {
    const started = performance.now();
    const transcript = call('dk_replay', 'string', text, name);
    const ms = performance.now() - started;
    const status = call('dk_replay_status', 'number');
    const error = call('dk_replay_error', 'string');
    const result = { transcript, status, error, ms };
    api.lastReplay = result;
    showTranscript({
      title: `(replay of ${name}${status ? ': ' + error : ''})`,
      text: () => transcript + (status ? error + '\n' : ''),
      name: name.replace(/\.txt$/, ''),
    });
    document.getElementById('transcript-box').open = true;
    return result;
  }
  document.getElementById('script-file').addEventListener('change', async (e) => {
    const file = e.target.files[0];
    if (file) replay(await file.text(), file.name);
  });
  document.getElementById('restart').addEventListener('click', () => {
    location.search = '';
  });
  document.getElementById('demo').addEventListener('click', () => {
    location.search = '?demo=1';
  });
  const continueButton = document.getElementById('continue');
  continueButton.addEventListener('click', () => {
    location.search = '?continue=1';
  });

  // The walkthrough in real time: its input goes through the same queue as the player's, its
  // waits are real time, and a wait ends early where a message box opens, as a replayed one does.
  function words(line) {
    const out = [];
    const re = /"((?:[^"\\]|\\.)*)"|(\S+)/g;
    let m;
    while ((m = re.exec(line))) out.push(m[1] !== undefined ? m[1].replace(/\\(.)/g, '$1') : m[2]);
    return out;
  }
  const sleep = (ms, boxCuts) =>
    new Promise((resolve) => {
      const timer = setTimeout(done, ms);
      function done() {
        clearTimeout(timer);
        const i = hooks.boxOpened.indexOf(done);
        if (i >= 0) hooks.boxOpened.splice(i, 1);
        resolve();
      }
      if (boxCuts) hooks.boxOpened.push(done);
    });
  // `pace`: time to watch each step of the player's that takes none on the clock.
  async function demo(script, pace = 350) {
    for (const raw of script.split('\n')) {
      const line = raw.trim();
      if (!line || line.startsWith('#') || gameEnded) continue;
      const [verb, ...args] = words(line);
      const [form, control] = (args[0] || '').split('.');
      const point = () => {
        const p = call('dk_reachable', 'string', form, control);
        return p || null;
      };
      switch (verb) {
        case 'wait':
          await sleep(Number(args[0]), true);
          continue;
        case 'click': {
          const p = control ? point() : `${args[1]} ${args[2]}`;
          if (p) {
            push(`press ${form} ${p} left`);
            push(`release ${form} ${p} left`);
          }
          break;
        }
        case 'down': {
          const p = point();
          if (p) {
            push(`press ${form} ${p} ${args[1] || 'left'}`);
            push(`release ${form} -1000 -1000 ${args[1] || 'left'}`);
          }
          break;
        }
        case 'move':
          push(`move ${form} ${args[1]} ${args[2]}`);
          break;
        case 'path': {
          // As a replay walks it: the first point, then one pixel a step along each segment,
          // only the steps that lie on the form.
          const w = windows.all.get(form);
          if (!w) break;
          const p = args.slice(1).map(Number);
          const inside = (x, y) => x >= 0 && y >= 0 && x < w.design.width && y < w.design.height;
          push(`move ${form} ${p[0]} ${p[1]}`);
          for (let i = 2; i + 1 < p.length; i += 2) {
            const [x0, y0, x1, y1] = [p[i - 2], p[i - 1], p[i], p[i + 1]];
            const steps = Math.ceil(Math.max(Math.abs(x1 - x0), Math.abs(y1 - y0)) / TWIPS);
            for (let step = 1; step <= steps; ++step) {
              const x = x0 + Math.trunc(((x1 - x0) * step) / steps);
              const y = y0 + Math.trunc(((y1 - y0) * step) / steps);
              if (inside(x, y)) push(`move ${form} ${x} ${y}`);
            }
          }
          break;
        }
        case 'type':
          push(`type ${args[0]} ${args[1] || ''}`);
          break;
        case 'key':
          push(`key ${args[0]} ${args[1]}`);
          break;
        case 'close':
          push(args[0] === 'msgbox' ? 'closebox' : `close ${args[0]}`);
          break;
        case 'ok':
          push('ok');
          break;
        default:
          continue; // dumps, shots and set lines show nothing
      }
      await settled();
      if (pace > 0) await sleep(pace, false);
    }
  }

  // What the page shows: the windows front to back, each control as drawn, and the message boxes.
  function state() {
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
    return {
      windows: [...windows.all.values()]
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
        })),
      boxes: boxes.stack.map((b) => b.querySelector('.text').textContent),
    };
  }

  // For tests and other tools: the transcript and input of the game being played, and replays.
  const api = {
    hooks,
    transcript: () => transcriptLines.join('\n') + (transcriptLines.length ? '\n' : ''),
    inputScript,
    replay,
    settled,
    ready: false,
    lastReplay: null,
    firstWindowMs: null,
    boxes: () => boxes.stack.length,
    live: false,
    looked: false,
    lookedMs: null,
    state,
    demo: (script, pace) => demo(script, pace),
  };
  window.dokasuka = api;

  createDokasuka({ page }).then(async (m) => {
    module = m;
    const scriptUrl = params.get('script');
    if (scriptUrl) {
      const response = await fetch(scriptUrl);
      replay(await response.text(), scriptUrl.split('/').pop());
    }
    // Continuing is asked for once: a later reload starts at the title again.
    const wanted = params.has('continue');
    if (wanted) {
      params.delete('continue');
      const rest = params.toString();
      history.replaceState(null, '', location.pathname + (rest ? '?' + rest : ''));
    }
    const keeping = await kept.open();
    const script = keeping && wanted ? kept.look(true) : null;
    api.ready = true;
    origin = performance.now();
    running = true;
    let played;
    if (script !== null) {
      gameLog.push(...script.replace(/\n$/, '').split('\n'));
      kept.mode = 'on';
      const started = performance.now();
      // On the heap: a long log is more than the stack holds.
      const size = m.lengthBytesUTF8(script) + 1;
      const text = m._malloc(size);
      m.stringToUTF8(script, text, size);
      played = m.ccall('dk_continue', null, ['number'], [text], { async: true });
      api.continueMs = performance.now() - started;
      played.finally(() => m._free(text));
    } else {
      // The demo plays a game of its own, which is not the player's to continue.
      if (keeping && !params.get('demo')) kept.begin();
      played = m.ccall('dk_play', null, [], [], { async: true });
    }
    // A plain start shows the title first; checking the last game's log (a dry run of it) and
    // offering to continue it come once the title is on screen.
    if (keeping && !wanted) {
      kept.unlooked = true;
      await firstWindowDrawn;
      if (kept.unlooked) kept.look(false);
    }
    api.lookedMs = performance.now();
    api.looked = true;
    if (params.get('demo')) {
      const response = await fetch('walkthrough.txt');
      demo(await response.text()).catch((e) => console.error('demo stopped:', e));
    }
    await played;
  });
})();
