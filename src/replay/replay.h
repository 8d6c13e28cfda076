// Runs a replay script on a virtual clock and writes the transcript of what the game did.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/runtime.h"
#include "replay/lines.h"
#include "replay/script.h"

namespace replay {

// Writes pictures of the open windows; the Qt view implements it.
class ShotWriter {
 public:
  virtual ~ShotWriter() = default;
  // `boxes` are the texts of the open message boxes, innermost last. Returns why a picture
  // could not be written, or nothing when every one was.
  virtual std::optional<std::string> shot(const std::string& name, core::Runtime& runtime,
                                          const std::vector<std::string>& boxes) = 0;
};

// How far a script may move the clock: a day of game time. Every screen's timers together cost
// a few seconds of the machine per hour of game time, so this also bounds how long one script
// can run.
constexpr core::Micros kClockLimit = core::Micros{24} * 60 * 60 * 1000 * 1000;

// The longest the live game runs behind its clock and still catches up tick by tick. A game that
// stood still longer (a stopped process, a machine asleep, a frozen browser tab) drops the ticks
// that fell due meanwhile, and its log says so with a `lapse` line.
constexpr core::Micros kLapseThreshold = 1'000'000;

// `duration` passes at once, as when the machine stood still: no timer ticks during it; at its
// end every timer that fell due meanwhile ticks once, in the order they fell due. The live game
// and the replay of its log both drop ticks through this.
void lapse(core::Runtime& runtime, core::Micros& clock, core::Micros duration);

// The pointer's steps along a path, one pixel (15 twips) each, on straight segments between
// `points`: the first point, then every step that lies in the client area of a form of
// `width` x `height` twips (a step outside it is no movement over the form). Stops early when
// `moveTo` returns false. Costs at most the pixels of the form per segment, however far
// outside the points lie.
void walkPath(const std::vector<std::pair<int, int>>& points, int width, int height,
              const std::function<bool(int, int)>& moveTo);

// How a script someone watches is paced (the page's demo): `until` waits until the real time
// has caught up with an instant of the script's clock, `afterInput` lets an input show.
struct Pacer {
  std::function<void(core::Micros)> until;
  std::function<void()> afterInput;
};

struct Outcome {
  int status = 0;     // 0: ran to its end or the program ended; 2: the script failed
  std::string error;  // "FILE:LINE: reason" when status is 2
};

// Carries out the lines of a script against a running game, on a clock that only the script
// moves. A host owns it and lends it its clock; the replay host below runs a whole script with it,
// and the live host of the windows uses it to bring a game back from its input log before the
// player goes on.
class Executor {
 public:
  // Where the lines of a transcript go that input writes by itself (ignored input, dumps, set).
  using Writer = std::function<void(const std::string&)>;

  Executor(LineSource& script, core::Runtime& runtime, core::Micros& clock, Writer write);

  void setShotWriter(ShotWriter* writer) { shots_ = writer; }
  void setPacer(const Pacer* pacer) { pacer_ = pacer; }
  // A `wait` that would move the clock past `limit` is an error of its line.
  void setClockLimit(core::Micros limit) { clockLimit_ = limit; }
  // Carries out the next command; false at the end of the script. Throws ScriptError.
  bool step();
  // The nested loop of a message box: the next lines of the script are what the player does
  // while it is open. Nothing when the script ran out with the box still open.
  std::optional<core::MsgBoxResult> runMessageBox(const std::string& text);

 private:
  struct Box {
    std::string text;
    bool closed = false;
    core::MsgBoxResult result = core::MsgBoxResult::Ok;
  };
  friend const std::vector<Verb>& verbs();

  // The commands (see verbs()).
  void click(const Command& cmd);
  void down(const Command& cmd);
  void move(const Command& cmd);
  void path(const Command& cmd);
  void type(const Command& cmd);
  void key(const Command& cmd);
  void close(const Command& cmd);
  void ok(const Command& cmd);
  void wait(const Command& cmd);
  void lapse(const Command& cmd);
  void dump(const Command& cmd);
  void shot(const Command& cmd);
  void set(const Command& cmd);

  void answer(const Command& cmd, core::MsgBoxResult result);
  core::Micros duration(const Command& cmd) const;
  void line(const std::string& text) { write_(text); }
  void ignored(const Command& cmd, const core::Ignored& why);
  core::Form& formNamed(const Command& cmd, const std::string& name);
  core::Control& controlNamed(const Command& cmd, const std::string& name);
  void pointAt(const Command& cmd, core::Control& control,
               const std::function<std::optional<core::Ignored>(core::Form&, int, int)>& act);

  LineSource& script_;
  int lineNumber_ = 0;  // lines read so far
  core::Runtime* runtime_;
  core::Micros& clock_;
  Writer write_;
  ShotWriter* shots_ = nullptr;
  const Pacer* pacer_ = nullptr;
  core::Micros clockLimit_ = kClockLimit;
  std::vector<Box*> boxes_;
};

class Replay : public core::Host {
 public:
  using Installer = std::function<void(core::Runtime&)>;

  // `install` creates the forms; by default every screen of the game. Each transcript line goes to
  // `transcript` as soon as it is written; an empty sink keeps none (a dry run).
  Replay(LineSource& script, LineSink transcript, std::string scriptName = "script",
         Installer install = {});
  ~Replay() override;

  void setShotWriter(ShotWriter* writer) { executor_.setShotWriter(writer); }
  // A `wait` that would move the clock past `limit` is an error of its line.
  void setClockLimit(core::Micros limit) { executor_.setClockLimit(limit); }
  core::Runtime& runtime() { return *runtime_; }

  // Starts the program on its first form and carries out the script. `prelude`, when given,
  // runs right after the start, before the first line (tests set up a scene with it).
  Outcome run(const std::string& firstForm = "Form1",
              const std::function<void(core::Runtime&)>& prelude = {});

  // core::Host
  core::Micros now() const override { return clock_; }
  void wakeAt(std::optional<core::Micros>) override {}
  core::MsgBoxResult runMessageBox(const std::string& text) override;

 private:
  void line(const std::string& text);
  void trace(const core::TraceEvent& event);

  LineSink out_;
  std::string scriptName_;
  std::unique_ptr<core::Runtime> runtime_;
  core::Micros clock_ = 0;
  Executor executor_;
};

// The transcript line of something the game did, without its time: the same in every host.
std::string traceText(const core::TraceEvent& event);

// Convenience for tests: replays `script` against every screen and returns the transcript,
// followed by the error line when the script failed.
std::string replayText(const std::string& script,
                       const std::function<void(core::Runtime&)>& prelude = {});

}  // namespace replay
