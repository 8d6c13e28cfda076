// Writes what the player does as a replay script: one command a line, with a wait for the time
// that passed before it, so that replaying the script does what the player did.
#pragma once

#include <string>

#include "core/runtime.h"
#include "replay/lines.h"

namespace replay {

class Recorder {
 public:
  // Starts a script with a comment line naming what wrote it. A script that goes on from an
  // earlier one (`header` empty) writes none, and counts its waits from `start`. Each line goes
  // to `out` as soon as it is written: whatever ends the run, what was played so far is kept.
  explicit Recorder(LineSink out, const std::string& header = "# dokasuka2 --record",
                    core::Micros start = 0);

  // Time has moved on to `when`: a wait up to there. A replayed wait stops where a message box
  // opens, so the time up to each box is a wait of its own.
  void at(core::Micros when);
  void line(const std::string& command);
  // Time has moved on to `when` by a line of its own (a lapse): no wait for it.
  void skipTo(core::Micros when) { last_ = when > last_ ? when : last_; }
  // Every line so far was kept.
  bool good() const { return good_; }

  // A text as the script writes it. The script has no way to write a line break inside a
  // text, so line breaks become blanks.
  static std::string text(const std::string& text);
  // "250", "15.625": milliseconds with up to three decimals, as `wait` reads them.
  static std::string millis(core::Micros micros);

 private:
  LineSink out_;
  core::Micros last_ = 0;
  bool good_ = true;
};

}  // namespace replay
