#include "view_qt/game.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QWindow>
#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdint>
#include <cstring>
#include <utility>

#include "core/screen.h"
#include "view_qt/stream_lines.h"
#include "view_qt/translation.h"
#include "view_qt/window_frame.h"
#include "view_qt/x11_requests.h"

namespace view {

using core::Event;
using core::Micros;
using core::MsgBoxResult;

namespace {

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

// How long a window manager may take to focus a window the game brought forward.
constexpr int kForwardCheckMs = 300;
// How long the windows the player plays in wait at most for the state window to come on screen.
constexpr int kStateWindowWaitMs = 1000;

// On X11 every press of a mouse button reaches the game, also on a window that a message box
// blocks and that the window manager gives no focus (metacity, while the box is minimised).
class PressWatch : public QAbstractNativeEventFilter {
 public:
  // Told the window pressed on and the press's time.
  explicit PressWatch(std::function<void(std::uint32_t, std::uint32_t)> pressed)
      : pressed_(std::move(pressed)) {}

  bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
    if (type != "xcb_generic_event_t") return false;
    // The event's type is its first byte, less the top bit that marks events sent by other
    // clients. Qt takes the pointer through the X input extension where the server has it
    // (events of the generic kind, a press being type 4 of the extension's own), and through the
    // core protocol's presses where not. Either names the window pressed on and the time.
    constexpr std::uint8_t kCorePress = 4, kGeneric = 35;
    constexpr std::uint16_t kInputPress = 4;
    const auto* bytes = static_cast<const unsigned char*>(message);
    std::size_t windowAt = 0, timeAt = 0;
    if ((bytes[0] & 0x7f) == kCorePress) {
      timeAt = 4;
      windowAt = 12;
    } else if ((bytes[0] & 0x7f) == kGeneric) {
      std::uint16_t inputType = 0;
      std::memcpy(&inputType, bytes + 8, sizeof inputType);
      if (inputType != kInputPress) return false;
      timeAt = 12;
      windowAt = 24;
    } else {
      return false;
    }
    std::uint32_t window = 0, time = 0;
    std::memcpy(&window, bytes + windowAt, sizeof window);
    std::memcpy(&time, bytes + timeAt, sizeof time);
    pressed_(window, time);
    return false;
  }

 private:
  std::function<void(std::uint32_t, std::uint32_t)> pressed_;
};

// The game's window with the keyboard focus, as the window system has it: on X11, the server's,
// since Qt's own lags behind where a modal box blocks the window the window manager focused.
QWindow* focusedWindow() {
  if (!x11::available()) return QGuiApplication::focusWindow();
  const std::uint32_t id = x11::focusedWindow();
  for (QWindow* w : QGuiApplication::topLevelWindows()) {
    if (id != 0 && w->handle() != nullptr && w->winId() == id) return w;
  }
  return nullptr;
}

}  // namespace

namespace {

replay::LiveOptions liveOptions(const GameOptions& game) {
  replay::LiveOptions live;
  live.clock = game.clock;
  live.install = game.install;
  if (game.record != nullptr) live.record = streamSink(*game.record, true);
  if (game.log != nullptr) live.log = streamSink(*game.log, true);
  live.logFailed = game.logFailed;
  if (std::ostream* out = game.transcript) {
    live.transcript = [out](const std::string& line) {
      *out << line << '\n';
      out->flush();
    };
  }
  return live;
}

}  // namespace

Game::Game(GameOptions options)
    : options_(std::move(options)), host_(*this, liveOptions(options_)) {
  wakeTimer_.setSingleShot(true);
  wakeTimer_.setTimerType(Qt::PreciseTimer);
  connect(&wakeTimer_, &QTimer::timeout, this, [this] { wake(); });
  forwardCheck_.setSingleShot(true);
  connect(&forwardCheck_, &QTimer::timeout, this, [this] { checkBroughtForward(); });
  stateWindowWait_.setSingleShot(true);
  connect(&stateWindowWait_, &QTimer::timeout, this, [this] {
    gaveUpOn_ = awaitedStateWindow_;
    stopAwaitingStateWindow();
    openWindows();
  });
  if (QGuiApplication::platformName() == QLatin1String("xcb")) {
    pressWatch_ = std::make_unique<PressWatch>([this](std::uint32_t window, std::uint32_t time) {
      lastPress_ = time;
      if (boxes_.empty() || boxes_.back().widget->winId() == window) return;
      // Once Qt has dealt with the press. The player is in the game even where the window
      // manager has focused none of its windows.
      QTimer::singleShot(0, this, [this] { bringBoxBack(true); });
    });
    QCoreApplication::instance()->installNativeEventFilter(pressWatch_.get());
  }
  if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
    connect(app, &QGuiApplication::focusWindowChanged, this,
            [this](QWindow* focused) { focusWindowChanged(focused); });
  }
}

Game::~Game() {
  // Windows closing below move the focus: nothing of this game may answer that any more.
  if (QCoreApplication* app = QCoreApplication::instance()) app->disconnect(this);
  wakeTimer_.stop();
  forwardCheck_.stop();
  stopAwaitingStateWindow();
  if (pressWatch_) QCoreApplication::instance()->removeNativeEventFilter(pressWatch_.get());
  windows_.clear();
}

void Game::start(const std::string& firstForm) { host_.start(firstForm); }

void Game::resume(std::istream& log, const std::string& firstForm) {
  StreamLines lines(log);
  host_.resume(lines, firstForm);
}

// The game is back where its log left off: its windows open as they were, then its boxes.
void Game::wentLive() { openWindows(); }

FormWindow* Game::window(const std::string& form) const {
  for (const auto& [f, w] : windows_) {
    if (f->name() == form) return w.get();
  }
  return nullptr;
}

Micros Game::clock() const { return host_.clock(); }

std::vector<MessageBox*> Game::messageBoxes() const {
  std::vector<MessageBox*> shown;
  for (const Box& box : boxes_) shown.push_back(box.widget.get());
  return shown;
}

// ---------------------------------------------------------------------------------------------
// Time: the host runs the timers that fell due before each input; the wake-up timer runs those
// that fall due in between.

void Game::wake() {
  host_.wake();
  armWake();
}

void Game::wakeAt(std::optional<Micros> when) {
  wakeAt_ = when;
  armWake();
}

void Game::armWake() {
  if (!wakeAt_ || host_.runtime().ended()) {
    wakeTimer_.stop();
    return;
  }
  const Micros delay = *wakeAt_ - clock();
  const Micros ms = delay <= 0 ? 0 : (delay + 999) / 1000;
  wakeTimer_.start(static_cast<int>(std::min<Micros>(ms, INT_MAX)));
}

// ---------------------------------------------------------------------------------------------
// Message boxes

void Game::boxOpened(replay::LiveBox& live) {
  auto widget = std::make_unique<MessageBox>(shown(live.text), owner());
  if (options_.ownFrames) new WindowFrame(*widget);
  widget->setOnAnswer([this, &live](MsgBoxResult result) { host_.answer(live, result); });
  MessageBox& box = *widget;
  boxes_.push_back({&live, std::move(widget)});
  showBox(box);
}

// A box waits in a loop of its own until it is answered or the program ends.
bool Game::waitForInput() {
  if (boxes_.empty() || host_.runtime().ended()) return false;
  Box& box = boxes_.back();
  if (box.live->answer) return true;
  QEventLoop loop;
  box.loop = &loop;
  loop.exec();
  // The box may be gone with the program.
  if (!boxes_.empty() && boxes_.back().loop == &loop) boxes_.back().loop = nullptr;
  return true;
}

void Game::boxAnswered(replay::LiveBox& live) {
  for (Box& box : boxes_) {
    if (box.live == &live && box.loop != nullptr) box.loop->quit();
  }
}

void Game::boxClosed(replay::LiveBox& live) {
  auto it =
      std::find_if(boxes_.begin(), boxes_.end(), [&](const Box& b) { return b.live == &live; });
  if (it == boxes_.end()) return;
  it->widget->hide();
  boxes_.erase(it);
}

void Game::showBox(MessageBox& box) {
  if (box.isVisible() || host_.runtime().ended()) return;
  // The window the box belongs to is on screen before it: the box shows once it has opened.
  openWindows();
  if (!opening_.empty() || box.isVisible()) return;
  box.placeOnScreen();
  box.show();
  box.raise();
  box.activateWindow();
  if (options_.messageBoxShown) options_.messageBoxShown(box);
}

QWidget* Game::owner() const {
  // The box opened last blocks everything, so a box opened inside it belongs to it.
  if (!boxes_.empty()) return boxes_.back().widget.get();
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
  if (focused == mapping_) mapping_ = nullptr;
  if (boxes_.empty()) {
    // Some window systems focus every window that opens, whatever it asks for: the state
    // window hands the focus straight back to the window the player is in.
    for (const auto& [form, w] : windows_) {
      if (w->windowHandle() != focused || w->playedIn()) continue;
      QWidget* front = owner();
      if (front == nullptr) return;
      // Where every window is focused as it maps, one still opening takes the focus as it
      // comes, and asking for it before would only have it marked as wanting attention.
      if (options_.focusedAsTheyMap && (!front->isVisible() || front->windowHandle() == mapping_))
        return;
      front->activateWindow();
      return;
    }
    return;
  }
  if (boxes_.back().widget->windowHandle() == focused) return;
  bringBoxBack();
}

void Game::bringBoxBack(bool pressed) {
  if (boxes_.empty() || host_.runtime().ended()) return;
  MessageBox* box = boxes_.back().widget.get();
  if (!box->isVisible()) return;  // not on screen yet
  box->setWindowState(box->windowState() & ~Qt::WindowMinimized);
  bringForward(*box, pressed);
}

// Raises a window and asks for the focus for it. Some window systems let a program do neither
// (sway only marks the window as wanting attention), and some window managers lose track of a
// window minimised from outside: a window that has not come forward by the check opens anew,
// and a window that opens comes to the front with the focus.
void Game::bringForward(QWidget& window, bool pressed) {
  if (options_.focusedAsTheyMap && dynamic_cast<FormWindow*>(&window) != nullptr) {
    // The game's request would be refused (no press of the player's goes with it), the window
    // only marked as wanting attention: a window that is not in front opens anew there.
    if (focusedWindow() != window.windowHandle()) reopen(window);
    return;
  }
  window.show();
  window.raise();
  window.activateWindow();
  // As the player's own request: the player pressed a button on the game, or went to it.
  if (QWindow* handle = window.windowHandle(); handle != nullptr && x11::available()) {
    x11::activate(*handle, lastPress_);
  }
  if (focusedWindow() == window.windowHandle()) return;
  broughtForward_ = &window;
  forwardPressed_ = pressed;
  forwardCheck_.start(kForwardCheckMs);
}

void Game::checkBroughtForward() {
  QWidget* window = broughtForward_;
  broughtForward_ = nullptr;
  if (window == nullptr || host_.runtime().ended() || !window->isVisible()) return;
  // Still the window the player should be in: the innermost box, or with none the front window.
  const bool wanted =
      boxes_.empty() ? window == frontWindow() : window == boxes_.back().widget.get();
  // Nothing is taken back from another program that the player went to meanwhile.
  QWindow* focused = focusedWindow();
  if (!wanted || (focused == nullptr && !forwardPressed_) || focused == window->windowHandle()) {
    return;
  }
  reopen(*window);
}

void Game::reopen(QWidget& window) {
  window.hide();
  if (auto* box = dynamic_cast<MessageBox*>(&window)) {
    box->placeOnScreen();
  } else if (auto* form = dynamic_cast<FormWindow*>(&window)) {
    form->placeOnScreen();
  }
  window.show();
  window.raise();
  // Where every window is focused as it maps, a request for it would come too early.
  if (!options_.focusedAsTheyMap) window.activateWindow();
}

// ---------------------------------------------------------------------------------------------
// Windows

FormWindow& Game::ensureWindow(core::Form& form) {
  auto& w = windows_[&form];
  if (!w) {
    w = std::make_unique<FormWindow>(form, this);
    if (options_.ownFrames) new WindowFrame(*w);
  }
  return *w;
}

void Game::toFront(core::Form& form) {
  stacking_.erase(std::remove(stacking_.begin(), stacking_.end(), &form), stacking_.end());
  stacking_.push_back(&form);
}

void Game::formShown(core::Form& form) {
  FormWindow& w = ensureWindow(form);
  toFront(form);
  w.syncAll();  // a form loaded anew starts from its design
  if (!w.playedIn()) {
    // Shown beside the window the player is in, never in its place.
    if (!w.isVisible()) {
      w.placeOnScreen();
      w.show();
      // Not focused as it opens, so some window managers mark it as wanting the player's
      // attention: it wants none.
      if (x11::available()) x11::withdrawAttention(*w.windowHandle());
    }
    return;
  }
  // Unloaded and shown again by one handler (a map refreshed): still on screen, where it was,
  // so it only repaints instead of leaving and coming back wherever the window manager likes.
  if (w.isVisible()) {
    bringForward(w);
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
  if (opening_.empty() || stateWindowStillOpening()) return;
  const std::vector<core::Form*> opening = std::exchange(opening_, {});
  if (host_.runtime().ended()) return;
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
    if (opens && options_.focusedAsTheyMap) {
      // The compositor focuses the window as it maps; a request before that would be refused,
      // and have it marked as wanting the player's attention instead.
      mapping_ = w.windowHandle();
      w.focusFirst();
      continue;
    }
    w.raise();
    w.activateWindow();
    if (opens) w.focusFirst();
  }
  // Boxes that waited for their window.
  for (const Box& box : boxes_) showBox(*box.widget);
}

// Where the window system gives the keyboard to the window that maps last, whatever it asks for,
// the windows the player plays in wait until the state window shown beside them is on screen,
// so that it never takes the focus from them.
bool Game::stateWindowStillOpening() {
  if (!options_.focusedAsTheyMap) return false;
  if (awaitedStateWindow_) return true;
  for (const auto& [form, w] : windows_) {
    QWindow* handle = w->windowHandle();
    if (w->playedIn() || !w->isVisible() || handle == nullptr || handle->isExposed() ||
        handle == gaveUpOn_) {
      continue;
    }
    awaitedStateWindow_ = handle;
    handle->installEventFilter(this);
    stateWindowWait_.start(kStateWindowWaitMs);
    return true;
  }
  return false;
}

void Game::stopAwaitingStateWindow() {
  stateWindowWait_.stop();
  if (awaitedStateWindow_) awaitedStateWindow_->removeEventFilter(this);
  awaitedStateWindow_ = nullptr;
}

bool Game::eventFilter(QObject* watched, QEvent* event) {
  // On screen, or gone again before it came (a handler unloaded it).
  const bool came = event->type() == QEvent::Expose && watched == awaitedStateWindow_ &&
                    awaitedStateWindow_->isExposed();
  if (came || (event->type() == QEvent::Hide && watched == awaitedStateWindow_)) {
    stopAwaitingStateWindow();
    // Once Qt has drawn it: its first frame reaches the compositor before the windows above.
    QTimer::singleShot(0, this, [this] { openWindows(); });
  }
  return QObject::eventFilter(watched, event);
}

void Game::workDone() { openWindows(); }

void Game::formRaised(core::Form& form) {
  auto it = windows_.find(&form);
  if (it == windows_.end()) return;
  toFront(form);
  if (!it->second->isVisible()) return;  // opens once the handler is done, in this order
  if (it->second->playedIn()) {
    bringForward(*it->second);
  } else {
    it->second->raise();
  }
}

void Game::formUnloaded(core::Form& form) {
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
  wakeTimer_.stop();
  // We may be deep inside handlers and message boxes: every nested loop returns, and the
  // runtime unwinds the handlers above them.
  opening_.clear();
  stopAwaitingStateWindow();
  for (Box& box : boxes_) {
    if (box.loop != nullptr) box.loop->quit();
    box.widget->hide();
  }
  for (auto& [form, w] : windows_) w->hide();
  if (options_.quitApplication) QCoreApplication::exit(0);
}

// ---------------------------------------------------------------------------------------------
// Input

void Game::pressed(core::Form& form, QPoint twips, Qt::MouseButton button) {
  host_.pressed(form, twips.x(), twips.y(), toRuntime(button));
}

void Game::released(core::Form& form, QPoint twips, Qt::MouseButton button) {
  host_.released(form, twips.x(), twips.y(), toRuntime(button));
}

void Game::moved(core::Form& form, QPoint twips) { host_.moved(form, twips.x(), twips.y()); }

void Game::keyed(core::Control& button, bool enter) { host_.keyed(button, enter); }

void Game::typed(core::Control& textBox, const std::string& text) {
  if (host_.typed(textBox, text)) return;
  // Refused: the box shows what the runtime holds.
  if (FormWindow* w = window(textBox.form().name())) w->syncControl(textBox.name());
}

void Game::closeBox(core::Form& form) { host_.closeRequested(form); }

}  // namespace view
