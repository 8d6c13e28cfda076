// The shipped live host without any window system (see live_support.h): what a continued game
// shows where its log ends, a game broken off and continued plays on exactly as the same game
// played without a break, and whatever the machine does meanwhile (stalls, a log that cannot be
// written, a closed window), the log replays to what the player saw.
#include "replay/live_host.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "core/runtime.h"
#include "core/screen.h"
#include "live_support.h"
#include "replay/log_check.h"
#include "replay/recorder.h"
#include "replay/replay.h"
#include "test_support.h"

namespace {

using namespace core;
using testing_support::QueueView;

// A desk with a timer whose sixth tick asks something, also inside another box.
class Desk : public Form {
 public:
  explicit Desk(Runtime& runtime) : Form(runtime, design()) {
    on("Ask", Event::Click, [this] { note(msgbox("ask") == MsgBoxResult::Ok ? "ok" : "closed"); });
    on("Pad", Event::MouseMove, [this] { note("pad"); });
    on("Tick", Event::Timer, [this] {
      ctl("Count").setNumber(ctl("Count").number() + 1);
      if (ctl("Count").is(6))
        note(msgbox("tick six") == MsgBoxResult::Ok ? "six ok" : "six closed");
    });
    on("Side", Event::Click, [this] { show("Side"); });
    on("Stop", Event::Click, [this] { end(); });
  }

 private:
  static FormDesign design() {
    FormDesign f;
    f.name = "Desk";
    f.width = 6000;
    f.height = 4500;
    f.controls = {
        pictureBox("Pad", "", {0, 0, 2400, 1800}),
        button("Ask", "ask", {3000, 0, 1200, 600}),
        button("Side", "side", {3000, 900, 1200, 600}),
        button("Stop", "stop", {3000, 1800, 1200, 600}),
        textBox("Note", "", {0, 3600, 3000, 300}),
        label("Count", "0", {4500, 3600, 600, 300}),
        timer("Tick", 40),
    };
    return f;
  }
  void note(const std::string& what) {
    ctl("Note").setCaption(ctl("Note").rawCaption() + what + ";");
  }
};

class Side : public Form {
 public:
  explicit Side(Runtime& runtime) : Form(runtime, design()) {}

 private:
  static FormDesign design() {
    FormDesign f;
    f.name = "Side";
    f.width = 1500;
    f.height = 1500;
    f.controls = {label("Hello", "hello", {0, 0, 1500, 300})};
    return f;
  }
};

void installDesk(Runtime& runtime) {
  runtime.add(std::make_unique<Desk>(runtime));
  runtime.add(std::make_unique<Side>(runtime));
}

using Inputs = std::vector<QueueView::Input>;

// A game of the desk: a move, typing, a box answered, a second window, the sixth tick's box
// opening inside another box, the end.
Inputs deskGame() {
  return {
      QueueView::type(10, "Desk", "Note", "typed;"),
      QueueView::move(12.5, "Desk", 300, 300),
      QueueView::click(20, "Desk", "Ask"),
      QueueView::answer(30, MsgBoxResult::Ok),
      QueueView::click(40, "Desk", "Side"),
      QueueView::click(50, "Desk", "Ask"),
      // The sixth tick comes due under the ask box: a box inside it.
      QueueView::answer(300, MsgBoxResult::Closed),
      QueueView::answer(20, MsgBoxResult::Ok),
      QueueView::click(15, "Desk", "Stop"),
  };
}

TEST(LiveHost, AGameBrokenOffAnywhereAndContinuedPlaysAsTheWholeGame) {
  QueueView whole(installDesk);
  whole.start("Desk", deskGame());
  ASSERT_TRUE(whole.runtime().ended());
  const std::string note = whole.runtime().form("Desk").control("Note").rawCaption();
  ASSERT_EQ(note, "typed;pad;ok;six closed;ok;") << "not the game meant";
  EXPECT_EQ(whole.boxesShown(), (std::vector<std::string>{"ask", "ask", "tick six"}));

  // Broken off after each input, and continued from the log as it was then with the inputs
  // that were left.
  const Inputs inputs = deskGame();
  for (std::size_t cut = 1; cut < inputs.size(); ++cut) {
    SCOPED_TRACE("broken off after input " + std::to_string(cut));
    const auto at = inputs.begin() + static_cast<long>(cut);
    QueueView first(installDesk);
    first.start("Desk", Inputs(inputs.begin(), at));
    const std::string log = first.log();
    QueueView continued(installDesk);
    continued.resume("Desk", log, Inputs(at, inputs.end()));
    EXPECT_EQ(continued.wentLiveCount(), 1);
    EXPECT_EQ(continued.transcript(), whole.transcript());
    // The log goes on where it stopped, as the whole game's log did.
    EXPECT_EQ(log + continued.log(), whole.log());
    EXPECT_EQ(continued.runtime().form("Desk").control("Note").rawCaption(), note);
  }
}

TEST(LiveHost, AContinuedGameShowsItsWindowsAndBoxesWhereItsLogEnds) {
  const std::string opening = testing_support::throughOpening();
  const std::string pasta = "従業員「うちのパスタは、さいこうねーー！！」";
  const std::string gentleman = "ジェントルマンが勝負をしかけてきた。";
  struct Case {
    const char* name;
    std::string log;
    std::vector<std::string> shown;  // the front-most last
    std::vector<std::string> boxes;  // the innermost last
    Micros clock;                    // where the game's clock goes on from
  };
  const Case cases[] = {
      {"at the title", "", {"Form1"}, {}, 0},
      {"the quit question", "wait 250\nclick Form1.Command1\n", {"Form1", "Form2"}, {}, 250'000},
      {"the question answered",
       "click Form1.Command1\nwait 99.5\nclick Form2.Command2\n",
       {"Form1"},
       {},
       99'500},
      {"section 1 beside the state window", opening + "wait 12\n", {"Form4", "F5"}, {}, 12'000},
      {"a message box open",
       opening + "wait 500\nclick Form4.Image6\n",
       {"Form4", "F5"},
       {pasta},
       500'000},
      {"the box after it",
       opening + "click Form4.Image6\nwait 40\nok\n",
       {"Form4", "F5"},
       {gentleman},
       40'000},
      {"the battle the boxes led to",
       opening + "click Form4.Image6\nok\nok\n",
       {"F5", "Form13"},
       {},
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QueueView host(addAllForms);
    host.resume("Form1", c.log, {});
    EXPECT_EQ(host.wentLiveCount(), 1);
    EXPECT_EQ(host.shownWhenLive(), c.shown);
    EXPECT_EQ(host.boxesWhenLive(), c.boxes);
    EXPECT_EQ(host.host().clock(), c.clock);
  }

  // Played on: the log goes on from the log's last instant, and the input reaches the game.
  QueueView host(addAllForms);
  host.resume("Form1", "wait 250\nclick Form1.Image1\n",
              {QueueView::click(100, "Form3", "Command1")});
  EXPECT_EQ(host.log().rfind("wait 100\nclick Form3 ", 0), 0U) << host.log();
  EXPECT_NE(host.transcript().find("250 show Form3"), std::string::npos) << host.transcript();
}

// The log of a game that the player never touched is no game to continue; the finished mark is
// told apart from a game that ended before it was marked.
TEST(LogCheck, TellsWhetherALogWasPlayedAndMarked) {
  const std::string header = replay::logHeader(replay::gameVersion()) + "\n";
  struct Case {
    std::string log;
    replay::LogCheck::Verdict verdict;
    bool played;
    bool marked;
  };
  using V = replay::LogCheck::Verdict;
  const Case cases[] = {
      {header, V::Continue, false, false},
      {header + "# a note\n", V::Continue, false, false},
      {header + "click Form1.Image1\n", V::Continue, true, false},
      {header + "click Form1.Image1\n# finished\n", V::Finished, true, true},
      {header + "click Form1.Command1\nclick Form2.Command1\n", V::Finished, true, false},
      {header + "# finished\n", V::Finished, false, true},
  };
  for (const Case& c : cases) {
    const replay::LogCheck check = replay::checkLog(c.log);
    EXPECT_EQ(check.verdict, c.verdict) << c.log << check.problem;
    EXPECT_EQ(check.played, c.played) << c.log;
    EXPECT_EQ(check.marked, c.marked) << c.log;
  }
}

Inputs liveInputsOfWalkthrough() {
  return testing_support::liveInputsOf(testing_support::readSourceFile("scripts/walkthrough.txt"));
}

// A random input, decided when it comes by what is on screen then.
QueueView::Input randomInput(const std::shared_ptr<std::mt19937>& rng) {
  const double after = static_cast<double>((*rng)() % 3000);
  return {after, [rng](QueueView& v) {
            auto& r = *rng;
            Runtime& runtime = v.runtime();
            replay::LiveHost& host = v.host();
            if (!host.boxes().empty() && r() % 5 != 0) {
              host.answer(*host.boxes().back(),
                          r() % 4 == 0 ? MsgBoxResult::Closed : MsgBoxResult::Ok);
              return;
            }
            std::vector<Form*> visible;
            for (Form* f : runtime.loadOrder()) {
              if (f->visible()) visible.push_back(f);
            }
            if (visible.empty()) return;
            Form& form = *visible[r() % visible.size()];
            std::vector<Control*> pool;
            for (const auto& c : form.controls()) {
              if (c->shownOnScreen() && c->kind() != Kind::Timer) pool.push_back(c.get());
            }
            const int pick = static_cast<int>(r() % 100);
            const int x = static_cast<int>(r() % static_cast<unsigned>(form.design().width));
            const int y = static_cast<int>(r() % static_cast<unsigned>(form.design().height));
            if (pick < 55 && !pool.empty()) {
              Control& c = *pool[r() % pool.size()];
              if (const auto p = runtime.reachablePoint(c)) {
                host.pressed(form, p->first, p->second, MouseButton::Left);
                host.released(form, p->first, p->second, MouseButton::Left);
              }
            } else if (pick < 70) {
              host.pressed(form, x, y, MouseButton::Left);
              host.released(form, x, y, MouseButton::Left);
            } else if (pick < 82) {
              host.moved(form, x, y);
            } else if (pick < 88) {
              host.pressed(form, x, y, r() % 2 == 0 ? MouseButton::Right : MouseButton::Left);
              host.released(form, -1, -1, MouseButton::Left);
            } else if (pick < 96) {
              static const char* const texts[] = {"0", "1", "5", "", "ごめんなさい", "x"};
              for (const char* name : {"Form28", "Form19"}) {
                Form* f = runtime.find(name);
                if (f != nullptr && f->visible()) host.typed(f->control("Text1"), texts[r() % 6]);
              }
            } else if (!pool.empty()) {
              Control& c = *pool[r() % pool.size()];
              if (c.kind() == Kind::Button) host.keyed(c, r() % 2 == 0);
            }
          }};
}

// ---------------------------------------------------------------------------------------------
// What the live game showed against what its log replays to.

// The transcript and end state of `log` replayed, as `--replay` and `--continue` see it.
std::string replayed(const std::string& log, const QueueView::Install& install = {},
                     const std::string& firstForm = "Form1") {
  replay::TextLines in(log);
  std::string out;
  replay::Replay run(in, replay::appendTo(out), "log", install);
  run.setClockLimit(replay::kLogClockLimit);
  const replay::Outcome outcome = run.run(firstForm);
  EXPECT_EQ(outcome.status, 0) << outcome.error;
  return out + "--\n" + testing_support::gameState(run.runtime());
}

std::string seen(QueueView& view) { return view.transcript() + "--\n" + view.state(); }

// Empty when the two texts are equal, else their first differing line with its neighbours.
std::string firstDifference(const std::string& replayedText, const std::string& liveText) {
  std::istringstream a(replayedText), b(liveText);
  std::vector<std::string> before;
  std::string x, y;
  for (int line = 1;; ++line) {
    const bool moreA = static_cast<bool>(std::getline(a, x));
    const bool moreB = static_cast<bool>(std::getline(b, y));
    if (!moreA && !moreB) return {};
    if (moreA != moreB || x != y) {
      std::string report = "line " + std::to_string(line) + ":\n";
      for (const auto& l : before) report += "  " + l + "\n";
      report +=
          "replayed: " + (moreA ? x : "(nothing)") + "\nlive:     " + (moreB ? y : "(nothing)");
      return report;
    }
    before.push_back(x);
    if (before.size() > 4) before.erase(before.begin());
  }
}

int count(const std::string& text, const std::string& what) {
  int n = 0;
  for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// Two timers due at one instant, the first of which asks something: the second ticks under its
// box. An answer given at that very instant comes after the second tick, live and replayed.
class Clocks : public Form {
 public:
  explicit Clocks(Runtime& runtime) : Form(runtime, design()) {
    on("First", Event::Timer, [this] {
      ctl("First").setInterval(0);
      note(msgbox("first") == MsgBoxResult::Ok ? "first ok" : "first closed");
    });
    on("Second", Event::Timer, [this] {
      ctl("Second").setInterval(0);
      note("second");
    });
  }

 private:
  static FormDesign design() {
    FormDesign f;
    f.name = "Clocks";
    f.width = 3000;
    f.height = 3000;
    f.controls = {textBox("Note", "", {0, 0, 3000, 300}), timer("First", 100),
                  timer("Second", 100)};
    return f;
  }
  void note(const std::string& what) {
    ctl("Note").setCaption(ctl("Note").rawCaption() + what + ";");
  }
};

TEST(LiveHost, TimersDueTogetherWithABoxReplayInTheOrderTheyRan) {
  const auto install = [](Runtime& r) { r.add(std::make_unique<Clocks>(r)); };
  for (double answerAfter : {100.0, 100.5, 250.0}) {
    SCOPED_TRACE(answerAfter);
    QueueView live(install);
    live.start("Clocks", {QueueView::answer(answerAfter, MsgBoxResult::Ok)});
    EXPECT_EQ(live.runtime().form("Clocks").control("Note").rawCaption(), "second;first ok;");
    EXPECT_EQ(replayed(live.log(), install, "Clocks"), seen(live)) << live.log();
  }
}

// Stalls: the desk's timer falls due during them; afterwards it ticks once, not in a burst, and
// the log's lapse makes the replay tick the same way.
TEST(LiveHost, AStallDropsTheTicksItMissedLiveAndReplayed) {
  Inputs inputs = deskGame();
  inputs[1].stallMs = 2000;  // before the move
  inputs[1].afterMs += 2000;
  inputs[5].stallMs = 1500;  // before the second ask
  inputs[5].afterMs += 1500;
  QueueView live(installDesk);
  live.start("Desk", inputs);
  const std::string log = live.log();
  EXPECT_EQ(count(log, "\nlapse "), 2) << log;
  EXPECT_EQ(replayed(log, installDesk, "Desk"), seen(live)) << log;

  // Without the lapse lines, the replay ticks through every interval it stood still for.
  std::string plain;
  std::istringstream lines(log);
  for (std::string line; std::getline(lines, line);) {
    plain += line.rfind("lapse ", 0) == 0 ? "wait " + line.substr(6) : line;
    plain += '\n';
  }
  EXPECT_NE(replayed(plain, installDesk, "Desk"), seen(live));
}

// The whole walkthrough played live with stalls of up to 5 s at random points: inside boxes,
// while a number runs, between screens. Whatever the stalls did to the game, its log replays to
// what the player saw.
TEST(LiveHost, TheWalkthroughWithStallsReplaysAsPlayed) {
  const auto walkthrough = liveInputsOfWalkthrough();
  int lapses = 0;
  for (unsigned seed = 1; seed <= 12; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    Inputs inputs = walkthrough;
    if (seed > 1) {
      for (auto& input : inputs) {
        if (rng() % 12 != 0) continue;
        input.stallMs = static_cast<double>(rng() % 5001);
        input.afterMs += input.stallMs;
      }
    }
    QueueView live({}, seed);
    live.start("Form1", inputs);
    const std::string log = live.log();
    lapses += count(log, "\nlapse ");
    EXPECT_EQ(firstDifference(replayed(log), seen(live)), "") << "the log:\n" << log;
    if (seed == 1) {
      // Without stalls the player meets the walkthrough's own game, to its end.
      EXPECT_TRUE(live.runtime().ended());
      EXPECT_EQ(count(log, "\nlapse "), 0);
    }
  }
  EXPECT_GT(lapses, 5) << "the stalls never dropped a tick";
}

// Seeded random play over the real screens, from some way into the walkthrough, with stalls.
TEST(LiveHost, RandomPlayWithStallsReplaysAsPlayed) {
  const auto walkthrough = liveInputsOfWalkthrough();
  int lapses = 0;
  for (unsigned seed = 1; seed <= 24; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    auto rng = std::make_shared<std::mt19937>(seed);
    Inputs inputs(walkthrough.begin(),
                  walkthrough.begin() + static_cast<long>((*rng)() % walkthrough.size()));
    for (int k = 0; k < 150; ++k) {
      QueueView::Input input = randomInput(rng);
      if ((*rng)() % 4 == 0) {
        input.stallMs = static_cast<double>((*rng)() % 5001);
        input.afterMs += input.stallMs;
      }
      inputs.push_back(std::move(input));
    }
    QueueView live({}, seed);
    live.start("Form1", inputs);
    const std::string log = live.log();
    lapses += count(log, "\nlapse ");
    EXPECT_EQ(firstDifference(replayed(log), seen(live)), "") << "the log:\n" << log;
  }
  EXPECT_GT(lapses, 2) << "the stalls never dropped a tick";
}

// A log that cannot be written is told once; the game plays on, and what the log holds is still
// a game to continue, up to where it was cut.
TEST(LiveHost, ALogThatCannotBeWrittenIsToldOnceAndThePlayGoesOn) {
  Inputs inputs = deskGame();
  inputs.insert(inputs.begin() + 3, {0, [](QueueView& v) { v.breakLog(); }});
  QueueView live(installDesk);
  live.start("Desk", inputs);
  EXPECT_EQ(live.logFailures(), 1);
  EXPECT_TRUE(live.runtime().ended()) << "the game stopped with its log";
  // What it holds replays: the game up to where it was cut.
  const std::string log = live.log();
  EXPECT_NE(log.find("click Desk"), std::string::npos) << log;
  EXPECT_EQ(log.find("Stop"), std::string::npos) << log;
  EXPECT_NE(replayed(log, installDesk, "Desk"), "");
}

// Closing the window the player is in ends the program but puts the game away: continued, it is
// as it was before the close. The game's own ends stay ends.
TEST(LiveHost, AClosedWindowPutsTheGameAwayAndTheGamesOwnEndsEndIt) {
  const std::string opening = testing_support::throughOpening();
  Inputs toMap = testing_support::liveInputsOf(opening);
  QueueView before;
  before.start("Form1", toMap);
  ASSERT_TRUE(before.runtime().find("Form4")->visible());

  Inputs closed = toMap;
  closed.push_back(QueueView::close(500, "Form4"));
  QueueView live;
  live.start("Form1", closed);
  ASSERT_TRUE(live.runtime().ended()) << "closing the map closes the program";
  EXPECT_FALSE(live.host().finished());
  const std::string log = live.log();
  EXPECT_EQ(log.substr(log.rfind('\n', log.size() - 2) + 1),
            std::string(replay::kLogPutAway) + "\n");
  const replay::LogCheck check = replay::checkLog(log);
  ASSERT_EQ(check.verdict, replay::LogCheck::Verdict::Continue) << check.problem;
  EXPECT_FALSE(check.marked);

  QueueView continued;
  continued.resume("Form1", check.script, {});
  EXPECT_FALSE(continued.runtime().ended());
  EXPECT_EQ(testing_support::gameState(continued.runtime()),
            testing_support::gameState(before.runtime()));
  EXPECT_EQ(continued.shownWhenLive(), (std::vector<std::string>{"Form4", "F5"}));

  // The quit question answered はい: the game is over, nothing to continue.
  QueueView quit;
  quit.start("Form1", {QueueView::click(300, "Form1", "Command1"),
                       QueueView::click(300, "Form2", "Command1")});
  ASSERT_TRUE(quit.runtime().ended());
  EXPECT_TRUE(quit.host().finished());
  EXPECT_EQ(replay::checkLog(quit.log()).verdict, replay::LogCheck::Verdict::Finished);
}

}  // namespace
