#include "replay/log_check.h"

#include <string_view>

#include "replay/lines.h"

namespace replay {

namespace {

constexpr const char* kHeaderStart = "# dokasuka2 ";
constexpr const char* kHeaderEnd = " game log";

// The last whole line of `script` (which ends in a line break), without surrounding blanks.
std::string lastLine(const std::string& script) {
  std::size_t end = script.size();
  while (end > 0 && (script[end - 1] == '\n' || script[end - 1] == '\r' || script[end - 1] == ' ' ||
                     script[end - 1] == '\t')) {
    --end;
  }
  const std::size_t begin = script.rfind('\n', end == 0 ? 0 : end - 1);
  std::string line = script.substr(begin == std::string::npos ? 0 : begin + 1,
                                   end - (begin == std::string::npos ? 0 : begin + 1));
  while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.erase(0, 1);
  return line;
}

// Whether a log holds any of the player's input, or only comments.
bool hasInput(const std::string& script) {
  TextLines lines(script);
  for (std::string line; lines.next(line);) {
    const auto first = line.find_first_not_of(" \t");
    if (first != std::string::npos && line[first] != '#') return true;
  }
  return false;
}

// A put-away log without its last close and what follows it; `script` ends with a line break.
std::string beforeLastClose(const std::string& script) {
  std::size_t end = script.size();  // one past the line break of the line looked at
  while (end > 0) {
    const std::size_t lineEnd = end - 1;
    const std::size_t previous = lineEnd == 0 ? std::string::npos : script.rfind('\n', lineEnd - 1);
    const std::size_t start = previous == std::string::npos ? 0 : previous + 1;
    std::string_view line(script.data() + start, lineEnd - start);
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
    if (line.starts_with("close ")) return script.substr(0, start);
    end = start;
  }
  return script;
}

}  // namespace

const char* const kLogFinished = "# finished";
const char* const kLogPutAway = "# put away: the window was closed, the game goes on from before";

const std::string& gameVersion() {
  static const std::string version = DOKASUKA_VERSION;
  return version;
}

std::string logHeader(const std::string& version) {
  return std::string(kHeaderStart) + version + kHeaderEnd;
}

LogCheck checkLog(const std::string& text, const Replay::Installer& install) {
  LogCheck check;
  const std::size_t firstBreak = text.find('\n');
  std::string header = text.substr(0, firstBreak);
  if (!header.empty() && header.back() == '\r') header.pop_back();
  if (text.empty()) {
    check.problem = "it is empty";
    return check;
  }
  if (firstBreak == std::string::npos || !header.starts_with(kHeaderStart) ||
      !header.ends_with(kHeaderEnd) || !isUtf8(header)) {
    check.problem = "it is not a game log of dokasuka2";
    return check;
  }
  const std::size_t start = std::string(kHeaderStart).size();
  const std::string version =
      header.substr(start, header.size() - start - std::string(kHeaderEnd).size());
  if (version != gameVersion()) {
    check.problem = "it was written by version " + version + ", this is " + gameVersion();
    return check;
  }
  // A line being written when the process was killed is input the game never saw whole.
  const std::size_t lastBreak = text.rfind('\n');
  check.script = text.substr(0, lastBreak + 1);
  check.cutOff = check.script.size() != text.size();
  if (lastLine(check.script) == kLogPutAway) check.script = beforeLastClose(check.script);

  TextLines script(check.script);
  Replay dryRun(script, {}, "line", install);
  dryRun.setClockLimit(kLogClockLimit);
  const Outcome outcome = dryRun.run();
  if (outcome.status != 0) {
    check.problem = outcome.error;
    check.script.clear();
    return check;
  }
  check.played = hasInput(check.script);
  check.marked = lastLine(check.script) == kLogFinished;
  check.verdict = dryRun.runtime().ended() || check.marked ? LogCheck::Verdict::Finished
                                                           : LogCheck::Verdict::Continue;
  return check;
}

}  // namespace replay
