// Start-up: the page's parts put together. The game (bridge.js) draws its forms through the
// windows (windows.js) and message boxes (boxes.js), writes its transcript and its input log,
// which the page keeps in its storage (kept-log.js) so that a game lost to a closed tab can be
// continued; the panel (panel.js) shows the transcript and starts replays and the demo.
//
// For tests and other tools, `window.dokasuka` holds the transcript and input of the game being
// played, replays, and what the page shows.

import { Bridge } from './bridge.js';
import { MessageBoxes } from './boxes.js';
import { Windows, drawn } from './windows.js';
import { Stage } from './stage.js';
import { KeptLog, holdLog, pageStorage } from './kept-log.js';
import { Panel } from './panel.js';
import { chooseLanguage, say, shown, translatePage } from './language.js';
import { picturePath } from './pictures.js';

// The moments on the way to the title, for the benchmark (bench/web_budget.py): the page's
// modules run, the game handed to the page (bridge.js), the title window built, the title window
// drawn (and, from web/start_early.js, the game's script run and its WebAssembly ready).
performance.mark('dokasuka:modules-run');

const english = chooseLanguage(location.search, pageStorage(window));
translatePage(document);

const desktop = document.getElementById('desktop');
const params = new URLSearchParams(location.search);
// `?scale=N` shows the game at that scale whatever the screen (pictures compared pixel for pixel).
// The panel at the bottom of the screen is the page's, not the game's: the game keeps clear of it
// where the panel lies open. On a small screen it folds away behind one button in a corner, and
// the game takes the whole screen.
const panelElement = document.getElementById('panel');
const panelToggle = document.getElementById('panel-toggle');
const panelFolded = () => panelToggle && getComputedStyle(panelToggle).display !== 'none';
const stage = new Stage(desktop, window, Number(params.get('scale')) || null, () =>
  (panelElement && !document.body.classList.contains('shooting') && !panelFolded()
    ? panelElement.offsetHeight : 0));
const game = new Bridge();
const hooks = { transcript: [], record: [], ended: [], boxOpened: [] };
const transcriptLines = [];
// The game's input log as the game writes it, line by line: a replay script.
const gameLog = [];

// The first window on screen, with its fonts and pictures.
let firstDrawn = null;
const firstWindowDrawn = new Promise((resolve) => (firstDrawn = resolve));

const windows = new Windows(stage, game, (w) => {
  if (api.firstWindowMs !== null) return;
  if (!performance.getEntriesByName('dokasuka:first-window-built').length) {
    performance.mark('dokasuka:first-window-built');
  }
  drawn(w).then((ms) => {
    if (api.firstWindowMs !== null) return;
    performance.mark('dokasuka:first-window-drawn');
    api.firstWindowMs = ms;
    firstDrawn();
  });
});
const boxes = new MessageBoxes(stage, document.getElementById('modal-shield'), game, {
  opened: (text) => hooks.boxOpened.slice().forEach((f) => f(text)),
  changed: () => windows.fit(),
});
windows.boxes = boxes;
// Fitted again when the screen turns or the browser window changes size, and when a soft
// keyboard comes or goes.
let refit = 0;
const fitSoon = () => {
  cancelAnimationFrame(refit);
  refit = requestAnimationFrame(() => windows.fit());
};
window.addEventListener('resize', fitSoon);
// The panel grows and shrinks (a note, the offer to continue, the transcript shown).
if (window.ResizeObserver && panelElement) new ResizeObserver(fitSoon).observe(panelElement);
// A long press on a window or its pictures brings up no menu.
document.getElementById('screen').addEventListener('contextmenu', (e) => e.preventDefault());
window.addEventListener('orientationchange', fitSoon);
if (window.visualViewport) window.visualViewport.addEventListener('resize', fitSoon);

// The input so far as a replay script (the game's log, a continued game's earlier input
// included), waiting up to the last thing the game did, so that `dokasuka2 --replay` of it
// writes this game's transcript.
function inputScript() {
  game.recordUntilNow();
  return gameLog.join('\n') + '\n';
}
const transcript = () => transcriptLines.join('\n') + (transcriptLines.length ? '\n' : '');
function replay(text, name) {
  const result = game.replay(text, name);
  api.lastReplay = result;
  panel.replayed(result, name);
  return result;
}

// The other language: the page starts again in it, and the game being played goes on where it
// was, continued from its kept log (the log knows nothing of languages).
function switchLanguage(toEnglish) {
  const goOn = keeping && kept.current !== null;
  location.search = '?lang=' + (toEnglish ? 'en' : 'ja') +
    (goOn ? '&continue=1&game=' + kept.current : '');
}

const panel = new Panel(document, { transcript, inputScript, replay, english, switchLanguage });
const note = (text, ...details) => panel.note(say(text, ...details));
const storage = pageStorage(window);
const kept = storage
  ? new KeptLog(storage, {
    check: (text) => game.checkLog(text),
    note: (text) => panel.note(text),
    say,
    offer: (id) => panel.offerToContinue(id),
  })
  : null;

const view = {
  formShown: (form) => windows.show(form),
  formRaised: (name) => windows.raise(name),
  formUnloaded: (name) => windows.unload(name),
  controlChanged: (state) => windows.update(state),
  boxOpened: (text) => boxes.open(text),
  boxClosed: () => boxes.close(),
  ended() {
    boxes.closeAll();
    windows.hideAll();
    hooks.ended.forEach((f) => f());
    const end = document.createElement('div');
    end.className = 'ended-note';
    end.textContent = shown('ドカスカ2 — おわり');
    document.body.appendChild(end);
  },
  transcript(line) {
    transcriptLines.push(line);
    panel.transcriptGrew();
    hooks.transcript.forEach((f) => f(line));
  },
  record(line) {
    gameLog.push(line);
    if (keeping) kept.line(line);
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
    if (keeping) kept.continueFailed(why);
  },
};

const api = {
  hooks,
  transcript,
  inputScript,
  replay,
  settled: () => game.settled(),
  ready: false,
  lastReplay: null,
  firstWindowMs: null,
  boxes: () => boxes.stack.length,
  live: false,
  looked: false,
  lookedMs: null,
  continueMs: null,
  state: () => ({ windows: windows.state(), boxes: boxes.texts() }),
  // The kept games: their numbers oldest first, the one offered, the one this tab keeps.
  kept: () => (kept ? { games: kept.games(), offered: kept.offered, current: kept.current } : null),
  keptLog: (id) => (kept ? kept.read(id) : null),
  // A picture's file in the language the page is shown in.
  picturePath,
  // For tests that drive the page as a player would.
  game,
  windows,
};
window.dokasuka = api;

let keeping = false;

async function start() {
  // Whether this tab keeps its game (no other tab holds the kept log), asked while the game loads.
  const holding = kept ? holdLog(navigator.locks) : null;
  await game.load(view);
  const scriptUrl = params.get('script');
  if (scriptUrl) {
    const response = await fetch(scriptUrl);
    replay(await response.text(), scriptUrl.split('/').pop());
  }
  // Continuing is asked for once: a later reload starts at the title again. `game` names the
  // kept game; without it, the newest unfinished one.
  const wanted = !params.has('continue') ? false
    : params.has('game') ? Number(params.get('game')) : true;
  if (wanted !== false) {
    params.delete('continue');
    params.delete('game');
    const rest = params.toString();
    history.replaceState(null, '', location.pathname + (rest ? '?' + rest : ''));
  }
  if (!kept) {
    note('このブラウザではページに保存できないため、ページを閉じるとこのゲームは続けられません。');
  } else if (await holding) {
    keeping = true;
    // Where the browser grants it, the kept games are not cleared to make room (nor, on an
    // iPhone, after a week without a visit to a page not on the home screen).
    if (navigator.storage && navigator.storage.persist) navigator.storage.persist().catch(() => {});
  } else {
    note('ドカスカ2は別のタブでも開いています。このタブのゲームは保存されず、続きからはできません。');
  }
  const script = keeping && wanted !== false ? kept.look(wanted) : null;
  api.ready = true;
  let played;
  if (script !== null) {
    gameLog.push(...script.replace(/\n$/, '').split('\n'));
    kept.resume();
    const started = performance.now();
    played = game.continueGame(script);
    api.continueMs = performance.now() - started;
  } else if (params.get('demo')) {
    // The demo plays a game of its own, which is not the player's to continue.
    const response = await fetch('walkthrough.txt');
    const pace = params.get('pace');
    played = game.demo(await response.text(), pace === null ? undefined : Number(pace));
  } else {
    if (keeping) kept.begin();
    played = game.play();
  }
  // A plain start shows the title first; checking the last game's log (a dry run of it) and
  // offering to continue it come once the title is on screen.
  if (keeping && wanted === false) {
    kept.unlooked = true;
    await firstWindowDrawn;
    if (kept.unlooked) kept.look(false);
  }
  api.lookedMs = performance.now();
  api.looked = true;
  await played;
}

start();
