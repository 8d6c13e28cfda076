#include "replay/input_log.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <sstream>
#include <system_error>
#include <utility>
#include <vector>

namespace replay {

namespace fs = std::filesystem;

namespace {

constexpr const char* kLogPrefix = "game-";
constexpr const char* kLogSuffix = ".txt";
constexpr const char* kPutAsideSuffix = ".txt.bad";
constexpr const char* kHeaderStart = "# dokasuka2 ";
constexpr const char* kHeaderEnd = " game log";

bool endsWith(const std::string& s, const std::string& end) {
  return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

bool startsWith(const std::string& s, const std::string& start) { return s.rfind(start, 0) == 0; }

bool isLog(const fs::path& p) {
  const std::string name = p.filename().string();
  return startsWith(name, kLogPrefix) && endsWith(name, kLogSuffix);
}

bool isPutAside(const fs::path& p) {
  const std::string name = p.filename().string();
  return startsWith(name, kLogPrefix) && endsWith(name, kPutAsideSuffix);
}

// Files of the directory that `keep` picks, newest first.
template <typename Pick>
std::vector<fs::path> newestFirst(const fs::path& directory, Pick pick) {
  std::vector<std::pair<fs::file_time_type, fs::path>> found;
  std::error_code ec;
  for (fs::directory_iterator it(directory, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code fileError;
    if (!it->is_regular_file(fileError) || !pick(it->path())) continue;
    const auto when = fs::last_write_time(it->path(), fileError);
    if (!fileError) found.emplace_back(when, it->path());
  }
  // Names carry the start time, so they order logs written within the same clock tick.
  std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
    return a.first != b.first ? a.first > b.first : a.second.filename() > b.second.filename();
  });
  std::vector<fs::path> paths;
  for (auto& f : found) paths.push_back(std::move(f.second));
  return paths;
}

std::optional<std::string> readAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return text.str();
}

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
  std::istringstream lines(script);
  for (std::string line; std::getline(lines, line);) {
    const auto first = line.find_first_not_of(" \t\r");
    if (first != std::string::npos && line[first] != '#') return true;
  }
  return false;
}

// A name no log of this directory has yet: the start time, then the process.
fs::path newLogName(const fs::path& directory) {
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &utc);
  const std::string base = std::string(kLogPrefix) + stamp + "-" + std::to_string(::getpid());
  fs::path path = directory / (base + kLogSuffix);
  for (int n = 2; fs::exists(path); ++n) {
    path = directory / (base + "-" + std::to_string(n) + kLogSuffix);
  }
  return path;
}

}  // namespace

const char* const kLogFinished = "# finished";

const std::string& gameVersion() {
  static const std::string version = DOKASUKA_VERSION;
  return version;
}

std::string logHeader(const std::string& version) {
  return std::string(kHeaderStart) + version + kHeaderEnd;
}

fs::path logDirectory() {
  if (const char* data = std::getenv("XDG_DATA_HOME"); data != nullptr && *data == '/') {
    return fs::path(data) / "dokasuka2";
  }
  if (const char* home = std::getenv("HOME"); home != nullptr && *home != 0) {
    return fs::path(home) / ".local" / "share" / "dokasuka2";
  }
  return {};
}

// ---------------------------------------------------------------------------------------------

std::optional<FileLock> FileLock::take(const fs::path& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    ::close(fd);
    return std::nullopt;
  }
  return FileLock(fd);
}

FileLock::FileLock(FileLock&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

FileLock& FileLock::operator=(FileLock&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

FileLock::~FileLock() {
  if (fd_ >= 0) ::close(fd_);
}

// ---------------------------------------------------------------------------------------------

LogCheck checkLog(const std::string& text, const Replay::Installer& install) {
  LogCheck check;
  const std::size_t firstBreak = text.find('\n');
  std::string header = text.substr(0, firstBreak);
  if (!header.empty() && header.back() == '\r') header.pop_back();
  if (text.empty()) {
    check.problem = "it is empty";
    return check;
  }
  if (firstBreak == std::string::npos || !startsWith(header, kHeaderStart) ||
      !endsWith(header, kHeaderEnd) || !isUtf8(header)) {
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

  std::istringstream script(check.script);
  std::ostringstream nowhere;
  Replay dryRun(script, nowhere, "line", install);
  dryRun.setClockLimit(kLogClockLimit);
  const Outcome outcome = dryRun.run();
  if (outcome.status != 0) {
    check.problem = outcome.error;
    check.script.clear();
    return check;
  }
  check.verdict = dryRun.runtime().ended() || lastLine(check.script) == kLogFinished
                      ? LogCheck::Verdict::Finished
                      : LogCheck::Verdict::Continue;
  return check;
}

// ---------------------------------------------------------------------------------------------

InputLog::InputLog(fs::path path, FileLock lock) : path_(std::move(path)), lock_(std::move(lock)) {}

std::unique_ptr<InputLog> InputLog::begin(const fs::path& directory, std::string& error) {
  std::error_code ec;
  if (directory.empty()) {
    error = "no folder for game logs (neither XDG_DATA_HOME nor HOME is set)";
    return nullptr;
  }
  fs::create_directories(directory, ec);
  if (ec) {
    error = "cannot create " + directory.string() + ": " + ec.message();
    return nullptr;
  }
  const fs::path path = newLogName(directory);
  {
    std::ofstream create(path, std::ios::binary | std::ios::trunc);
    if (!create) {
      error = "cannot write " + path.string();
      return nullptr;
    }
  }
  auto lock = FileLock::take(path);
  if (!lock) {
    error = "cannot lock " + path.string();
    return nullptr;
  }
  std::unique_ptr<InputLog> log(new InputLog(path, std::move(*lock)));
  log->out_.open(path, std::ios::binary | std::ios::app);
  log->out_ << logHeader(gameVersion()) << '\n';
  log->out_.flush();
  if (!log->out_) {
    error = "cannot write " + path.string();
    return nullptr;
  }
  return log;
}

std::unique_ptr<InputLog> InputLog::resume(const fs::path& path, std::uintmax_t keep, FileLock lock,
                                           std::string& error) {
  std::error_code ec;
  // What follows the last whole line is the start of a line the game never read: what the
  // player does next must not be glued onto it.
  if (fs::file_size(path, ec) != keep && !ec) fs::resize_file(path, keep, ec);
  if (ec) {
    error = "cannot write " + path.string() + ": " + ec.message();
    return nullptr;
  }
  std::unique_ptr<InputLog> log(new InputLog(path, std::move(lock)));
  log->out_.open(path, std::ios::binary | std::ios::app);
  if (!log->out_) {
    error = "cannot write " + path.string();
    return nullptr;
  }
  return log;
}

void InputLog::finish() {
  out_ << kLogFinished << '\n';
  out_.flush();
}

// ---------------------------------------------------------------------------------------------

Continuation findContinuation(const fs::path& directory, const Replay::Installer& install) {
  Continuation found;
  for (const fs::path& path : newestFirst(directory, isLog)) {
    auto lock = FileLock::take(path);
    if (!lock) continue;  // a game that is being played right now
    const auto text = readAll(path);
    LogCheck check;
    if (text) {
      check = checkLog(*text, install);
    } else {
      check.problem = "it cannot be read";
    }
    // A game killed before the player did anything is no game to go back to; an older one may be.
    if (check.verdict == LogCheck::Verdict::Continue && !hasInput(check.script)) continue;
    if (check.verdict == LogCheck::Verdict::Finished) {
      if (lastLine(check.script) != kLogFinished) {
        std::ofstream mark(path, std::ios::binary | std::ios::app);
        mark << kLogFinished << '\n';
      }
      continue;
    }
    if (check.verdict == LogCheck::Verdict::Bad) {
      const fs::path aside = path.parent_path() / (path.stem().string() + kPutAsideSuffix);
      std::error_code ec;
      fs::rename(path, aside, ec);
      found.note = "the last game cannot be continued: " + path.filename().string() + ": " +
                   check.problem + (ec ? "" : " (kept as " + aside.filename().string() + ")") +
                   "; starting a new game";
      return found;
    }
    found.path = path;
    found.script = std::move(check.script);
    found.lock = std::move(lock);
    if (check.cutOff) {
      found.note = "the last line of " + path.filename().string() +
                   " was cut off; going on from the line before it";
    }
    return found;
  }
  found.note = "there is no game to continue; starting a new game";
  return found;
}

void pruneLogs(const fs::path& directory, std::size_t keep) {
  for (auto pick : {isLog, isPutAside}) {
    const auto paths = newestFirst(directory, pick);
    for (std::size_t i = keep; i < paths.size(); ++i) {
      if (auto lock = FileLock::take(paths[i])) {
        std::error_code ec;
        fs::remove(paths[i], ec);
      }
    }
  }
}

}  // namespace replay
