// The game in real windows: the Qt view of the live host. It mirrors the forms into windows, hands
// the player's input to the host, shows message boxes and drives the real clock.
#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <istream>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "core/runtime.h"
#include "replay/live_host.h"
#include "replay/recorder.h"
#include "replay/replay.h"
#include "view_qt/form_window.h"
#include "view_qt/message_box.h"

class QAbstractNativeEventFilter;
class QEvent;
class QEventLoop;
class QWindow;

namespace view {

struct GameOptions {
  // The player's input as a replay script.
  std::ostream* record = nullptr;
  // The game's input log, which a continued game appends to: the same script, without a header.
  std::ostream* log = nullptr;
  // What the game does, as `--replay` writes it.
  std::ostream* transcript = nullptr;
  // Microseconds since the start; by default a monotonic clock.
  std::function<core::Micros()> clock;
  // Creates the forms; by default every screen of the game.
  std::function<void(core::Runtime&)> install;
  // Quit the application when the program ends.
  bool quitApplication = false;
  // Told of every message box once it is on screen (tests answer through it).
  std::function<void(MessageBox&)> messageBoxShown;
  // The log could not be written: told once, and the game plays on.
  std::function<void()> logFailed;
  // Every window and message box draws its own frame (WindowFrame): the window system frames
  // none.
  bool ownFrames = false;
  // The window system gives the keyboard to every window as it maps, and refuses the game's own
  // requests for it: windows open in the order that leaves the focus where the player plays.
  bool focusedAsTheyMap = false;
};

class Game final : public QObject, public replay::LiveView, public FormInput {
 public:
  explicit Game(GameOptions options = {});
  ~Game() override;
  Game(const Game&) = delete;
  Game& operator=(const Game&) = delete;

  void start(const std::string& firstForm = "Form1");
  // Brings back the game that the script `log` played, on a clock that only the script moves,
  // then shows its windows and message boxes as they were and goes on live from there, its
  // timers counted on from the real clock. Throws replay::ScriptError for a line that does not
  // apply: check the log first.
  void resume(std::istream& log, const std::string& firstForm = "Form1");
  core::Runtime& runtime() { return host_.runtime(); }
  // The program has ended for good, not put away by closing its window.
  bool finished() const { return host_.finished(); }
  // The window of a form, once the form has been shown.
  FormWindow* window(const std::string& form) const;
  // The open message boxes on screen, innermost last.
  std::vector<MessageBox*> messageBoxes() const;
  // The window a message box opened now belongs to: the front-most window the player plays in,
  // or the box that is open already.
  QWidget* owner() const;
  QWidget* frontWindow() const;
  // Runs the timers that are due by the clock, as the wake-up timer does.
  void wake();
  // The game's clock: microseconds of play, a continued game's earlier play included.
  core::Micros clock() const;

  // replay::LiveView
  void wakeAt(std::optional<core::Micros> when) override;
  void formShown(core::Form& form) override;
  void formRaised(core::Form& form) override;
  void formUnloaded(core::Form& form) override;
  void controlChanged(core::Form& form, const std::string& control) override;
  void workDone() override;
  void boxOpened(replay::LiveBox& box) override;
  void boxAnswered(replay::LiveBox& box) override;
  void boxClosed(replay::LiveBox& box) override;
  void programEnded() override;
  bool waitForInput() override;
  void wentLive() override;

  // FormInput
  void pressed(core::Form& form, QPoint twips, Qt::MouseButton button) override;
  void released(core::Form& form, QPoint twips, Qt::MouseButton button) override;
  void moved(core::Form& form, QPoint twips) override;
  void keyed(core::Control& button, bool enter) override;
  void typed(core::Control& textBox, const std::string& text) override;
  void closeBox(core::Form& form) override;

 private:
  struct Box {
    replay::LiveBox* live;
    std::unique_ptr<MessageBox> widget;
    QEventLoop* loop = nullptr;
  };

  void showBox(MessageBox& box);
  void armWake();
  FormWindow& ensureWindow(core::Form& form);
  void toFront(core::Form& form);
  void openWindows();
  bool stateWindowStillOpening();
  void stopAwaitingStateWindow();
  bool eventFilter(QObject* watched, QEvent* event) override;
  void focusWindowChanged(QWindow* focused);
  // `pressed`: the player pressed a mouse button on one of the game's windows.
  void bringBoxBack(bool pressed = false);
  void bringForward(QWidget& window, bool pressed = false);
  void checkBroughtForward();
  void reopen(QWidget& window);

  GameOptions options_;
  replay::LiveHost host_;
  std::map<core::Form*, std::unique_ptr<FormWindow>> windows_;
  std::vector<core::Form*> stacking_;  // visible forms, the front-most last
  // Forms the running handler has shown whose windows the player will play in: they open once
  // it is done, after the state window.
  std::vector<core::Form*> opening_;
  // Where windows are focused as they map: the state window that the windows above wait for,
  // and how long they wait at most.
  QPointer<QWindow> awaitedStateWindow_;
  QPointer<QWindow> gaveUpOn_;  // never came on screen in time: not waited for again
  // Where windows are focused as they map: the window opened last, until it is first focused.
  QPointer<QWindow> mapping_;
  QTimer stateWindowWait_;
  std::vector<Box> boxes_;  // innermost last
  QTimer wakeTimer_;
  // A window brought forward that should have the focus by the time this fires.
  QTimer forwardCheck_;
  QPointer<QWidget> broughtForward_;
  bool forwardPressed_ = false;
  // The server time of the player's last press of a mouse button on X11 (0: none yet).
  std::uint32_t lastPress_ = 0;
  std::unique_ptr<QAbstractNativeEventFilter> pressWatch_;
  std::optional<core::Micros> wakeAt_;
};

}  // namespace view
