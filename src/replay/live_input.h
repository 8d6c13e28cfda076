// The game played live, the same in every view: the player's input reaches the runtime at the
// instant it arrives, after the timer ticks that fell due before it, and is written down as
// script lines (a recording, the game's log), so that replaying them plays the same game. A game
// continued from its log is first brought back on the virtual clock, then goes on live.
//
// The views own the windows and the real clock; they hand their input and the runtime's
// notifications to this and show what it says.
#pragma once

#include <functional>
#include <istream>
#include <optional>
#include <string>
#include <vector>

#include "core/runtime.h"
#include "replay/recorder.h"
#include "replay/replay.h"

namespace replay {

class LiveInput {
 public:
  // A transcript line that the input or the replayed log writes by itself, without its time.
  using Writer = std::function<void(const std::string&)>;

  // `logical` is the instant the runtime sees (the host's Host::now()), which this moves.
  // `realClock` counts microseconds since the host began.
  LiveInput(core::Runtime& runtime, core::Micros& logical, std::function<core::Micros()> realClock,
            Writer write);

  // Every script line also goes to `recorder`.
  void addRecorder(Recorder& recorder) { recorders_.push_back(&recorder); }

  // The game's clock: microseconds of play, a continued game's earlier play included.
  core::Micros clock() const { return realClock_() + offset_; }
  // Runs the timers that are due by the clock.
  void wake() { catchUp(clock()); }
  // Brings the game up to the input arriving now. False when that input is gone: the program
  // ended, or a box that a tick opened and the player closed meanwhile took it.
  bool beginInput();

  // The player's input, in client twips of the form. A button the forms do not know is nothing.
  void pressed(core::Form& form, int x, int y, std::optional<core::MouseButton> button);
  void released(core::Form& form, int x, int y, std::optional<core::MouseButton> button);
  void moved(core::Form& form, int x, int y);
  void keyed(core::Control& button, bool enter);
  // False when the text box must show again what the runtime holds (the input was refused).
  bool typed(core::Control& textBox, const std::string& text);
  void closeRequested(core::Form& form);
  // The open message box was answered (after beginInput, which the host's box checks around).
  void answered(core::MsgBoxResult result);

  // What the runtime tells the host, handed on.
  void messageBoxOpening() { press_.reset(); }  // the press's release goes to the box
  void messageBoxTraced();
  void formUnloaded(core::Form& form);
  void programEnded();

  // Continuing: starts the program on `firstForm` and carries out the lines of `log` on the
  // virtual clock, then calls `live`, once, where the log ends (inside the message boxes that
  // are open there, if any): from there on the player plays, and the clock goes on from the
  // log's last instant. Throws ScriptError for a line that does not apply: check the log first.
  void resume(std::istream& log, const std::string& firstForm, std::function<void()> live);
  // While the log is being carried out, the host shows nothing: it remembers what it would.
  bool replaying() const { return executor_ != nullptr; }
  // A form shown or raised while replaying becomes the front one; false when live.
  bool deferShown(core::Form& form);
  // The forms shown while replaying that are still visible, the front-most last.
  std::vector<core::Form*> takeShown();
  // A message box opened while replaying: the log's answer to it, or nothing when the log ends
  // with it open (the game has gone live: the player answers it).
  std::optional<core::MsgBoxResult> replayMessageBox(const std::string& text);

 private:
  struct Press {
    core::Form* form;
    core::Control* control;
    bool writtenNow;  // written to the script as a click when it was pressed
  };

  void catchUp(core::Micros upTo);
  void goLive();
  void record(const std::string& command);
  void recordTime();
  void input(const std::string& command, const std::optional<core::Ignored>& outcome);

  core::Runtime& runtime_;
  core::Micros& logical_;
  std::function<core::Micros()> realClock_;
  Writer write_;
  std::vector<Recorder*> recorders_;
  std::optional<Press> press_;
  // Added to the real clock, so that a continued game's clock goes on from where its log left off.
  core::Micros offset_ = 0;
  Executor* executor_ = nullptr;
  std::function<void()> live_;
  std::vector<core::Form*> shownWhileReplaying_;
};

}  // namespace replay
