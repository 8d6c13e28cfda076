// The game in real windows: the Qt host of the runtime. It mirrors the forms into windows,
// turns the player's input into runtime input, runs message boxes and drives the real clock.
#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <functional>
#include <istream>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "core/runtime.h"
#include "replay/live_input.h"
#include "replay/recorder.h"
#include "replay/replay.h"
#include "view_qt/form_window.h"
#include "view_qt/message_box.h"

class QAbstractNativeEventFilter;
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
};

class Game final : public QObject, public core::Host, public FormInput {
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
  core::Runtime& runtime() { return *runtime_; }
  // The window of a form, once the form has been shown.
  FormWindow* window(const std::string& form) const;
  // The open message boxes, innermost last.
  const std::vector<MessageBox*>& messageBoxes() const { return boxes_; }
  // The window a message box opened now belongs to: the front-most window the player plays in,
  // or the box that is open already.
  QWidget* owner() const;
  QWidget* frontWindow() const;
  // Runs the timers that are due by the clock, as the wake-up timer does.
  void wake();
  // The game's clock: microseconds of play, a continued game's earlier play included.
  core::Micros clock() const;

  // core::Host
  core::Micros now() const override { return logical_; }
  void wakeAt(std::optional<core::Micros> when) override;
  core::MsgBoxResult runMessageBox(const std::string& text) override;
  void formShown(core::Form& form) override;
  void formRaised(core::Form& form) override;
  void formUnloaded(core::Form& form) override;
  void controlChanged(core::Form& form, const std::string& control) override;
  void programEnded() override;
  void workDone() override;

  // FormInput
  void pressed(core::Form& form, QPoint twips, Qt::MouseButton button) override;
  void released(core::Form& form, QPoint twips, Qt::MouseButton button) override;
  void moved(core::Form& form, QPoint twips) override;
  void keyed(core::Control& button, bool enter) override;
  void typed(core::Control& textBox, const std::string& text) override;
  void closeBox(core::Form& form) override;

 private:
  void goLive();
  void showBox(MessageBox& box);
  void armWake();
  void write(const std::string& text);
  void trace(const core::TraceEvent& event);
  FormWindow& ensureWindow(core::Form& form);
  void toFront(core::Form& form);
  void openWindows();
  void focusWindowChanged(QWindow* focused);
  // `pressed`: the player pressed a mouse button on one of the game's windows.
  void bringBoxBack(bool pressed = false);
  void bringForward(QWidget& window, bool pressed = false);
  void checkBroughtForward();

  GameOptions options_;
  std::unique_ptr<core::Runtime> runtime_;
  core::Micros logical_ = 0;
  replay::LiveInput live_;
  std::unique_ptr<replay::Recorder> recorder_;
  std::unique_ptr<replay::Recorder> log_;
  std::map<core::Form*, std::unique_ptr<FormWindow>> windows_;
  std::vector<core::Form*> stacking_;  // visible forms, the front-most last
  // Forms the running handler has shown whose windows the player will play in: they open once
  // it is done, after the state window.
  std::vector<core::Form*> opening_;
  std::vector<MessageBox*> boxes_;
  std::vector<QEventLoop*> loops_;
  QTimer wakeTimer_;
  // A window brought forward that should have the focus by the time this fires.
  QTimer forwardCheck_;
  QPointer<QWidget> broughtForward_;
  bool forwardPressed_ = false;
  std::unique_ptr<QAbstractNativeEventFilter> pressWatch_;
  std::optional<core::Micros> wakeAt_;
};

}  // namespace view
