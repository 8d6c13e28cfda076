// The live input without any window system, as a host whose message boxes wait for the next input
// in a loop of their own (the browser's way): what a continued game shows where its log ends, and
// a game broken off and continued plays on exactly as the same game played without a break.
#include "replay/live_input.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "core/runtime.h"
#include "core/screen.h"
#include "replay/log_check.h"
#include "replay/recorder.h"
#include "test_support.h"

namespace {

using namespace core;
using replay::LiveInput;

// A host that plays a queue of inputs, each some real time after the one before; timers that
// come due first run first, and a message box takes the next inputs from inside its own loop.
// Tells what it would show, in the order it would show it.
class QueueHost final : public Host {
 public:
  using Install = std::function<void(Runtime&)>;
  struct Input {
    double afterMs;
    std::function<void(QueueHost&)> act;
  };

  explicit QueueHost(const Install& install)
      : runtime_(*this),
        live_(
            runtime_, logical_, [this] { return realClock_; },
            [this](const std::string& text) { write(text); }) {
    runtime_.setTrace([this](const TraceEvent& e) { trace(e); });
    install(runtime_);
  }

  Runtime& runtime() { return runtime_; }
  LiveInput& live() { return live_; }
  std::string transcript() const { return transcript_.str(); }
  // The log as it was when the inputs ran out (the tab closed there), or as it is.
  std::string log() const { return broken_ ? logAtBreak_ : log_.str(); }
  const std::vector<std::string>& shown() const { return shown_; }
  const std::vector<std::string>& boxesShown() const { return boxesShown_; }
  // What a continued game showed when it went live.
  const std::vector<std::string>& shownWhenLive() const { return shownWhenLive_; }
  const std::vector<std::string>& boxesWhenLive() const { return boxesWhenLive_; }
  int wentLive() const { return wentLive_; }

  void start(const std::string& form, const std::vector<Input>& inputs) {
    recorder_.emplace(log_, replay::logHeader(replay::gameVersion()));
    live_.addRecorder(*recorder_);
    queue(inputs);
    runtime_.start(form);
    playOn();
  }

  void resume(const std::string& form, const std::string& log, const std::vector<Input>& inputs) {
    queue(inputs);
    std::istringstream script(log);
    live_.resume(script, form, [this] { goLive(); });
    playOn();
  }

  // The player's input.
  static Input click(double afterMs, const std::string& form, const std::string& control) {
    return {afterMs, [form, control](QueueHost& h) {
              Form& f = h.runtime_.form(form);
              const auto p = h.runtime_.reachablePoint(f.control(control));
              ASSERT_TRUE(p.has_value()) << control;
              h.live_.pressed(f, p->first, p->second, MouseButton::Left);
              h.live_.released(f, p->first, p->second, MouseButton::Left);
            }};
  }
  static Input move(double afterMs, const std::string& form, int x, int y) {
    return {afterMs, [form, x, y](QueueHost& h) { h.live_.moved(h.runtime_.form(form), x, y); }};
  }
  static Input type(double afterMs, const std::string& form, const std::string& control,
                    const std::string& text) {
    return {afterMs, [form, control, text](QueueHost& h) {
              h.live_.typed(h.runtime_.form(form).control(control), text);
            }};
  }
  static Input answer(double afterMs, MsgBoxResult result) {
    return {afterMs, [result](QueueHost& h) {
              if (h.boxes_.empty()) return;
              Box* box = h.boxes_.back();
              if (!h.live_.beginInput() || h.boxes_.empty() || h.boxes_.back() != box) return;
              h.live_.answered(result);
              box->answer = result;
            }};
  }

  // Host
  Micros now() const override { return logical_; }
  void wakeAt(std::optional<Micros>) override {}
  MsgBoxResult runMessageBox(const std::string& text) override {
    if (runtime_.ended()) return MsgBoxResult::Closed;
    live_.messageBoxOpening();
    Box box{text, std::nullopt};
    boxes_.push_back(&box);
    struct Pop {
      std::vector<Box*>& boxes;
      ~Pop() { boxes.pop_back(); }
    } pop{boxes_};
    if (live_.replaying()) {
      if (auto result = live_.replayMessageBox(text)) return *result;
    } else {
      boxesShown_.push_back(text);
    }
    while (!box.answer && !runtime_.ended() && more()) next();
    return box.answer.value_or(MsgBoxResult::Closed);
  }
  void formShown(Form& form) override {
    if (!live_.deferShown(form)) shown_.push_back(form.name());
  }
  void formRaised(Form& form) override { formShown(form); }
  void formUnloaded(Form& form) override { live_.formUnloaded(form); }
  void programEnded() override { live_.programEnded(); }

 private:
  struct Box {
    std::string text;
    std::optional<MsgBoxResult> answer;
  };
  struct Queued {
    Micros at;  // on the real clock
    int id;
    std::function<void(QueueHost&)> act;
  };

  void queue(const std::vector<Input>& inputs) {
    Micros at = realClock_;
    for (const Input& input : inputs) {
      at += static_cast<Micros>(input.afterMs * 1000);
      inputs_.push_back({at, nextId_++, input.act});
    }
  }
  bool more() {
    if (!inputs_.empty()) return true;
    if (!broken_ && !runtime_.ended()) {
      broken_ = true;
      logAtBreak_ = log_.str();
    }
    return false;
  }

  void goLive() {
    ++wentLive_;
    recorder_.emplace(log_, "", logical_);
    live_.addRecorder(*recorder_);
    for (Form* form : live_.takeShown()) shown_.push_back(form->name());
    for (const Box* box : boxes_) boxesShown_.push_back(box->text);
    shownWhenLive_ = shown_;
    boxesWhenLive_ = boxesShown_;
  }
  void playOn() {
    while (!runtime_.ended() && more()) next();
    if (runtime_.ended() && recorder_) recorder_->line(replay::kLogFinished);
  }
  // The next input arrives; the timers due before it run first, and a box one of them opens
  // takes the input inside its own loop.
  void next() {
    const int id = inputs_.front().id;
    realClock_ = std::max(realClock_, inputs_.front().at);
    live_.wake();
    if (inputs_.empty() || inputs_.front().id != id) return;
    const Queued input = inputs_.front();
    inputs_.pop_front();
    input.act(*this);
  }
  void write(const std::string& text) { transcript_ << logical_ / 1000 << ' ' << text << '\n'; }
  void trace(const TraceEvent& e) {
    if (e.type == TraceEvent::Type::MsgBox) live_.messageBoxTraced();
    write(replay::traceText(e));
  }

  Runtime runtime_;
  Micros logical_ = 0;
  Micros realClock_ = 0;
  LiveInput live_;
  std::ostringstream transcript_;
  std::ostringstream log_;
  std::optional<replay::Recorder> recorder_;
  std::deque<Queued> inputs_;
  int nextId_ = 0;
  bool broken_ = false;
  std::string logAtBreak_;
  std::vector<Box*> boxes_;
  std::vector<std::string> shown_;
  std::vector<std::string> boxesShown_;
  std::vector<std::string> shownWhenLive_;
  std::vector<std::string> boxesWhenLive_;
  int wentLive_ = 0;
};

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

using Inputs = std::vector<QueueHost::Input>;

// A game of the desk: a move, typing, a box answered, a second window, the sixth tick's box
// opening inside another box, the end.
Inputs deskGame() {
  return {
      QueueHost::type(10, "Desk", "Note", "typed;"),
      QueueHost::move(12.5, "Desk", 300, 300),
      QueueHost::click(20, "Desk", "Ask"),
      QueueHost::answer(30, MsgBoxResult::Ok),
      QueueHost::click(40, "Desk", "Side"),
      QueueHost::click(50, "Desk", "Ask"),
      // The sixth tick comes due under the ask box: a box inside it.
      QueueHost::answer(300, MsgBoxResult::Closed),
      QueueHost::answer(20, MsgBoxResult::Ok),
      QueueHost::click(15, "Desk", "Stop"),
  };
}

TEST(LiveInput, AGameBrokenOffAnywhereAndContinuedPlaysAsTheWholeGame) {
  QueueHost whole(installDesk);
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
    QueueHost first(installDesk);
    first.start("Desk", Inputs(inputs.begin(), at));
    const std::string log = first.log();
    QueueHost continued(installDesk);
    continued.resume("Desk", log, Inputs(at, inputs.end()));
    EXPECT_EQ(continued.wentLive(), 1);
    EXPECT_EQ(continued.transcript(), whole.transcript());
    // The log goes on where it stopped, as the whole game's log did.
    EXPECT_EQ(log + continued.log(), whole.log());
    EXPECT_EQ(continued.runtime().form("Desk").control("Note").rawCaption(), note);
  }
}

TEST(LiveInput, AContinuedGameShowsItsWindowsAndBoxesWhereItsLogEnds) {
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
    QueueHost host(addAllForms);
    host.resume("Form1", c.log, {});
    EXPECT_EQ(host.wentLive(), 1);
    EXPECT_EQ(host.shownWhenLive(), c.shown);
    EXPECT_EQ(host.boxesWhenLive(), c.boxes);
    EXPECT_EQ(host.live().clock(), c.clock);
  }

  // Played on: the log goes on from the log's last instant, and the input reaches the game.
  QueueHost host(addAllForms);
  host.resume("Form1", "wait 250\nclick Form1.Image1\n",
              {QueueHost::click(100, "Form3", "Command1")});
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

}  // namespace
