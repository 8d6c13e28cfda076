// The panel beside the game: new game, demo, continue, a script file to replay, the transcript
// of this game or of the last replay, and saving them.

export class Panel {
  // `session.transcript()`: this game's transcript; `session.inputScript()`: its input as a
  // script; `session.replay(text, name)`: a script replayed on the virtual clock;
  // `session.english`: the page is in English; `session.switchLanguage(english)`: the other one.
  constructor(doc, session) {
    this.session = session;
    const $ = (id) => doc.getElementById(id);
    this.noteView = $('note');
    this.continueButton = $('continue');
    this.box = $('transcript-box');
    this.view = $('transcript');
    this.title = $('transcript-title');
    this.live = { title: '(this game)', text: () => session.transcript(), name: 'game' };
    this.shown = this.live;

    const panel = $('panel');
    const toggle = $('panel-toggle');
    toggle.addEventListener('click', () => {
      toggle.setAttribute('aria-expanded', String(panel.classList.toggle('open')));
    });
    this.box.addEventListener('toggle', () => this.show(this.shown));
    $('show-live').addEventListener('click', () => this.show(this.live));
    $('save-transcript').addEventListener('click', () =>
      save(doc, this.shown.name + '.transcript', this.shown.text()));
    $('save-input').addEventListener('click', () => save(doc, 'game.txt', session.inputScript()));
    $('script-file').addEventListener('change', async (e) => {
      const file = e.target.files[0];
      if (file) this.replayed(session.replay(await file.text(), file.name), file.name);
    });
    const go = (search) => () => {
      doc.defaultView.location.search = search;
    };
    $('restart').addEventListener('click', go(''));
    $('demo').addEventListener('click', go('?demo=1'));
    this.continueButton.addEventListener('click', () =>
      go(`?continue=1&game=${this.continueButton.dataset.game}`)());
    const english = $('english');
    english.checked = session.english;
    english.addEventListener('change', () => session.switchLanguage(english.checked));
  }

  note(text) {
    this.noteView.textContent = text;
    this.noteView.hidden = false;
  }

  // Offers to continue kept game `id` (null: none).
  offerToContinue(id) {
    this.continueButton.hidden = id === null;
    this.continueButton.dataset.game = id === null ? '' : String(id);
  }

  // A line added to this game's transcript.
  transcriptGrew() {
    if (this.shown === this.live && this.box.open) this.show(this.live);
  }

  // The transcript of a replay, opened.
  replayed(result, name) {
    const { transcript, status, error } = result;
    this.show({
      title: `(replay of ${name}${status ? ': ' + error : ''})`,
      text: () => transcript + (status ? error + '\n' : ''),
      name: name.replace(/\.txt$/, ''),
    });
    this.box.open = true;
  }

  show(which) {
    this.shown = which;
    this.title.textContent = which.title;
    this.view.textContent = which.text();
    this.view.scrollTop = this.view.scrollHeight;
  }
}

function save(doc, name, text) {
  const a = doc.createElement('a');
  a.href = URL.createObjectURL(new Blob([text], { type: 'text/plain;charset=utf-8' }));
  a.download = name;
  doc.body.appendChild(a);
  a.click();
  setTimeout(() => {
    URL.revokeObjectURL(a.href);
    a.remove();
  }, 0);
}
