// What a game's input log is, and whether it can be continued: the part of the logs that every
// view shares, whatever keeps them (files on the desktop, the page's storage in a browser).
//
// A log is a replay script. It starts with a comment line naming the version that wrote it and
// ends, once the program has ended, with a comment line saying so; both keep it a valid script.
#pragma once

#include <limits>
#include <string>

#include "replay/replay.h"

namespace replay {

// The version the logs name in their first line.
const std::string& gameVersion();
// The first and last lines of a log.
std::string logHeader(const std::string& version);
extern const char* const kLogFinished;
// The last line of a log whose game was put away by closing its window: the close before it ended
// the program, and a continued game leaves it out.
extern const char* const kLogPutAway;

// What a log holds, read without touching the game.
struct LogCheck {
  enum class Verdict { Continue, Finished, Bad };
  Verdict verdict = Verdict::Bad;
  std::string problem;  // for Bad: what is wrong, in one line
  // Its whole lines: what a continued game replays (without the close that put it away).
  std::string script;
  bool cutOff = false;  // the last line was cut off, and is left out
  // It holds some of the player's input: a game killed at its title, before the player did
  // anything, is no game to go back to.
  bool played = false;
  // Its last whole line is the finished mark.
  bool marked = false;
};

// How far a log may move the clock. A log is the game's own record of real time, and a game left
// open for a week is still the player's game: no day's limit as for scripts of unknown origin.
constexpr core::Micros kLogClockLimit = std::numeric_limits<core::Micros>::max();

// Reads a log's text and carries it out on a throwaway game on the virtual clock, so that a log
// that does not apply is found before anything of it reaches the player's game.
LogCheck checkLog(const std::string& text, const Replay::Installer& install = {});

}  // namespace replay
