#include "replay/recorder.h"

#include <charconv>
#include <utility>

#include "replay/script.h"

namespace replay {

Recorder::Recorder(LineSink out, const std::string& header, core::Micros start)
    : out_(std::move(out)), last_(start) {
  if (!header.empty()) line(header);
}

void Recorder::at(core::Micros when) {
  if (when <= last_) return;
  // Kept at once: a box that a tick opened is on screen, and a log cut off now still brings it
  // back.
  line("wait " + millis(when - last_));
  last_ = when;
}

void Recorder::line(const std::string& command) {
  if (!out_(command)) good_ = false;
}

std::string Recorder::text(const std::string& text) {
  std::string flat;
  flat.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    flat += text[i] == '\n' || text[i] == '\r' ? ' ' : text[i];
  }
  return replay::quote(flat);
}

std::string Recorder::millis(core::Micros micros) {
  char digits[32];
  char* end = std::to_chars(digits, digits + sizeof digits, micros / 1000).ptr;
  if (auto fraction = micros % 1000; fraction != 0) {
    *end++ = '.';
    for (int digit = 100; fraction != 0; digit /= 10) {
      *end++ = static_cast<char>('0' + fraction / digit);
      fraction %= digit;
    }
  }
  return std::string(digits, end);
}

}  // namespace replay
