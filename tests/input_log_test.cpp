// Game logs: which log a continued game comes from, and what happens to logs that cannot be
// continued. Everything here runs headless; playing on from a log is tested with the windows.
#include "replay/input_log.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using replay::LogCheck;

std::string header() { return replay::logHeader(replay::gameVersion()) + "\n"; }

// Title -> the boss's orders, and the quit confirmation opened over the title.
const std::string kStartedGame = header() +
                                 "wait 1200\n"
                                 "click Form1.Command1\n"
                                 "wait 800\n"
                                 "click Form2.Command2\n"
                                 "wait 500\n"
                                 "click Form1.Image1\n";

class LogFolder : public testing::Test {
 protected:
  void SetUp() override {
    dir_ =
        fs::temp_directory_path() / ("dokasuka2-logs-" + std::to_string(::getpid()) + "-" +
                                     testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Writes a log whose last change is `age` seconds ago.
  fs::path write(const std::string& name, const std::string& text, int age = 0) {
    const fs::path path = dir_ / name;
    std::ofstream(path, std::ios::binary) << text;
    fs::last_write_time(path, fs::file_time_type::clock::now() - std::chrono::seconds(age));
    return path;
  }
  static std::string read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
  std::string names() const {
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(dir_)) {
      found.push_back(entry.path().filename().string());
    }
    std::sort(found.begin(), found.end());
    std::string all;
    for (const auto& n : found) all += n + " ";
    return all;
  }

  fs::path dir_;
};

TEST(LogCheck, TellsWhichLogsCanBeContinued) {
  struct Case {
    const char* name;
    std::string text;
    LogCheck::Verdict verdict;
    std::string problem;  // a part of it
    std::string script;   // what a continued game replays, when it is continued
  };
  const auto bad = LogCheck::Verdict::Bad;
  const auto go = LogCheck::Verdict::Continue;
  const auto finished = LogCheck::Verdict::Finished;
  const Case cases[] = {
      {"a started game", kStartedGame, go, "", kStartedGame},
      {"just started", header(), go, "", header()},
      {"left open for two days", kStartedGame + "wait 172800000\nclick Form3.Command1\n", go, "",
       kStartedGame + "wait 172800000\nclick Form3.Command1\n"},
      {"cut in its last line", kStartedGame + "wait 25\nclick Form3.Comm", go, "",
       kStartedGame + "wait 25\n"},
      {"cut in a line that would not apply whole", kStartedGame + "click Form3.Command99", go, "",
       kStartedGame},
      {"finished", kStartedGame + "# finished\n", finished, "", ""},
      {"whose program ended before it was marked",
       header() + "click Form1.Command1\nclick Form2.Command1\n", finished, "", ""},
      {"empty", "", bad, "empty", ""},
      {"from another version", replay::logHeader("0.9") + "\nclick Form1.Image1\n", bad,
       "written by version 0.9, this is " + replay::gameVersion(), ""},
      {"a script without the header", "click Form1.Image1\n", bad, "not a game log", ""},
      {"a picture", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), bad, "not a game log", ""},
      {"only a cut header", "# dokasuka2 1.", bad, "not a game log", ""},
      {"a control the game does not have", kStartedGame + "click Form3.Image42\n", bad,
       "line:8: Form3 has no control \"Image42\"", ""},
      {"an OK with no message box open", kStartedGame + "ok\nwait 10\n", bad,
       "line:8: no message box is open", ""},
      {"a line that is no command", header() + "wait 10\njump Form2\n", bad,
       "line:3: unknown command \"jump\"", ""},
      {"text that is not UTF-8", header() + "type Form19.Text1 \"\xff\xfe\"\n", bad,
       "line:2: the line is not UTF-8 text", ""},
  };
  for (const Case& c : cases) {
    const LogCheck check = replay::checkLog(c.text);
    EXPECT_EQ(check.verdict, c.verdict) << c.name << ": " << check.problem;
    if (c.verdict == bad) {
      EXPECT_NE(check.problem.find(c.problem), std::string::npos)
          << c.name << ": " << check.problem;
      EXPECT_EQ(check.problem.find('\n'), std::string::npos) << c.name;
    }
    if (c.verdict == go) {
      EXPECT_EQ(check.script, c.script) << c.name;
    }
  }
}

TEST_F(LogFolder, ABadLogIsKeptUnderAnotherNameAndNeverTriedAgain) {
  struct Case {
    const char* name;
    std::string text;
  };
  const Case cases[] = {
      {"another version", replay::logHeader("0.9") + "\n" + kStartedGame.substr(header().size())},
      {"not a script",
       "\x7f"
       "ELF\x02\x01\x01"},
      {"a line that does not apply", kStartedGame + "click Form4.Image99\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // An older game that can be continued is not picked instead: the player meant the last one.
    write("game-20261101T100000Z-1.txt", kStartedGame, 3600);
    const fs::path bad = write("game-20261212T100000Z-2.txt", c.text);
    const auto found = replay::findContinuation(dir_);
    EXPECT_TRUE(found.path.empty());
    EXPECT_NE(found.note.find("game-20261212T100000Z-2.txt"), std::string::npos) << found.note;
    EXPECT_NE(found.note.find("starting a new game"), std::string::npos) << found.note;
    EXPECT_EQ(read(dir_ / "game-20261212T100000Z-2.txt.bad"), c.text);
    EXPECT_EQ(names(), "game-20261101T100000Z-1.txt game-20261212T100000Z-2.txt.bad ");
    // Asked again, the game goes back to the older log.
    EXPECT_EQ(replay::findContinuation(dir_).path, dir_ / "game-20261101T100000Z-1.txt");
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
}

TEST_F(LogFolder, TheNewestUnfinishedLogThatNoRunningGameHoldsIsContinued) {
  const fs::path older = write("game-1.txt", kStartedGame, 300);
  const fs::path newer = write("game-2.txt", kStartedGame + "wait 40\n", 200);
  const fs::path ended =
      write("game-3.txt", header() + "click Form1.Command1\nclick Form2.Command1\n", 100);
  write("game-4.txt.bad", kStartedGame, 0);
  write("game-5.txt", header() + "# the title, and then the process was killed\n", 50);
  write("notes.txt", kStartedGame, 0);

  auto found = replay::findContinuation(dir_);
  EXPECT_EQ(found.path, newer) << found.note;
  EXPECT_EQ(found.script, kStartedGame + "wait 40\n");
  EXPECT_TRUE(found.note.empty()) << found.note;
  // A game that ended without saying so is marked, so it is not replayed each time.
  EXPECT_EQ(read(ended), header() + "click Form1.Command1\nclick Form2.Command1\n# finished\n");

  // While one copy of the game plays on from it, another copy leaves it alone.
  auto second = replay::findContinuation(dir_);
  EXPECT_EQ(second.path, older);
  found.lock.reset();
  second.lock.reset();

  // With every log finished or held, there is nothing to continue.
  auto heldOlder = replay::FileLock::take(older);
  auto heldNewer = replay::FileLock::take(newer);
  ASSERT_TRUE(heldOlder && heldNewer);
  const auto none = replay::findContinuation(dir_);
  EXPECT_TRUE(none.path.empty());
  EXPECT_EQ(none.note, "there is no game to continue; starting a new game");
}

TEST_F(LogFolder, AContinuedLogGoesOnAfterItsLastWholeLine) {
  const fs::path path = write("game-1.txt", kStartedGame + "wait 25\nclick Form3.Comm");
  auto found = replay::findContinuation(dir_);
  ASSERT_EQ(found.path, path);
  EXPECT_NE(found.note.find("cut off"), std::string::npos) << found.note;
  std::string error;
  auto log = replay::InputLog::resume(path, found.script.size(), std::move(*found.lock), error);
  ASSERT_TRUE(log) << error;
  log->stream() << "click Form3.Command1\n";
  log->stream().flush();
  log->finish();
  EXPECT_EQ(read(path), kStartedGame + "wait 25\nclick Form3.Command1\n# finished\n");
  log.reset();
  EXPECT_TRUE(replay::findContinuation(dir_).path.empty());
}

TEST_F(LogFolder, ANewLogNamesItsVersionAndPruningSparesHeldLogs) {
  for (int i = 0; i < 5; ++i) write("game-old" + std::to_string(i) + ".txt", kStartedGame, 100 + i);
  write("game-old9.txt.bad", "x", 50);
  std::string error;
  auto log = replay::InputLog::begin(dir_ / "new", error);
  ASSERT_TRUE(log) << error;
  EXPECT_EQ(read(log->path()), header());
  auto held = replay::FileLock::take(dir_ / "game-old4.txt");  // the oldest, still being played
  ASSERT_TRUE(held);
  replay::pruneLogs(dir_, 2);
  EXPECT_EQ(names(), "game-old0.txt game-old1.txt game-old4.txt game-old9.txt.bad new ");
  // A folder that cannot be made is reported, not a crash.
  write("file", "x");
  EXPECT_FALSE(replay::InputLog::begin(dir_ / "file" / "sub", error));
  EXPECT_NE(error.find("cannot create"), std::string::npos) << error;
}

}  // namespace
