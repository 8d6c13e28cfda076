// The game played live without any window system: the shipped live host with a view whose real
// clock the test moves. Inputs come from a queue, each some real time after the one before; the
// view wakes the host when its next timer falls due (a little late, as real timers are), except
// across a stall, when the machine stood still and nothing ran. A message box takes the next
// inputs from inside its own loop, as the page's boxes do.
#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "core/runtime.h"
#include "replay/live_host.h"

namespace testing_support {

class QueueView final : public replay::LiveView {
 public:
  using Install = std::function<void(core::Runtime&)>;
  struct Input {
    double afterMs;  // real time since the input before
    std::function<void(QueueView&)> act;
    // The last `stallMs` of that time the machine stood still: no timer woke the game.
    double stallMs = 0;
  };

  // `jitterSeed`: wake-ups come 0 to 3 ms late, by a generator of this seed.
  explicit QueueView(const Install& install = {}, unsigned jitterSeed = 1);

  replay::LiveHost& host() { return host_; }
  core::Runtime& runtime() { return host_.runtime(); }
  // The transcript, the log and the game's state as they were when the inputs ran out (the tab
  // closed there), or as they are.
  std::string transcript() const { return broken_ ? transcriptAtBreak_ : transcript_; }
  std::string log() const { return broken_ ? logAtBreak_ : log_; }
  std::string state();
  const std::vector<std::string>& shown() const { return shown_; }
  const std::vector<std::string>& boxesShown() const { return boxesShown_; }
  // What a continued game showed when it went live.
  const std::vector<std::string>& shownWhenLive() const { return shownWhenLive_; }
  const std::vector<std::string>& boxesWhenLive() const { return boxesWhenLive_; }
  int wentLiveCount() const { return wentLive_; }
  int logFailures() const { return logFailures_; }
  // From now on the log cannot be written (a full disk).
  void breakLog() { logBroken_ = true; }

  void start(const std::string& form, const std::vector<Input>& inputs);
  void resume(const std::string& form, const std::string& log, const std::vector<Input>& inputs);

  // The player's input.
  static Input click(double afterMs, const std::string& form, const std::string& control);
  static Input clickAt(double afterMs, const std::string& form, int x, int y);
  static Input down(double afterMs, const std::string& form, const std::string& control,
                    core::MouseButton button);
  static Input move(double afterMs, const std::string& form, int x, int y);
  static Input type(double afterMs, const std::string& form, const std::string& control,
                    const std::string& text);
  static Input key(double afterMs, const std::string& form, const std::string& control, bool enter);
  static Input close(double afterMs, const std::string& form);
  static Input answer(double afterMs, core::MsgBoxResult result);

  // replay::LiveView
  void formShown(core::Form& form) override { shown_.push_back(form.name()); }
  void formRaised(core::Form& form) override { shown_.push_back(form.name()); }
  void boxOpened(replay::LiveBox& box) override { boxesShown_.push_back(box.text); }
  void wakeAt(std::optional<core::Micros> when) override { wakeAt_ = when; }
  bool waitForInput() override;
  void wentLive() override;

 private:
  struct Queued {
    core::Micros at;     // on the real clock
    core::Micros stall;  // how long before `at` the machine stood still
    int id;
    std::function<void(QueueView&)> act;
  };

  replay::LiveOptions options(const Install& install);
  void queue(const std::vector<Input>& inputs);
  void playOn();
  void next();

  std::string transcript_;
  std::string log_;
  bool logBroken_ = false;
  core::Micros realClock_ = 0;
  std::optional<core::Micros> wakeAt_;
  std::mt19937 jitter_;
  std::deque<Queued> inputs_;
  int nextId_ = 0;
  bool broken_ = false;
  std::string logAtBreak_;
  std::string transcriptAtBreak_;
  std::string stateAtBreak_;
  std::vector<std::string> shown_;
  std::vector<std::string> boxesShown_;
  std::vector<std::string> shownWhenLive_;
  std::vector<std::string> boxesWhenLive_;
  int wentLive_ = 0;
  int logFailures_ = 0;
  replay::LiveHost host_;
};

// The inputs a player makes who plays `script` (click, down, move, path, type, key, close, ok;
// dumps, shots and sets are nobody's input), each 5 ms after the instant the script's own replay
// carries it out (a wait that a box cuts short counts only up to the box).
std::vector<QueueView::Input> liveInputsOf(const std::string& script);

// The game's state and what is on screen, for comparing two games.
std::string gameState(core::Runtime& runtime);

}  // namespace testing_support
