// The game played live, the same in every view: the desktop's windows, the web page and the
// tests all play through this host. It owns the runtime and its clock, turns the player's input
// into runtime input at the instant it arrives (after the timer ticks that fell due before it),
// writes that input down as script lines (a recording, the game's log) so that replaying them
// plays the same game, runs the message boxes, and brings a continued game back from its log
// before the player goes on.
//
// A view presents what the host tells it (forms, boxes) and hands it the player's input; it
// waits for the next input or timer when the host asks it to.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/runtime.h"
#include "replay/lines.h"
#include "replay/recorder.h"
#include "replay/replay.h"

namespace replay {

// A message box the game has open: what it says, and the player's answer once given.
struct LiveBox {
  std::string text;
  std::optional<core::MsgBoxResult> answer;
};

class LiveView {
 public:
  virtual ~LiveView() = default;
  virtual void formShown(core::Form&) {}
  virtual void formRaised(core::Form&) {}
  virtual void formUnloaded(core::Form&) {}
  virtual void controlChanged(core::Form&, const std::string& /*control*/) {}
  // The running handler is done.
  virtual void workDone() {}
  // A message box to show; it stays until boxClosed.
  virtual void boxOpened(LiveBox&) {}
  // The box was answered: a wait for input inside it may return.
  virtual void boxAnswered(LiveBox&) {}
  virtual void boxClosed(LiveBox&) {}
  virtual void programEnded() {}
  // The next timer falls due at `when` on the host's clock (LiveHost::clock()); nothing when
  // none is armed. The view then calls LiveHost::wake().
  virtual void wakeAt(std::optional<core::Micros> /*when*/) {}
  // Waits while a message box is open: for the next input or wake-up, handing it to the host, or
  // (a view with a loop of its own) until the box is answered or the program ends. False when no
  // input will ever come (a test's inputs ran out).
  virtual bool waitForInput() = 0;
  // A continued game is back: the forms it shows have been handed to formShown, front-most
  // last, then its open boxes to boxOpened, outermost first.
  virtual void wentLive() {}
};

struct LiveOptions {
  // Microseconds since the host began; by default a monotonic clock.
  std::function<core::Micros()> clock;
  // Creates the forms; by default every screen of the game.
  std::function<void(core::Runtime&)> install;
  // The player's input as a replay script (--record); none when empty.
  LineSink record;
  // The game's log: the same script, which a continued game appends to; none when empty. Once a
  // line could not be kept, nothing more is written to it.
  LineSink log;
  // The first line of a new log, when the log's keeper has not written it already.
  std::string logHeader;
  // A transcript line, its time first, as `--replay` writes it.
  std::function<void(const std::string&)> transcript;
  // The log could not be written (a full disk, its folder gone): told once; the game plays on
  // without it.
  std::function<void()> logFailed;
};

class LiveHost final : public core::Host {
 public:
  LiveHost(LiveView& view, LiveOptions options);
  ~LiveHost() override;
  LiveHost(const LiveHost&) = delete;
  LiveHost& operator=(const LiveHost&) = delete;

  core::Runtime& runtime() { return runtime_; }
  // The game's clock: microseconds of play, a continued game's earlier play included.
  core::Micros clock() const { return options_.clock() + offset_; }

  // A new game on `firstForm`.
  void start(const std::string& firstForm);
  // Brings back the game that `log` played, on a clock that only the log moves, then goes live
  // where it ends (inside the message boxes open there, if any): the view is shown the game as it
  // is, and the player plays on, the clock going on from the log's last instant. Throws
  // ScriptError for a line that does not apply: check the log first.
  void resume(LineSource& log, const std::string& firstForm);
  // Plays `script` on `firstForm` for someone to watch: shown as it goes, paced by `pacer`, on
  // the script's own clock, so it plays exactly as its replay. Where it ends the game is live.
  void demo(LineSource& script, const std::string& firstForm, const Pacer& pacer);
  // Waits for input until the program ends or no more input will come (views without a loop of
  // their own).
  void run();
  // While a log is being brought back, the view shows nothing: the host shows it the result.
  bool restoring() const { return mode_ == Mode::Restoring; }
  // The program has ended for good (not put away by closing its window).
  bool finished() const { return runtime_.ended() && !pausedByClose_; }
  // The open message boxes, innermost last.
  const std::vector<LiveBox*>& boxes() const { return boxes_; }

  // Runs the timers that are due by the clock.
  void wake();
  // The recordings wait up to now, so that a replay of them ends where the game is.
  void recordUntilNow();

  // The player's input, in client twips of the form. A button the forms do not know is nothing.
  void pressed(core::Form& form, int x, int y, std::optional<core::MouseButton> button);
  void released(core::Form& form, int x, int y, std::optional<core::MouseButton> button);
  void moved(core::Form& form, int x, int y);
  void keyed(core::Control& button, bool enter);
  // False when the text box must show again what the runtime holds (the input was refused).
  bool typed(core::Control& textBox, const std::string& text);
  void closeRequested(core::Form& form);
  // The player answered `box`; only the innermost open box takes an answer, once.
  void answer(LiveBox& box, core::MsgBoxResult result);

  // core::Host
  core::Micros now() const override { return logical_; }
  void wakeAt(std::optional<core::Micros> when) override;
  core::MsgBoxResult runMessageBox(const std::string& text) override;
  void formShown(core::Form& form) override;
  void formRaised(core::Form& form) override;
  void formUnloaded(core::Form& form) override;
  void controlChanged(core::Form& form, const std::string& control) override;
  void programEnded() override;
  void workDone() override { view_.workDone(); }

 private:
  enum class Mode { Live, Restoring, Demo };
  struct Press {
    core::Form* form;
    core::Control* control;
    bool writtenNow;  // written to the script as a click when it was pressed
  };

  void replayScript(LineSource& script, const std::string& firstForm, Mode mode,
                    const Pacer* pacer);
  void goLive();
  void catchUp(core::Micros upTo);
  bool beginInput();
  template <typename F>
  void eachRecorder(F&& write);
  void record(const std::string& command);
  void recordTime();
  void input(const std::string& command, const std::optional<core::Ignored>& outcome);
  void write(const std::string& text);
  void trace(const core::TraceEvent& event);

  LiveView& view_;
  LiveOptions options_;
  core::Runtime runtime_;
  core::Micros logical_ = 0;
  // Added to the real clock, so that a continued game's clock goes on from where its log left off.
  core::Micros offset_ = 0;
  Mode mode_ = Mode::Live;
  Executor* executor_ = nullptr;
  std::vector<core::Form*> shownWhileRestoring_;
  std::optional<Recorder> record_;
  std::optional<Recorder> log_;
  bool logFailed_ = false;
  std::optional<Press> press_;
  std::vector<LiveBox*> boxes_;
  std::optional<core::Micros> wakeAt_;
  // A tick opened a box at this instant, which cuts a replayed wait short: ticks due at that
  // same instant have not run in a replay when its next line comes.
  std::optional<core::Micros> boxCutAt_;
  bool ticking_ = false;
  // Inside a close request at this box depth; the program ending there was put away.
  std::optional<std::size_t> closingAt_;
  bool pausedByClose_ = false;
};

}  // namespace replay
