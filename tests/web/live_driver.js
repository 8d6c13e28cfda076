// A player who plays a script in real time on the page: its input goes through the same calls as
// a real player's (press, release, move, key, type, close, answer), its waits are real time, and
// a wait ends early where a message box opens, as a replayed one does. The page's own demo runs
// on the game's side instead; this is the tests' live input. A function expression:
//   (script, dokasuka, pace) => Promise
(async (script, dokasuka, pace) => {
  const game = dokasuka.game;
  const windows = dokasuka.windows;
  const boxOpened = dokasuka.hooks.boxOpened;
  const words = (line) => {
    const out = [];
    const re = /"((?:[^"\\]|\\.)*)"|(\S+)/g;
    let m;
    while ((m = re.exec(line))) out.push(m[1] !== undefined ? m[1].replace(/\\(.)/g, '$1') : m[2]);
    return out;
  };
  const sleep = (ms, boxCuts) =>
    new Promise((resolve) => {
      const timer = setTimeout(done, ms);
      function done() {
        clearTimeout(timer);
        const i = boxOpened.indexOf(done);
        if (i >= 0) boxOpened.splice(i, 1);
        resolve();
      }
      if (boxCuts) boxOpened.push(done);
    });
  const TWIPS_PER_PIXEL = 15;
  for (const raw of script.split('\n')) {
    const line = raw.trim();
    if (!line || line.startsWith('#') || game.ended) continue;
    const [verb, ...args] = words(line);
    const [form, control] = (args[0] || '').split('.');
    switch (verb) {
      case 'wait':
        await sleep(Number(args[0]), true);
        continue;
      case 'click': {
        const p = control ? game.reachable(form, control) : [Number(args[1]), Number(args[2])];
        if (p) {
          game.press(form, p[0], p[1], 'left');
          game.release(form, p[0], p[1], 'left');
        }
        break;
      }
      case 'down': {
        const p = game.reachable(form, control);
        if (p) {
          game.press(form, p[0], p[1], args[1] || 'left');
          game.release(form, -1000, -1000, args[1] || 'left');
        }
        break;
      }
      case 'move':
        game.move(form, Number(args[1]), Number(args[2]));
        break;
      case 'path': {
        const w = windows.all.get(form);
        if (!w) break;
        const p = args.slice(1).map(Number);
        const inside = (x, y) => x >= 0 && y >= 0 && x < w.design.width && y < w.design.height;
        game.move(form, p[0], p[1]);
        for (let i = 2; i + 1 < p.length; i += 2) {
          const [x0, y0, x1, y1] = [p[i - 2], p[i - 1], p[i], p[i + 1]];
          const steps = Math.ceil(Math.max(Math.abs(x1 - x0), Math.abs(y1 - y0)) / TWIPS_PER_PIXEL);
          for (let step = 1; step <= steps; ++step) {
            const x = x0 + Math.trunc(((x1 - x0) * step) / steps);
            const y = y0 + Math.trunc(((y1 - y0) * step) / steps);
            if (inside(x, y)) game.move(form, x, y);
          }
        }
        break;
      }
      case 'type':
        game.type(form, control, args[1] || '');
        break;
      case 'key':
        game.key(form, control, args[1] === 'enter');
        break;
      case 'close':
        if (args[0] === 'msgbox') game.answer(false);
        else game.close(args[0]);
        break;
      case 'ok':
        game.answer(true);
        break;
      default:
        continue; // dumps, shots and set lines show nothing
    }
    await game.settled();
    if (pace > 0) await sleep(pace, false);
  }
})
