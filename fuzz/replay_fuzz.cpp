// Fuzzes a whole replay: the script reader, the runtime and every screen of the game in one
// process. Whatever the script, the run ends with its end, the program's end or one error line,
// and the transcript keeps its shape: a time on every line, never going back, nothing after
// the end.
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <string_view>

#include "replay/replay.h"

namespace {

void require(bool condition) {
  if (!condition) std::abort();
}

void checkTranscript(const std::string& transcript) {
  std::istringstream in(transcript);
  long long last = 0;
  bool ended = false;
  for (std::string line; std::getline(in, line);) {
    require(!ended);
    long long time = 0;
    const auto [end, error] = std::from_chars(line.data(), line.data() + line.size(), time);
    const std::size_t i = static_cast<std::size_t>(end - line.data());
    require(!line.starts_with('-') && error == std::errc{} && i < line.size() && line[i] == ' ' &&
            time >= last);
    last = time;
    ended = line.compare(i + 1, std::string::npos, "end") == 0;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  replay::TextLines script(std::string_view(reinterpret_cast<const char*>(data), size));
  std::string transcript;
  replay::Replay replay(script, replay::appendTo(transcript), "fuzz");
  // A minute of game time keeps each run short; the day a real script may take costs the
  // same per minute.
  replay.setClockLimit(core::Micros{60} * 1000 * 1000);
  const replay::Outcome outcome = replay.run();
  require(outcome.status == 0 || outcome.status == 2);
  require((outcome.status == 2) == !outcome.error.empty());
  checkTranscript(transcript);
  return 0;
}
