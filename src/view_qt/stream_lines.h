// The desktop's files and standard streams as the replay's line sources and sinks: the program
// reads scripts from files and pipes and writes recordings, logs and transcripts to them.
#pragma once

#include <istream>
#include <ostream>
#include <string_view>

#include "replay/lines.h"

namespace view {

// A script read from a stream as it arrives (a pipe: each line is carried out as soon as its end
// has come). The stream must outlive the reader.
class StreamLines final : public replay::LineReader {
 public:
  explicit StreamLines(std::istream& in) : in_(in) {}
  bool failed() const override { return in_.bad(); }

 private:
  bool get(char& c) override { return static_cast<bool>(in_.get(c)); }

  std::istream& in_;
};

// Each line to `out` with a LF after it, flushed at once when `flushEachLine` (so that a game's
// log is on disk whatever ends the process, or a program reading the lines gets each as it comes).
// False once the stream has failed. The stream must outlive the sink.
inline replay::LineSink streamSink(std::ostream& out, bool flushEachLine) {
  return [&out, flushEachLine](std::string_view line) {
    out << line << '\n';
    if (flushEachLine) out.flush();
    return out.good();
  };
}

}  // namespace view
