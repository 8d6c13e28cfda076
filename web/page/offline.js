// Installing the game and playing it offline: registers the service worker (sw.js), and lets a
// new build's worker take over only when no tab is in the middle of a game.
//
// A tab is in the middle of a game from the player's first input (or from continuing a kept
// game) until the program ends, and holds a shared Web Lock meanwhile, which every tab of the
// page can see. A new build waits while any tab holds it, the old build's files staying in use.
// It takes over when no tab plays any more (each tab looks when it loads, comes back into view,
// ends its game, and every few seconds), or when the last tab of the old
// build closes. Tabs at the title then reload into the new build; a tab whose player began a
// game in that moment goes on with the build it has, until its next load.

const PLAYING = 'dokasuka2.playing';
const LOOK_AGAIN_MS = 2000;
const NUDGE_MS = 4000;
const RELOADED = 'dokasuka2.reloaded-for-new-build';

function start() {
  const api = window.dokasuka;

  let playing = false;
  let letGo = null; // ends this tab's hold on the lock
  let released = Promise.resolve();
  let registration = null;

  function play() {
    if (playing) return;
    playing = true;
    if (!navigator.locks) return;
    released = navigator.locks.request(PLAYING, { mode: 'shared' }, () =>
      new Promise((resolve) => {
        letGo = resolve;
      }));
  }

  async function stop() {
    playing = false;
    if (letGo) letGo();
    letGo = null;
    await released;
    takeOver();
  }

  async function nobodyPlays() {
    if (playing) return false;
    if (!navigator.locks) return true;
    const { held } = await navigator.locks.query();
    return !held.some((lock) => lock.name === PLAYING);
  }

  // Lets a waiting new build take over when no tab is in a game. Chromium may leave a worker
  // that was told to take over waiting until the page loads something: a tab at the title then
  // reloads, once.
  let nudge = 0;
  async function takeOver() {
    const waiting = registration && registration.waiting;
    if (!waiting) {
      sessionStorage.removeItem(RELOADED);
      return;
    }
    if (!(await nobodyPlays())) return;
    waiting.postMessage({ type: 'take-over' });
    if (nudge || sessionStorage.getItem(RELOADED)) return;
    nudge = setTimeout(() => {
      if (!playing && registration.waiting === waiting) {
        sessionStorage.setItem(RELOADED, '1');
        location.reload();
      }
    }, NUDGE_MS);
  }

  if (new URLSearchParams(location.search).has('continue')) play();
  if (api) {
    // The game's log: anything but time passing and notes is the player's input.
    api.hooks.record.push((line) => {
      if (/^\s*[^#\s]/.test(line) && !/^\s*wait\s/.test(line)) play();
    });
    api.hooks.ended.push(() => stop());
  }

  let controlled = Boolean(navigator.serviceWorker.controller);
  navigator.serviceWorker.addEventListener('controllerchange', () => {
    // The first worker of all takes over the page that installed it: nothing to reload then.
    if (controlled && !playing) location.reload();
    controlled = true;
  });

  // Once the title is up and the page has loaded: the worker's first filling of its cache does
  // not compete with the title, and a new build is let in while the old one has nothing to do.
  const shown = new Promise((resolve) => {
    const look = () => {
      if ((api && !api.looked) || document.readyState !== 'complete') setTimeout(look, 200);
      else resolve();
    };
    look();
  });
  shown
    .then(() => navigator.serviceWorker.register('sw.js'))
    .then((r) => {
      registration = r;
      r.addEventListener('updatefound', () => {
        const worker = r.installing;
        if (!worker) return;
        worker.addEventListener('statechange', () => {
          if (worker.state === 'installed') takeOver();
        });
      });
      takeOver();
      // A tab that closes tells no one, and a worker can be found waiting a moment after the
      // page has asked: look again now and then.
      setInterval(takeOver, LOOK_AGAIN_MS);
    })
    .catch((e) => console.warn('no offline play:', e));

  document.addEventListener('visibilitychange', () => {
    if (document.visibilityState === 'visible' && registration) {
      registration.update().catch(() => {});
      takeOver();
    }
  });
}

if ('serviceWorker' in navigator && window.isSecureContext) start();
