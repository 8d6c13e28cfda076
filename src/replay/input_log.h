// The input log: every game played live is kept as a replay script, written line by line as the
// player plays, so that a game lost to a closed window, a crash or a killed process can be
// brought back exactly by replaying it, and played on.
//
// A log starts with a comment line naming the version that wrote it and ends, once the program
// has ended, with a comment line saying so; both keep it a valid script. A running game holds a
// lock on its log, so a second copy of the game never continues or prunes it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "replay/log_check.h"
#include "replay/replay.h"

namespace replay {

// $XDG_DATA_HOME/dokasuka2, else ~/.local/share/dokasuka2 (empty when neither can be told).
std::filesystem::path logDirectory();

// An exclusive lock on a file, held until the object goes; the system lets go of it when the
// process dies, however it dies.
class FileLock {
 public:
  // Nothing when the file cannot be opened or another process holds it.
  static std::optional<FileLock> take(const std::filesystem::path& path);
  FileLock(FileLock&& other) noexcept;
  FileLock& operator=(FileLock&& other) noexcept;
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;
  ~FileLock();

 private:
  explicit FileLock(int fd) : fd_(fd) {}
  int fd_ = -1;
};

// The log being written.
class InputLog {
 public:
  // Begins a new log in `directory` (created when missing). Nothing, with the reason in
  // `error`, when it cannot be written.
  static std::unique_ptr<InputLog> begin(const std::filesystem::path& directory,
                                         std::string& error);
  // Goes on writing the log `path` after its first `keep` bytes, under a lock already taken.
  static std::unique_ptr<InputLog> resume(const std::filesystem::path& path, std::uintmax_t keep,
                                          FileLock lock, std::string& error);

  std::ostream& stream() { return out_; }
  const std::filesystem::path& path() const { return path_; }
  // The program has ended: the log is no game to continue.
  void finish();
  // The log could not be written to the end: it is renamed so that the next continue says where
  // it was cut. Nothing more is written to it.
  void markCut();

 private:
  InputLog(std::filesystem::path path, FileLock lock);

  std::filesystem::path path_;
  FileLock lock_;
  std::ofstream out_;
};

// A game to continue, or why there is none.
struct Continuation {
  std::filesystem::path path;  // empty: start a new game
  std::string script;          // the whole lines of the log
  std::optional<FileLock> lock;
  std::string note;  // one line for the player, when there is something to say
};

// Finds the newest unfinished log in `directory` that no running game holds, and checks it. A
// bad log is put aside under another name, so it is kept but never tried again; a log whose game
// had ended is marked finished.
Continuation findContinuation(const std::filesystem::path& directory,
                              const Replay::Installer& install = {});

// Keeps the newest `keep` logs and put-aside logs of each kind, deleting older ones that no
// running game holds.
void pruneLogs(const std::filesystem::path& directory, std::size_t keep);

}  // namespace replay
