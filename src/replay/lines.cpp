/*
 * Cuts a text's bytes into lines, reads a text held in memory one byte at a time, and makes a sink
 * that gathers lines into one string.
 */
#include "replay/lines.h"

namespace replay {

bool LineReader::next(std::string& line) {
  line.clear();
  bool started = false;
  char c;
  while (get(c)) {
    // afterCr_ lasts across calls, so the LF of a CRLF is skipped at the start of the next call.
    if (afterCr_) {
      afterCr_ = false;
      if (c == '\n') continue;  // the second half of a CRLF
    }
    started = true;
    if (c == '\n' || c == '\r') {
      afterCr_ = c == '\r';
      break;
    }
    line += c;
  }
  // A bare line end sets started, so an empty line still returns true. Only running out of bytes
  // before any byte of a line returns false.
  if (!started) return false;
  if (first_ && line.starts_with("\xEF\xBB\xBF")) line.erase(0, 3);
  first_ = false;
  return true;
}

bool TextLines::get(char& c) {
  if (at_ == text_.size()) return false;
  c = text_[at_++];
  return true;
}

LineSink appendTo(std::string& text) {
  return [&text](std::string_view line) {
    text += line;
    text += '\n';
    return true;
  };
}

}  // namespace replay
