// Continuing a game: the walkthrough is played through the real windows by a process of its own
// that is killed with SIGKILL part way; the game is then continued from that process's log and
// played to the end. Its transcript must be the one of the same play without the interruption.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QEventLoop>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "replay/input_log.h"
#include "replay/script.h"
#include "view/view_support.h"
#include "view_qt/game.h"

namespace {

namespace fs = std::filesystem;
using core::Micros;
using view_testing::FakeClock;

std::vector<replay::Command> walkthrough() {
  std::istringstream in(view_testing::readSourceFile("scripts/walkthrough.txt"));
  std::vector<replay::Command> commands;
  int number = 0;
  for (std::string text; std::getline(in, text);) {
    if (auto cmd = replay::parseLine(text, ++number)) commands.push_back(*cmd);
  }
  return commands;
}

// Plays script commands as a player would, through the windows and the message boxes on screen,
// with a clock that moves only when a `wait` moves it. Each command runs from the event loop, so
// that the commands after a message box opens run inside the box's own loop, as the player's
// input would.
class Player {
 public:
  Player(view::Game& game, FakeClock& clock, const std::vector<replay::Command>& commands)
      : game_(game), clock_(clock), commands_(commands) {}

  // Plays from command `from`; `stop` runs in place of command `until` (and of the first `ms`
  // milliseconds of it when it is a wait).
  void play(std::size_t from, std::size_t until, std::function<void()> stop, double ms = 0) {
    next_ = from;
    until_ = until;
    stop_ = std::move(stop);
    stopMs_ = ms;
    schedule();
  }
  bool done() const { return done_; }
  QEventLoop& loop() { return loop_; }

 private:
  void schedule() {
    QTimer::singleShot(0, &loop_, [this] { step(); });
  }

  void step() {
    if (done_) return;
    if (next_ == until_ || next_ >= commands_.size() || game_.runtime().ended()) {
      done_ = true;
      if (next_ == until_ && stopMs_ > 0) wait(static_cast<Micros>(stopMs_ * 1000));
      if (stop_) stop_();
      loop_.quit();
      return;
    }
    const replay::Command& cmd = commands_[next_++];
    // The next command goes first in the queue: if this one opens a message box, it is played
    // inside the box's loop.
    schedule();
    execute(cmd);
  }

  void execute(const replay::Command& cmd) {
    const auto& w = cmd.words;
    core::Runtime& runtime = game_.runtime();
    if (cmd.verb == "wait") {
      wait(replay::parseMillis(w[0], cmd.line));
    } else if (cmd.verb == "ok") {
      ASSERT_FALSE(game_.messageBoxes().empty()) << cmd.source;
      QTest::mouseClick(game_.messageBoxes().back()->okButton(), Qt::LeftButton);
    } else if (cmd.verb == "click" && w.size() == 1) {
      const auto [form, control] = replay::splitName(w[0]);
      view::FormWindow* window = game_.window(form);
      ASSERT_NE(window, nullptr) << cmd.source;
      const auto twips = runtime.reachablePoint(runtime.form(form).control(control));
      ASSERT_TRUE(twips) << cmd.source;
      view_testing::click(*window, view_testing::pixelAt(twips->first, twips->second));
    } else if (cmd.verb == "path") {
      // Twips, as the script gives them; a window would round them to whole pixels.
      core::Form& form = runtime.form(w[0]);
      std::vector<QPoint> points;
      for (std::size_t k = 1; k + 1 < w.size(); k += 2) {
        points.emplace_back(std::stoi(w[k]), std::stoi(w[k + 1]));
      }
      game_.moved(form, points[0]);
      for (std::size_t k = 1; k < points.size(); ++k) {
        const QPoint a = points[k - 1], b = points[k];
        const int span = std::max(std::abs(b.x() - a.x()), std::abs(b.y() - a.y()));
        const int steps = (span + core::kTwipsPerPixel - 1) / core::kTwipsPerPixel;
        for (int s = 1; s <= steps; ++s) {
          game_.moved(form, QPoint(a.x() + (b.x() - a.x()) * s / steps,
                                   a.y() + (b.y() - a.y()) * s / steps));
        }
      }
    } else {
      ASSERT_TRUE(cmd.verb == "dump" || cmd.verb == "shot") << "cannot play " << cmd.source;
    }
  }

  // Time passes: each timer ticks when it is due, and a message box that a tick opens is where
  // the player stops to read.
  void wait(Micros duration) {
    core::Runtime& runtime = game_.runtime();
    const Micros target = game_.clock() + duration;
    const auto boxes = runtime.messageBoxCount();
    while (!runtime.ended()) {
      const auto due = runtime.nextDue();
      if (!due || *due > target) break;
      clock_.now += std::max<Micros>(0, *due - game_.clock());
      game_.wake();
      if (runtime.messageBoxCount() != boxes) return;
    }
    if (!runtime.ended()) clock_.now += std::max<Micros>(0, target - game_.clock());
  }

  view::Game& game_;
  FakeClock& clock_;
  const std::vector<replay::Command>& commands_;
  std::size_t next_ = 0;
  std::size_t until_ = 0;
  std::function<void()> stop_;
  double stopMs_ = 0;
  bool done_ = false;
  QEventLoop loop_;
};

// Plays until the game ends or the player stops.
void playOut(view::Game& game, Player& player) {
  if (!player.done() && !game.runtime().ended()) player.loop().exec();
}

std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::size_t indexOf(const std::vector<replay::Command>& commands, const std::string& source,
                    int nth = 1) {
  for (std::size_t i = 0; i < commands.size(); ++i) {
    if (commands[i].source == source && --nth == 0) return i;
  }
  ADD_FAILURE() << "the walkthrough has no " << source;
  return 0;
}

// The player's first session, as the game writes its log, until the process is killed. Run
// only by the test below, in a process of its own.
TEST(Continue, DISABLED_FirstSessionUntilKilled) {
  const char* logs = std::getenv("DOKASUKA2_TEST_LOGS");
  const char* at = std::getenv("DOKASUKA2_TEST_KILL_AT");
  const char* into = std::getenv("DOKASUKA2_TEST_KILL_INTO");
  ASSERT_TRUE(logs && at && into);
  const auto commands = walkthrough();
  std::string error;
  auto log = replay::InputLog::begin(logs, error);
  ASSERT_TRUE(log) << error;
  FakeClock clock;
  view::GameOptions options;
  options.clock = clock.source();
  options.log = &log->stream();
  view::Game game(options);
  Player player(game, clock, commands);
  player.play(
      0, std::stoul(at), [] { ::kill(::getpid(), SIGKILL); }, std::stod(into));
  game.start("Form1");
  playOut(game, player);
  FAIL() << "the game ended before the kill";
}

TEST(Continue, AGameKilledAnywhereGoesOnToTheSameEnd) {
  const auto commands = walkthrough();

  // The whole game, played at one go.
  std::ostringstream straight;
  {
    FakeClock clock;
    view::GameOptions options;
    options.clock = clock.source();
    options.transcript = &straight;
    view::Game game(options);
    Player player(game, clock, commands);
    player.play(0, commands.size(), {});
    game.start("Form1");
    playOut(game, player);
    ASSERT_TRUE(game.runtime().ended());
  }

  struct Case {
    const char* name;
    std::size_t at;   // the command the player did not get to
    double into = 0;  // milliseconds of that wait that went by before the kill
  };
  const std::size_t firstBlow = indexOf(commands, "wait 1547");
  const Case cases[] = {
      {"inside a message box", indexOf(commands, "ok", 60)},
      {"while the final battle's number runs", firstBlow, 700},
      {"between two screens", indexOf(commands, "click Form4.Image9") + 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path logs =
        fs::temp_directory_path() /
        ("dokasuka2-continue-" + std::to_string(::getpid()) + "-" + std::to_string(c.at));
    fs::remove_all(logs);

    // The first session runs in a process of its own, this test program run anew: a process
    // with windows cannot simply be forked.
    ::setenv("DOKASUKA2_TEST_LOGS", logs.c_str(), 1);
    ::setenv("DOKASUKA2_TEST_KILL_AT", std::to_string(c.at).c_str(), 1);
    ::setenv("DOKASUKA2_TEST_KILL_INTO", std::to_string(c.into).c_str(), 1);
    std::string self = fs::read_symlink("/proc/self/exe").string();
    std::string filter = "--gtest_filter=Continue.DISABLED_FirstSessionUntilKilled";
    std::string disabled = "--gtest_also_run_disabled_tests";
    char* argv[] = {self.data(), filter.data(), disabled.data(), nullptr};
    posix_spawn_file_actions_t quiet;
    ::posix_spawn_file_actions_init(&quiet);
    ::posix_spawn_file_actions_addopen(&quiet, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    const int spawned = ::posix_spawn(&child, self.c_str(), &quiet, nullptr, argv, environ);
    ::posix_spawn_file_actions_destroy(&quiet);
    ASSERT_EQ(spawned, 0);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;

    // The second session: continued from the log, long after, on another clock.
    auto found = replay::findContinuation(logs);
    ASSERT_FALSE(found.path.empty()) << found.note;
    std::string error;
    auto log =
        replay::InputLog::resume(found.path, found.script.size(), std::move(*found.lock), error);
    ASSERT_TRUE(log) << error;
    FakeClock clock;
    clock.now = 987'654'321'000;
    std::ostringstream continued;
    view::GameOptions options;
    options.clock = clock.source();
    options.transcript = &continued;
    options.log = &log->stream();
    view::Game game(options);
    Player player(game, clock, commands);
    bool checked = false;
    // What the player sees first: every visible form in a window of its own, every open message
    // box on screen.
    QTimer::singleShot(0, &player.loop(), [&] {
      checked = true;
      for (core::Form* form : game.runtime().loadOrder()) {
        view::FormWindow* window = game.window(form->name());
        EXPECT_EQ(window != nullptr && window->isVisible(), form->visible()) << form->name();
      }
      EXPECT_EQ(game.messageBoxes().size(), static_cast<std::size_t>(game.runtime().modalDepth()));
      for (view::MessageBox* box : game.messageBoxes()) {
        EXPECT_TRUE(box->isVisible());
        // Kept in front of the game's window, as a box opened in play is.
        EXPECT_TRUE(box->parentWidget() != nullptr && box->parentWidget()->isVisible());
      }
      player.play(c.at, commands.size(), {});
    });
    std::istringstream script(found.script);
    game.resume(script, "Form1");
    if (!checked) QCoreApplication::processEvents();
    playOut(game, player);
    ASSERT_TRUE(game.runtime().ended());
    log->finish();

    EXPECT_EQ(continued.str(), straight.str());
    // The log, killed and continued, is one script of the whole game.
    EXPECT_EQ(replay::replayText(readFile(found.path)), straight.str());
    log.reset();
    EXPECT_TRUE(replay::findContinuation(logs).path.empty());
    fs::remove_all(logs);
  }
}

}  // namespace
