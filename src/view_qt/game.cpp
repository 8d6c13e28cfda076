#include "view_qt/game.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QWindow>
#include <algorithm>
#include <chrono>
#include <climits>
#include <utility>

#include "core/screen.h"
#include "replay/input_log.h"
#include "replay/script.h"

namespace view {

using core::Event;
using core::Micros;
using core::MsgBoxResult;

namespace {

// Beyond this the process has stood still (stopped, swapped out): the timers tick once each
// rather than in a burst of every tick they missed.
constexpr Micros kLongStall = 1'000'000;

Micros monotonicMicros() {
  using namespace std::chrono;
  return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

std::optional<core::MouseButton> toRuntime(Qt::MouseButton button) {
  switch (button) {
    case Qt::LeftButton:
      return core::MouseButton::Left;
    case Qt::RightButton:
      return core::MouseButton::Right;
    case Qt::MiddleButton:
      return core::MouseButton::Middle;
    default:
      return std::nullopt;  // the forms know three buttons
  }
}

std::string controlName(const core::Control& c) { return c.form().name() + "." + c.name(); }

std::string at(const core::Form& form, QPoint twips) {
  return form.name() + " " + std::to_string(twips.x()) + " " + std::to_string(twips.y());
}

bool handlesMouseMove(const core::Form& form) {
  for (const auto& c : form.controls()) {
    if (form.handles(c->name(), Event::MouseMove)) return true;
  }
  return false;
}

}  // namespace

Game::Game(GameOptions options)
    : options_(std::move(options)), runtime_(std::make_unique<core::Runtime>(*this)) {
  if (!options_.clock) {
    const Micros start = monotonicMicros();
    options_.clock = [start] { return monotonicMicros() - start; };
  }
  if (options_.record != nullptr) recorder_ = std::make_unique<replay::Recorder>(*options_.record);
  wakeTimer_.setSingleShot(true);
  wakeTimer_.setTimerType(Qt::PreciseTimer);
  connect(&wakeTimer_, &QTimer::timeout, this, [this] { wake(); });
  if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
    connect(app, &QGuiApplication::focusWindowChanged, this,
            [this](QWindow* focused) { focusWindowChanged(focused); });
  }
  runtime_->setTrace([this](const core::TraceEvent& e) { trace(e); });
  if (options_.install) {
    options_.install(*runtime_);
  } else {
    core::addAllForms(*runtime_);
  }
}

Game::~Game() {
  wakeTimer_.stop();
  windows_.clear();
}

void Game::start(const std::string& firstForm) {
  if (options_.log != nullptr) log_ = std::make_unique<replay::Recorder>(*options_.log, "");
  runtime_->start(firstForm);
}

void Game::resume(std::istream& log, const std::string& firstForm) {
  replay::Executor executor(log, *runtime_, logical_, [this](const std::string& text) {
    if (options_.transcript == nullptr) return;
    *options_.transcript << logical_ / 1000 << ' ' << text << '\n';
  });
  executor.setClockLimit(replay::kLogClockLimit);
  executor_ = &executor;
  try {
    runtime_->start(firstForm);
    while (executor_ != nullptr && !runtime_->ended() && executor.step()) {
    }
  } catch (...) {
    executor_ = nullptr;
    throw;
  }
  goLive();
}

// The game is back where its log left off: from here on the player plays it.
void Game::goLive() {
  if (executor_ == nullptr) return;
  executor_ = nullptr;
  offset_ = logical_ - options_.clock();
  if (options_.log != nullptr)
    log_ = std::make_unique<replay::Recorder>(*options_.log, "", logical_);
  if (runtime_->ended()) return;
  for (core::Form* form : shownWhileReplaying_) {
    if (form->visible()) formShown(*form);
  }
  shownWhileReplaying_.clear();
  openWindows();
  // The boxes opened while there were no windows yet: the first belongs to the front window.
  for (MessageBox* box : boxes_) {
    if (box->parentWidget() == nullptr) box->setParent(frontWindow(), box->windowFlags());
    showBox(*box);
  }
  if (options_.transcript != nullptr) options_.transcript->flush();
  armWake();
}

FormWindow* Game::window(const std::string& form) const {
  for (const auto& [f, w] : windows_) {
    if (f->name() == form) return w.get();
  }
  return nullptr;
}

Micros Game::clock() const { return options_.clock() + offset_; }

// ---------------------------------------------------------------------------------------------
// Time. The runtime sees one instant per piece of work: a timer tick happens at the instant it
// was due, an input at the instant it arrived. Ticks that fell due before an input run first.
// So a recording of the input replays to the same transcript, and a tick's lateness on a busy
// desktop changes neither the order of events nor the times they are written down with.

void Game::catchUp(Micros upTo) {
  while (!runtime_->ended()) {
    const auto due = runtime_->nextDue();
    if (!due || *due > upTo) break;
    if (upTo - *due > kLongStall) {
      logical_ = std::max(logical_, upTo);
      runtime_->runDueTimers();
      break;
    }
    logical_ = std::max(logical_, *due);
    if (!runtime_->runNextTimer()) break;
  }
}

bool Game::beginInput() {
  if (runtime_->ended()) return false;
  const auto boxes = runtime_->messageBoxCount();
  const Micros arrived = clock();
  catchUp(arrived);
  // A box that a tick opened and the player closed meanwhile took this input with it.
  if (runtime_->ended() || runtime_->messageBoxCount() != boxes) return false;
  logical_ = std::max(logical_, arrived);
  return true;
}

void Game::wake() {
  catchUp(clock());
  armWake();
}

void Game::wakeAt(std::optional<Micros> when) {
  wakeAt_ = when;
  armWake();
}

void Game::armWake() {
  if (executor_ != nullptr) return;  // the script moves the clock
  if (!wakeAt_ || runtime_->ended()) {
    wakeTimer_.stop();
    return;
  }
  const Micros delay = *wakeAt_ - clock();
  const Micros ms = delay <= 0 ? 0 : (delay + 999) / 1000;
  wakeTimer_.start(static_cast<int>(std::min<Micros>(ms, INT_MAX)));
}

// ---------------------------------------------------------------------------------------------
// Message boxes

MsgBoxResult Game::runMessageBox(const std::string& text) {
  if (runtime_->ended()) return MsgBoxResult::Closed;
  press_.reset();  // its release goes to the box
  MessageBox box(QString::fromStdString(text), owner());
  QEventLoop loop;
  std::optional<MsgBoxResult> answer;
  box.setOnAnswer([&](MsgBoxResult result) {
    if (answer || boxes_.empty() || boxes_.back() != &box || !beginInput()) return;
    record(result == MsgBoxResult::Ok ? "ok" : "close msgbox");
    answer = result;
    loop.quit();
  });
  boxes_.push_back(&box);
  loops_.push_back(&loop);
  struct Pop {
    Game& game;
    ~Pop() {
      game.loops_.pop_back();
      game.boxes_.pop_back();
    }
  } pop{*this};
  if (executor_ != nullptr) {
    // Being brought back: the log says what the player did while this box was open, unless it
    // ends here, and then the player answers it.
    if (auto result = executor_->runMessageBox(text)) return *result;
    goLive();
  } else {
    showBox(box);
  }
  if (!answer && !runtime_->ended()) loop.exec();
  box.hide();
  return answer.value_or(MsgBoxResult::Closed);
}

void Game::showBox(MessageBox& box) {
  if (box.isVisible() || runtime_->ended()) return;
  openWindows();  // the window the box belongs to is on screen before it
  box.placeOnScreen();
  box.show();
  box.raise();
  box.activateWindow();
  if (options_.messageBoxShown) options_.messageBoxShown(box);
}

QWidget* Game::owner() const {
  // The box opened last blocks everything, so a box opened inside it belongs to it.
  if (!boxes_.empty()) return boxes_.back();
  return frontWindow();
}

// By the forms, not by what is on screen yet: a window that the handler has shown and that opens
// once it is done is the front one already.
QWidget* Game::frontWindow() const {
  for (auto it = stacking_.rbegin(); it != stacking_.rend(); ++it) {
    auto w = windows_.find(*it);
    if (w != windows_.end() && (*it)->visible() && w->second->playedIn()) {
      return w->second.get();
    }
  }
  return nullptr;
}

// A window manager lets the player activate a window that a message box blocks (a click on it,
// the task bar): the box comes to the front, so the game never waits behind a hidden box.
void Game::focusWindowChanged(QWindow* focused) {
  if (focused == nullptr) return;
  if (boxes_.empty()) {
    // Some window systems focus every window that opens, whatever it asks for: the state
    // window hands the focus straight back to the window the player is in.
    for (const auto& [form, w] : windows_) {
      if (w->windowHandle() != focused || w->playedIn()) continue;
      if (QWidget* front = owner()) front->activateWindow();
      return;
    }
    return;
  }
  MessageBox* box = boxes_.back();
  if (box->windowHandle() == focused) return;
  box->setWindowState(box->windowState() & ~Qt::WindowMinimized);
  box->show();
  box->raise();
  box->activateWindow();
}

// ---------------------------------------------------------------------------------------------
// Windows

FormWindow& Game::ensureWindow(core::Form& form) {
  auto& w = windows_[&form];
  if (!w) w = std::make_unique<FormWindow>(form, this);
  return *w;
}

void Game::toFront(core::Form& form) {
  stacking_.erase(std::remove(stacking_.begin(), stacking_.end(), &form), stacking_.end());
  stacking_.push_back(&form);
}

void Game::formShown(core::Form& form) {
  if (executor_ != nullptr) {
    std::erase(shownWhileReplaying_, &form);
    shownWhileReplaying_.push_back(&form);
    return;
  }
  FormWindow& w = ensureWindow(form);
  toFront(form);
  w.syncAll();  // a form loaded anew starts from its design
  if (!w.playedIn()) {
    // Shown beside the window the player is in, never in its place.
    if (!w.isVisible()) {
      w.placeOnScreen();
      w.show();
    }
    return;
  }
  // Unloaded and shown again by one handler (a map refreshed): still on screen, where it was,
  // so it only repaints instead of leaving and coming back wherever the window manager likes.
  if (w.isVisible()) {
    w.raise();
    w.activateWindow();
    w.focusFirst();
    return;
  }
  // Some window systems give the keyboard to the window that opens last, whatever it asks
  // for, and the same handler often shows the state window after this one: this one waits.
  std::erase(opening_, &form);
  opening_.push_back(&form);
}

// The windows the handler has shown open in the order they stack, and the front-most takes the
// focus; any window it brought forward meanwhile comes forward again above them.
void Game::openWindows() {
  if (opening_.empty()) return;
  const std::vector<core::Form*> opening = std::exchange(opening_, {});
  if (runtime_->ended()) return;
  bool opened = false;
  for (core::Form* form : stacking_) {
    const bool opens = std::find(opening.begin(), opening.end(), form) != opening.end();
    opened = opened || opens;
    auto it = windows_.find(form);
    if (!opened || it == windows_.end() || !it->second->playedIn()) continue;
    FormWindow& w = *it->second;
    if (opens) {
      w.placeOnScreen();
      w.show();
    }
    w.raise();
    w.activateWindow();
    if (opens) w.focusFirst();
  }
}

void Game::workDone() { openWindows(); }

void Game::formRaised(core::Form& form) {
  if (executor_ != nullptr) return formShown(form);
  auto it = windows_.find(&form);
  if (it == windows_.end()) return;
  toFront(form);
  if (!it->second->isVisible()) return;  // opens once the handler is done, in this order
  it->second->raise();
  if (it->second->playedIn()) it->second->activateWindow();
}

void Game::formUnloaded(core::Form& form) {
  std::erase(shownWhileReplaying_, &form);
  if (press_ && press_->form == &form) press_.reset();
  stacking_.erase(std::remove(stacking_.begin(), stacking_.end(), &form), stacking_.end());
  auto it = windows_.find(&form);
  if (it == windows_.end()) return;
  // The window goes once the handler is done (or waits in a message box), unless the handler
  // has shown the form again by then.
  QTimer::singleShot(0, it->second.get(), [w = it->second.get()] {
    if (!w->form().visible()) w->hide();
  });
}

void Game::controlChanged(core::Form& form, const std::string& control) {
  auto it = windows_.find(&form);
  if (it != windows_.end()) it->second->syncControl(control);
}

void Game::programEnded() {
  // The time that led up to the end, so that the script plays the game to its end too.
  for (auto* r : {recorder_.get(), log_.get()}) {
    if (r != nullptr) r->at(logical_);
  }
  wakeTimer_.stop();
  press_.reset();
  // We may be deep inside handlers and message boxes: every nested loop returns, and the
  // runtime unwinds the handlers above them.
  opening_.clear();
  for (QEventLoop* loop : loops_) loop->quit();
  for (MessageBox* box : boxes_) box->hide();
  for (auto& [form, w] : windows_) w->hide();
  if (options_.quitApplication) QCoreApplication::exit(0);
}

// ---------------------------------------------------------------------------------------------
// Input

void Game::record(const std::string& command) {
  if (command.empty()) return;
  for (auto* r : {recorder_.get(), log_.get()}) {
    if (r == nullptr) continue;
    r->at(logical_);
    r->line(command);
  }
}

void Game::input(const std::string& command, const std::optional<core::Ignored>& outcome) {
  if (!outcome || command.empty() || options_.transcript == nullptr) return;
  *options_.transcript << logical_ / 1000 << " ignored " << command << " (" << outcome->reason
                       << ")\n";
  options_.transcript->flush();
}

void Game::pressed(core::Form& form, QPoint twips, Qt::MouseButton button) {
  press_.reset();
  const auto which = toRuntime(button);
  if (!which || !beginInput()) return;
  core::Control* target = runtime_->hitTest(form, twips.x(), twips.y());
  const bool down = target != nullptr && form.handles(target->name(), Event::MouseDown);
  const bool click = target != nullptr && form.handles(target->name(), Event::Click);
  std::string command;
  if (button != Qt::LeftButton) {
    if (down) {
      command = "down " + controlName(*target) + (button == Qt::RightButton ? " right" : " middle");
    }
    record(command);
    input(command, runtime_->mouseDown(form, twips.x(), twips.y(), *which));
    return;
  }
  // A control that answers only the press is written down now, as a click: its release makes
  // no difference. Any other waits for its release, which decides.
  const bool writtenNow = down && !click;
  if (writtenNow) command = "click " + at(form, twips);
  record(command);
  const auto boxes = runtime_->messageBoxCount();
  input(command, runtime_->mouseDown(form, twips.x(), twips.y(), *which));
  if (target != nullptr && runtime_->messageBoxCount() == boxes && !runtime_->ended() &&
      form.visible()) {
    press_ = Press{&form, target, writtenNow};
  }
}

void Game::released(core::Form& form, QPoint twips, Qt::MouseButton button) {
  if (button != Qt::LeftButton || !press_ || press_->form != &form) return;
  const Press press = *press_;
  press_.reset();
  if (!beginInput()) return;
  core::Control* target = runtime_->hitTest(form, twips.x(), twips.y());
  if (target != press.control) {
    // Released elsewhere: no click. The press had its MouseDown; a script can only say so now.
    if (!press.writtenNow && form.handles(press.control->name(), Event::MouseDown)) {
      record("down " + controlName(*press.control) + " left");
    }
    return;
  }
  std::string command;
  if (!press.writtenNow && (form.handles(target->name(), Event::Click) ||
                            form.handles(target->name(), Event::MouseDown))) {
    command = "click " + at(form, twips);
  }
  record(command);
  input(command, runtime_->mouseUp(form, twips.x(), twips.y()));
}

void Game::moved(core::Form& form, QPoint twips) {
  if (!beginInput()) return;
  // Only where something listens, or recordings would be mostly pointer noise.
  const std::string command = handlesMouseMove(form) ? "move " + at(form, twips) : "";
  record(command);
  input(command, runtime_->mouseMove(form, twips.x(), twips.y()));
}

void Game::keyed(core::Control& button, bool enter) {
  if (!beginInput()) return;
  const std::string command = "key " + controlName(button) + (enter ? " enter" : " space");
  record(command);
  input(command, runtime_->pressKey(button));
}

void Game::typed(core::Control& textBox, const std::string& text) {
  auto refresh = [&] {
    if (FormWindow* w = window(textBox.form().name())) w->syncControl(textBox.name());
  };
  if (!beginInput()) return refresh();
  const std::string command = "type " + controlName(textBox) + " " + replay::Recorder::text(text);
  record(command);
  const auto outcome = runtime_->typeText(textBox, text);
  input(command, outcome);
  if (outcome) refresh();  // the box keeps what the runtime holds
}

void Game::closeBox(core::Form& form) {
  if (!beginInput()) return;
  const std::string command = "close " + form.name();
  record(command);
  input(command, runtime_->closeRequest(form));
}

// ---------------------------------------------------------------------------------------------
// Transcript

void Game::trace(const core::TraceEvent& e) {
  using T = core::TraceEvent::Type;
  // A box that a tick opens stops a replayed wait: the script waits up to it on a line of its own.
  if (e.type == T::MsgBox) {
    for (auto* r : {recorder_.get(), log_.get()}) {
      if (r != nullptr) r->at(logical_);
    }
  }
  std::ostream* out = options_.transcript;
  if (out == nullptr) return;
  *out << logical_ / 1000 << ' ';
  switch (e.type) {
    case T::Load:
      *out << "load " << e.text;
      break;
    case T::Show:
      *out << "show " << e.text;
      break;
    case T::Unload:
      *out << "unload " << e.text;
      break;
    case T::MsgBox:
      *out << "msgbox " << replay::quote(e.text);
      break;
    case T::Ok:
      *out << "ok";
      break;
    case T::CloseMsgBox:
      *out << "close msgbox";
      break;
    case T::End:
      *out << "end";
      break;
  }
  *out << '\n';
  out->flush();
}

}  // namespace view
