// The page's link to the game compiled to WebAssembly (web_host.cpp): the only module that knows
// how the two sides talk. The game calls `view` (windows, boxes, transcript and log lines, the
// end) and waits for the player's input inside its own loop; the page hands it input through the
// typed calls below (`press`, `type`, `answer`, …) and asks it things (`checkLog`, `replay`, …).
//
// Each input is queued as its fields (coordinates in client twips of the form) until the host,
// waiting in `nextInput`, takes it: `takeInput` tells its kind by number, and the host reads the
// fields it needs through `inputText` and `inputNumber` (web_host.cpp has the same numbers).

const KIND = { press: 1, release: 2, move: 3, key: 4, type: 5, close: 6, answer: 7 };
const TEXT_FIELDS = ['form', 'control', 'text'];
const NUMBER_FIELDS = ['x', 'y', 'button', 'enter', 'ok'];
const BUTTONS = { left: 1, right: 2, middle: 3 };

export class Bridge {
  constructor() {
    this.module = null;
    this.queue = [];
    this.current = null; // the input the host is taking
    this.waiter = null; // {resolve, timer}
    this.settledWaiters = [];
    this.origin = performance.now();
    this.running = false;
    this.ended = false;
  }

  // Loads the WebAssembly side (dokasuka.js, an async script in the page's head, which begins
  // loading it as soon as it runs: web/start_early.js). `view` gets
  // formShown(design), formRaised(name), formUnloaded(name), controlChanged(state),
  // boxOpened(text), boxClosed(), ended(), transcript(line), record(line), live(),
  // continueFailed(why).
  async load(view) {
    const bridge = this;
    const page = {
      clockMs: () => performance.now() - bridge.origin,
      // `wakeInMs`: when the next timer is due, or -1 when none is.
      nextInput: (wakeInMs) => bridge.nextInput(wakeInMs),
      takeInput: () => {
        bridge.current = bridge.queue.shift() || { kind: 'none' };
        return KIND[bridge.current.kind] || 0;
      },
      inputText: (which) => String(bridge.current[TEXT_FIELDS[which]] ?? ''),
      inputNumber: (which) => Number(bridge.current[NUMBER_FIELDS[which]] ?? 0) | 0,
      formShown: (form) => view.formShown(form),
      formRaised: (name) => view.formRaised(name),
      formUnloaded: (name) => view.formUnloaded(name),
      controlChanged: (state) => view.controlChanged(state),
      boxOpened: (text) => view.boxOpened(text),
      boxClosed: () => view.boxClosed(),
      ended() {
        bridge.ended = true;
        bridge.releaseSettled();
        view.ended();
      },
      transcript: (line) => view.transcript(line),
      record: (line) => view.record(line),
      live: () => view.live(),
      continueFailed: (why) => view.continueFailed(why),
    };
    if (!window.createDokasuka) {
      const failed = () => new Error('dokasuka.js did not load');
      if (window.dokasukaScriptFailed) throw failed();
      const script = document.getElementById('game-script');
      await new Promise((resolve, reject) => {
        script.addEventListener('load', resolve);
        script.addEventListener('error', () => reject(failed()));
      });
    }
    const loading = window.dokasukaLoading || window.createDokasuka({ page: {} });
    window.dokasukaLoading = null;
    this.module = await loading;
    Object.assign(this.module.page, page);
    performance.mark('dokasuka:game-loaded');
  }

  // ---- The game itself: both run until the program ends.

  // A new game from the title.
  play() {
    this.begin();
    return this.module.ccall('dk_play', null, [], [], { async: true });
  }

  // The game of a checked log (its whole lines), brought back and played on.
  continueGame(script) {
    this.begin();
    // On the heap: a long log is more than the stack holds.
    const m = this.module;
    const size = m.lengthBytesUTF8(script) + 1;
    const text = m._malloc(size);
    m.stringToUTF8(script, text, size);
    const played = m.ccall('dk_continue', null, ['number'], [text], { async: true });
    played.finally(() => m._free(text));
    return played;
  }

  // The walkthrough (`script`) for someone to watch, on the game's side: played exactly as its
  // replay plays it, `pace` ms on each input, then the game goes on live. Kept nowhere.
  demo(script, pace = 350) {
    this.begin();
    const m = this.module;
    const size = m.lengthBytesUTF8(script) + 1;
    const text = m._malloc(size);
    m.stringToUTF8(script, text, size);
    const played = m.ccall('dk_demo', null, ['number', 'number'], [text, pace], { async: true });
    played.finally(() => m._free(text));
    return played;
  }

  begin() {
    this.origin = performance.now();
    this.running = true;
  }

  // ---- The player's input.

  press(form, x, y, button) {
    this.push({ kind: 'press', form, x, y, button: BUTTONS[button] || 0 });
  }
  release(form, x, y, button) {
    this.push({ kind: 'release', form, x, y, button: BUTTONS[button] || 0 });
  }
  move(form, x, y) {
    this.push({ kind: 'move', form, x, y });
  }
  // Enter (`enter` true) or Space on a control that has the focus.
  key(form, control, enter) {
    this.push({ kind: 'key', form, control, enter: enter ? 1 : 0 });
  }
  // The whole text of a text box, as the player left it.
  type(form, control, text) {
    this.push({ kind: 'type', form, control, text });
  }
  // The close box of a form's window.
  close(form) {
    this.push({ kind: 'close', form });
  }
  // The message box on top: OK (`ok` true) or its close box.
  answer(ok) {
    this.push({ kind: 'answer', ok: ok ? 1 : 0 });
  }

  push(input) {
    if (!this.running || this.ended) return;
    this.queue.push(input);
    if (this.waiter) {
      const w = this.waiter;
      this.waiter = null;
      clearTimeout(w.timer);
      w.resolve(1);
    }
  }

  nextInput(wakeInMs) {
    if (this.queue.length > 0) return Promise.resolve(1);
    this.releaseSettled();
    return new Promise((resolve) => {
      this.waiter = { resolve, timer: 0 };
      if (wakeInMs >= 0) {
        this.waiter.timer = setTimeout(() => {
          if (this.waiter && this.waiter.resolve === resolve) {
            this.waiter = null;
            resolve(0);
          }
        }, Math.max(0, wakeInMs));
      }
    });
  }

  // Resolves once the game has taken every input given so far and waits again (or has ended).
  settled() {
    if (this.queue.length === 0 && (this.waiter || this.ended)) return Promise.resolve();
    return new Promise((resolve) => this.settledWaiters.push(resolve));
  }

  releaseSettled() {
    const done = this.settledWaiters;
    this.settledWaiters = [];
    done.forEach((r) => r());
  }

  // ---- Questions the page asks the game while it waits for input.

  // What a kept log is: {verdict: 'continue'|'finished'|'bad', problem, script, cutOff, played,
  // marked}, from a dry run on a throwaway game.
  checkLog(text) {
    return JSON.parse(this.call('dk_check_log', 'string', text));
  }

  // A point of a control that no control in front covers, [x, y] in client twips, or null.
  reachable(form, control) {
    const p = this.call('dk_reachable', 'string', form, control);
    return p ? p.split(' ').map(Number) : null;
  }

  // The log waits up to the game's present, so that a replay of it ends there too.
  recordUntilNow() {
    if (this.module && this.running) this.call('dk_record_until_now', null);
  }

  // A script on the virtual clock, as `dokasuka2 --replay` runs it: {transcript, status, error,
  // ms}.
  replay(text, name) {
    const started = performance.now();
    const transcript = this.call('dk_replay', 'string', text, name);
    const ms = performance.now() - started;
    const status = this.call('dk_replay_status', 'number');
    const error = this.call('dk_replay_error', 'string');
    return { transcript, status, error, ms };
  }

  // Calls into the game while it waits for input. (Emscripten's ccall would take any such call
  // for the wait's own and hand back a promise.)
  call(name, returns, ...args) {
    const m = this.module;
    const owned = [];
    const raw = args.map((a) => {
      if (typeof a !== 'string') return a;
      const size = m.lengthBytesUTF8(a) + 1;
      const p = m._malloc(size);
      m.stringToUTF8(a, p, size);
      owned.push(p);
      return p;
    });
    try {
      const result = m['_' + name](...raw);
      return returns === 'string' ? m.UTF8ToString(result) : result;
    } finally {
      owned.forEach((p) => m._free(p));
    }
  }
}
