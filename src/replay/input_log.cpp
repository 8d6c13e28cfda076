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
// Before the log suffix: a log that could not be written to the end.
constexpr const char* kCutSuffix = ".cut.txt";

bool isLog(const fs::path& p) {
  const std::string name = p.filename().string();
  return name.starts_with(kLogPrefix) && name.ends_with(kLogSuffix);
}

bool isPutAside(const fs::path& p) {
  const std::string name = p.filename().string();
  return name.starts_with(kLogPrefix) && name.ends_with(kPutAsideSuffix);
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

void InputLog::markCut() {
  out_.close();
  const std::string name = path_.filename().string();
  if (name.ends_with(kCutSuffix)) return;
  const fs::path cut = path_.parent_path() /
                       (name.substr(0, name.size() - std::string(kLogSuffix).size()) + kCutSuffix);
  std::error_code ec;
  fs::rename(path_, cut, ec);
  if (!ec) path_ = cut;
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
    if (check.verdict == LogCheck::Verdict::Continue && !check.played) continue;
    if (check.verdict == LogCheck::Verdict::Finished) {
      if (!check.marked) {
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
    found.lock = std::move(lock);
    if (const std::string name = path.filename().string(); name.ends_with(kCutSuffix)) {
      // Written on under its own name again, the game goes on from where its log was cut.
      const fs::path whole =
          path.parent_path() /
          (name.substr(0, name.size() - std::string(kCutSuffix).size()) + kLogSuffix);
      std::error_code ec;
      fs::rename(path, whole, ec);
      if (!ec) found.path = whole;
      const auto lines = std::count(check.script.begin(), check.script.end(), '\n');
      found.note = "the log of the last game, " + name + ", could not be written after line " +
                   std::to_string(lines) + "; going on from there";
    } else if (check.cutOff) {
      found.note = "the last line of " + path.filename().string() +
                   " was cut off; going on from the line before it";
    }
    found.script = std::move(check.script);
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
