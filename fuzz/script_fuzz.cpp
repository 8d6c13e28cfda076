// Fuzzes the script reader: line ends, UTF-8, words and quoted texts, numbers, error messages.
// Any input must give commands or a clear error; a command must read back the same when it is
// written out again, and an error message must be one printable line.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "replay/lines.h"
#include "replay/script.h"

namespace {

void require(bool condition) {
  if (!condition) std::abort();
}

bool printable(const std::string& text) {
  for (char c : text) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7F) return false;
  }
  return true;
}

void readBack(const replay::Command& cmd) {
  std::string line = cmd.verb;
  for (std::size_t k = 0; k < cmd.words.size(); ++k) {
    line += ' ' + (cmd.quoted[k] ? replay::quote(cmd.words[k]) : cmd.words[k]);
  }
  const auto again = replay::parseLine(line, cmd.line);
  require(again && again->verb == cmd.verb && again->words == cmd.words &&
          again->quoted == cmd.quoted);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  replay::TextLines reader(std::string_view(reinterpret_cast<const char*>(data), size));
  std::string text;
  int number = 0;
  while (reader.next(text)) {
    ++number;
    require(text.find('\n') == std::string::npos && text.find('\r') == std::string::npos);
    const std::string word = text.substr(0, 200);
    const std::string shown = replay::shown(word);
    require(printable(shown) && shown.size() <= 2 + 40 * 4 + 3);
    if (!replay::isUtf8(text)) continue;
    try {
      if (auto cmd = replay::parseLine(text, number)) {
        require(cmd->words.size() == cmd->quoted.size());
        readBack(*cmd);
        for (const auto& w : cmd->words) {
          try {
            (void)replay::parseTwips(w, number);
          } catch (const replay::ScriptError& e) {
            require(printable(e.reason));
          }
          try {
            require(replay::parseMillis(w, number) >= 0);
          } catch (const replay::ScriptError& e) {
            require(printable(e.reason));
          }
        }
      }
    } catch (const replay::ScriptError& e) {
      require(e.line == number && !e.reason.empty() && printable(e.reason));
    }
  }
  return 0;
}
