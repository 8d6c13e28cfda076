// Random play: seeded games of random but well-formed input over the real forms and controls,
// most of them starting some way into a recorded run so that they reach the late screens.
// After every command the transcript so far must keep the rules every run keeps.
//
// The suite plays 40 seeds. For many more:
//   DOKASUKA_RANDOM_GAMES=5000 dokasuka_tests --gtest_filter='RandomPlay.*'
// with DOKASUKA_RANDOM_FIRST_SEED (1) and DOKASUKA_RANDOM_COMMANDS (300 a game) to vary them.
// A failing game leaves its script in random-play-SEED.txt, to replay with --replay.
#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/runtime.h"
#include "core/state.h"
#include "replay/lines.h"
#include "replay/replay.h"
#include "replay/script.h"
#include "test_support.h"

namespace {

using core::Kind;

// The script lines of recorded runs, to start games from.
std::vector<std::vector<std::string>> recordedRuns() {
  // Each of the three scripts is split into lines. A line is kept only if replay::parseLine
  // accepts it, and "shot" commands are dropped, so a prefix taken from these runs holds no shot
  // lines.
  std::vector<std::vector<std::string>> runs;
  for (const char* path : {"scripts/walkthrough.txt", "tests/scripts/early_game.txt",
                           "tests/scripts/bomb_tried.txt"}) {
    std::istringstream in(testing_support::readSourceFile(path));
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
      if (auto cmd = replay::parseLine(line, 0); cmd && cmd->verb != "shot") lines.push_back(line);
    }
    runs.push_back(std::move(lines));
  }
  return runs;
}

// What the transcript must show at every moment of every run.
class Rules {
 public:
  // Checks the lines written since the last call; returns the first rule broken, or "".
  std::string check(const std::string& transcript) {
    // Only complete lines, those ending in '\n', are checked. A trailing partial line stays
    // unchecked, and checked_ still points at it, so the next call picks it up once its newline
    // has been written.
    while (checked_ < transcript.size()) {
      const auto end = transcript.find('\n', checked_);
      if (end == std::string::npos) break;
      const std::string line = transcript.substr(checked_, end - checked_);
      // checked_ moves past the line before the line is judged, so after a broken rule the next
      // call resumes at the following line rather than reporting the same one again.
      checked_ = end + 1;
      if (auto broken = checkLine(line); !broken.empty()) return broken + ": " + line;
    }
    return {};
  }

  int boxes() const { return boxes_; }
  const std::set<std::string>& formsSeen() const { return seen_; }

 private:
  // Each line must read "TIME WORD NAME ...". Load, show and unload keep the list of loaded forms,
  // a dump's forms line must match that list, and message boxes opened and closed are counted.
  std::string checkLine(const std::string& line) {
    if (ended_) return "a line after the end";
    const auto blank = line.find(' ');
    // A blank at position 0 means the line starts with a space, and npos means the line has no
    // space, so either way there is no time field.
    if (blank == 0 || blank == std::string::npos) return "no time";
    long long time = 0;
    const auto [end, error] = std::from_chars(line.data(), line.data() + blank, time);
    // std::from_chars accepts a leading '-' for a signed type, so a minus sign is refused
    // explicitly. Text after the digits, as in "12a show", leaves end short of the blank and is
    // refused too.
    if (line.front() == '-' || error != std::errc{} || end != line.data() + blank) {
      return "a time that is not a number";
    }
    // Equal times are allowed, since several lines may be written within the same millisecond;
    // only a decrease breaks the rule.
    if (time < time_) return "time went back";
    time_ = time;
    std::istringstream words(line.substr(blank + 1));
    std::string what, name;
    words >> what >> name;
    if (what == "end") {
      ended_ = true;
    } else if (what == "load") {
      // loaded_ is a vector rather than a map because the forms line lists forms in load order,
      // and that order must be rebuilt exactly.
      for (const auto& f : loaded_) {
        if (f.first == name) return "a form loaded twice";
      }
      loaded_.emplace_back(name, false);
      // seen_ keeps every form ever loaded, even ones unloaded later, and feeds the summary count
      // of forms reached.
      seen_.insert(name);
    } else if (what == "show" || what == "unload") {
      auto it = loaded_.begin();
      while (it != loaded_.end() && it->first != name) ++it;
      if (it == loaded_.end()) return "a form that is not loaded";
      if (what == "show") {
        it->second = true;
      } else {
        loaded_.erase(it);
      }
    } else if (what == "forms") {
      // The expected line is the line's own time and blank, then "forms", then each loaded form in
      // load order, with '*' on shown ones: for example "12 forms Form1* F5". The comparison is on
      // the whole text, so any extra space breaks the rule.
      std::string expected = line.substr(0, blank + 1) + "forms";
      for (const auto& [form, visible] : loaded_) expected += " " + form + (visible ? "*" : "");
      if (line != expected) return "the forms of a dump disagree with load, show and unload";
    } else if (what == "state" && name != "unloaded") {
      // Everything after the first "state" is split on whitespace. Each word must be a quoted
      // decimal integer with at most one leading minus: "\"-12\"" passes, while "\"-\"" and "\"\""
      // fail the length check.
      std::istringstream rest(line.substr(line.find("state") + 5));
      int slots = 0;
      for (std::string slot; rest >> slot; ++slots) {
        if (slot.size() < 2 || slot.front() != '"' || slot.back() != '"')
          return "a slot not quoted";
        const std::string value = slot.substr(1, slot.size() - 2);
        const std::size_t start = !value.empty() && value[0] == '-' ? 1 : 0;
        if (value.size() == start) return "a slot that is not a decimal integer";
        for (std::size_t i = start; i < value.size(); ++i) {
          if (value[i] < '0' || value[i] > '9') return "a slot that is not a decimal integer";
        }
      }
      if (slots != core::kSlotCount) return "not sixteen slots";
    } else if (what == "msgbox") {
      // boxes_ counts message boxes still open. An "ok" line or a "close msgbox" line closes one,
      // and a close with none open breaks the rule.
      ++boxes_;
    } else if (what == "ok" || (what == "close" && name == "msgbox")) {
      if (boxes_ == 0) return "a message box closed that was not open";
      --boxes_;
    }
    return {};
  }

  std::size_t checked_ = 0;
  long long time_ = 0;
  bool ended_ = false;
  int boxes_ = 0;
  // Each entry holds a form's name and whether it has been shown; entries stay in load order.
  std::vector<std::pair<std::string, bool>> loaded_;
  std::set<std::string> seen_;
};

// The player: each script line is made up when the replay asks for it, from what is on screen
// (the transcript so far).
class Player : public replay::LineSource {
 public:
  // prefix and transcript are held by reference, so both must outlive the Player. transcript must
  // be the same string the replay appends to. commands limits only the lines invented after the
  // prefix.
  Player(std::uint64_t seed, int commands, const std::vector<std::string>& prefix,
         const std::string& transcript)
      : rng_(seed), budget_(commands), prefix_(prefix), transcript_(transcript) {}

  // This must be called before the replay first asks for a line, because next() dereferences
  // runtime_.
  void attach(core::Runtime& runtime) { runtime_ = &runtime; }
  // The rules over what the last command wrote; the first rule broken, or "".
  const std::string& finish() {
    // next() judges the transcript only before handing on a line, so whatever the final command
    // wrote is checked here.
    if (broken_.empty()) broken_ = rules_.check(transcript_);
    return broken_;
  }
  const std::vector<std::string>& script() const { return script_; }
  int played() const { return played_; }
  // If the game stopped inside the prefix, played_ is smaller than the prefix size and the count
  // is floored at zero.
  int invented() const { return std::max(0, played_ - static_cast<int>(prefix_.size())); }
  const Rules& rules() const { return rules_; }

  // Before each new line, the transcript written so far is checked and the open boxes it implies
  // are compared with the runtime's modal depth. Returning false ends the script.
  bool next(std::string& line) override {
    if (!broken_.empty()) return false;
    broken_ = rules_.check(transcript_);
    if (broken_.empty() && rules_.boxes() != runtime_->modalDepth()) {
      broken_ = "the transcript's message boxes disagree with the runtime's";
    }
    // Input cannot reach the forms while a box is open, so every box past the first was
    // opened by a timer that ticked meanwhile, and that timer's handler still waits for it.
    if (broken_.empty() && runtime_->modalDepth() > 1 + runtime_->runningTimers()) {
      broken_ = "a second message box that no timer opened";
    }
    // A game runs for at most the prefix plus the budget: a 120-line prefix with a budget of 300
    // gives at most 420 lines.
    if (!broken_.empty() || played_ >= budget_ + static_cast<int>(prefix_.size())) return false;
    line = played_ < static_cast<int>(prefix_.size()) ? prefix_[played_] : invent();
    ++played_;
    // Every line handed on is recorded, so a failing game can write out its exact script.
    script_.push_back(line);
    return true;
  }

 private:
  // n == 0 yields 0 rather than dividing by zero. Callers guard empty pools themselves.
  std::size_t below(std::size_t n) { return n == 0 ? 0 : rng_() % n; }
  bool chance(int percent) { return static_cast<int>(below(100)) < percent; }
  std::string number(int lo, int hi) {
    // Both bounds are inclusive: number(0, 3) draws below(4) and gives one of 0 to 3.
    return std::to_string(lo + static_cast<int>(below(hi - lo + 1)));
  }

  core::Form* someForm() {
    const auto& order = runtime_->loadOrder();
    std::vector<core::Form*> visible;
    for (core::Form* f : order) {
      if (f->visible()) visible.push_back(f);
    }
    // Usually a visible form in load order is chosen. If none is visible, or on a 4% chance, any
    // entry of runtime_->forms() is taken instead, which may be a form not on screen.
    if (visible.empty() || chance(4)) return runtime_->forms()[below(runtime_->forms().size())];
    return visible[below(visible.size())];
  }

  // With onScreenOnly set, the pool keeps only controls shown on screen that are not shapes, lines
  // or timers. Without it, every control qualifies. Returns nullptr on an empty pool, and invent
  // then falls through to a wait.
  core::Control* someControl(core::Form& form, bool onScreenOnly) {
    std::vector<core::Control*> pool;
    for (const auto& c : form.controls()) {
      if (!onScreenOnly || (c->shownOnScreen() && c->kind() != Kind::Shape &&
                            c->kind() != Kind::Line && c->kind() != Kind::Timer)) {
        pool.push_back(c.get());
      }
    }
    if (pool.empty()) return nullptr;
    return pool[below(pool.size())];
  }

  std::string point(const core::Form& form) {
    // Now and then a point off the form, as a pointer that leaves the window.
    const int w = form.design().width, h = form.design().height;
    // For a 6000-wide form, x ranges from -3000 to 9000.
    if (chance(5)) return number(-3000, w + 3000) + " " + number(-3000, h + 3000);
    return number(0, w - 1) + " " + number(0, h - 1);
  }

  std::string text() {
    // Each entry is written in script syntax, escapes included. The set mixes numbers, an empty
    // text, non-ASCII text, an escaped quote, a backslash and padded spaces.
    static const char* const texts[] = {
        "0", "1", "3", "5", "10", "-1", "", "ごめんなさい", "say \\\"hi\\\"", "\\\\", "1e3", " 7 "};
    return std::string("\"") + texts[below(std::size(texts))] + "\"";
  }

  // With a box open, "ok" comes 55% of the time and "close msgbox" 20% of the rest. Otherwise a
  // 0–99 draw picks a command by band: 40 for control clicks, 8 for point clicks, and so on. Any
  // band that finds no control falls through to a wait.
  std::string invent() {
    if (runtime_->modal()) {
      if (chance(55)) return "ok";
      if (chance(20)) return "close msgbox";
    }
    core::Form& form = *someForm();
    const std::string& f = form.name();
    const int pick = static_cast<int>(below(100));
    if (pick < 40) {
      if (core::Control* c = someControl(form, !chance(10))) return "click " + f + "." + c->name();
    } else if (pick < 48) {
      return "click " + f + " " + point(form);
    } else if (pick < 52) {
      return "move " + f + " " + point(form);
    } else if (pick < 56) {
      std::string path = "path " + f;
      for (int k = 0, n = 2 + static_cast<int>(below(3)); k < n; ++k) path += " " + point(form);
      return path;
    } else if (pick < 60) {
      static const char* const buttons[] = {"", " left", " right", " middle"};
      if (core::Control* c = someControl(form, !chance(10))) {
        return "down " + f + "." + c->name() + buttons[below(4)];
      }
    } else if (pick < 64) {
      if (core::Control* c = someControl(form, false)) {
        return "key " + f + "." + c->name() + (chance(50) ? " enter" : " space");
      }
    } else if (pick < 69) {
      // The target box comes from this fixed list, whichever form was chosen above.
      static const char* const boxes[] = {"Form19.Text1", "Form28.Text1", "F5.Text1", "F5.Text4"};
      return std::string("type ") + boxes[below(4)] + " " + text();
    } else if (pick < 71) {
      return "close " + f;
    } else if (pick < 74) {
      return chance(50) ? "dump" : "dump " + f;
    } else if (pick < 75) {
      return "set F5.Text" + number(1, core::kSlotCount) + " \"" + number(0, 3) + "\"";
    } else if (pick < 76) {
      return "shot s" + number(0, 99);
    }
    // 3% of waits last 10 to 60 seconds. The rest last up to 3 seconds, a fifth of them with a
    // fraction, as in "wait 1200.57".
    if (chance(3)) return "wait " + number(10000, 60000);
    return "wait " + number(0, 3000) + (chance(20) ? "." + number(0, 999) : "");
  }

  // Seeded with the game seed, so the same seed draws the same numbers.
  std::mt19937_64 rng_;
  int budget_;
  const std::vector<std::string>& prefix_;
  const std::string& transcript_;
  core::Runtime* runtime_ = nullptr;
  Rules rules_;
  std::string broken_;
  std::vector<std::string> script_;
  int played_ = 0;
};

struct Totals {
  int games = 0;
  long long commands = 0;
  long long invented = 0;
  int ended = 0;
  std::set<std::string> forms;
};

// Plays one seeded game; a failure names the seed and leaves the script behind.
void playGame(std::uint64_t seed, int commands, Totals& totals) {
  // The recorded runs are read once per process and shared by every game.
  static const auto runs = recordedRuns();
  // This generator is separate from the player's and derived from the seed, so choosing the run
  // and the cut does not consume the player's draws.
  std::mt19937_64 pick(seed * 0x9E3779B97F4A7C15ull + 1);
  const auto& run = runs[pick() % runs.size()];
  // Most games start late in a recorded run, a few from the title.
  const std::size_t cut = pick() % 5 == 0 ? 0 : pick() % (run.size() + 1);
  const std::vector<std::string> prefix(run.begin(), run.begin() + static_cast<long>(cut));

  std::string transcript;
  Player player(seed, commands, prefix, transcript);
  // The file name given here is the one errors name, as in "random-play-7.txt:12: ...".
  replay::Replay replay(player, replay::appendTo(transcript),
                        "random-play-" + std::to_string(seed) + ".txt");
  // The runtime belongs to the replay, so it can only be attached once the replay exists, and must
  // be attached before run() starts asking for lines.
  player.attach(replay.runtime());
  const replay::Outcome outcome = replay.run();
  std::string broken = player.finish();
  // A nonzero status means the replay refused a line. It is reported only if no rule broke first.
  if (broken.empty() && outcome.status != 0)
    broken = "a made-up line was refused: " + outcome.error;

  // Totals are counted whether or not the game failed.
  ++totals.games;
  totals.commands += player.played();
  totals.invented += player.invented();
  totals.ended += replay.runtime().ended() ? 1 : 0;
  totals.forms.insert(player.rules().formsSeen().begin(), player.rules().formsSeen().end());
  if (broken.empty()) return;
  const std::string file = "random-play-" + std::to_string(seed) + ".txt";
  // The script goes to the current directory, one line per command handed on, prefix included.
  std::ofstream out(file);
  for (const auto& line : player.script()) out << line << '\n';
  ADD_FAILURE() << "seed " << seed << ", after " << player.played() << " commands: " << broken
                << "\n(the script is in " << file << ")";
}

long long setting(const char* name, long long fallback) {
  const char* value = std::getenv(name);
  // An unset or empty variable gives the fallback. std::atoll gives 0 for non-numeric text, so
  // such a games setting plays no games.
  return value != nullptr && *value != 0 ? std::atoll(value) : fallback;
}

TEST(RandomPlay, EveryRunKeepsTheRulesOfTheTranscript) {
  const long long games = setting("DOKASUKA_RANDOM_GAMES", 40);
  const long long first = setting("DOKASUKA_RANDOM_FIRST_SEED", 1);
  const int commands = static_cast<int>(setting("DOKASUKA_RANDOM_COMMANDS", 300));
  Totals totals;
  for (long long seed = first; seed < first + games; ++seed) {
    playGame(static_cast<std::uint64_t>(seed), commands, totals);
    // The loop stops at the first failing seed, so only one script file is left behind.
    if (::testing::Test::HasFailure()) break;
  }
  std::printf(
      "random play: %d games, %lld commands (%lld of them random), %d to the end, %zu forms "
      "reached\n",
      totals.games, totals.commands, totals.invented, totals.ended, totals.forms.size());
}

}  // namespace
