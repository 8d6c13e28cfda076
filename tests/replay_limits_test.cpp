// The edges of the replay interface: how far a script may move the clock, what a path costs,
// where pictures may go, what a script file may look like, and the state slots a script may
// write directly.
#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/state.h"
#include "replay/lines.h"
#include "replay/replay.h"
#include "replay/script.h"
#include "test_support.h"

namespace {

using core::Slot;
using testing_support::play;
using testing_support::repeated;
using testing_support::replayLines;
using testing_support::startAt;
using testing_support::stateLine;
using testing_support::withoutTimes;

std::string lastLine(const std::string& script) { return replayLines(script).back(); }

// A script coming through a pipe: its bytes arrive up to the next line end (CR or LF) at a time,
// and only once the reader has handed on what came before, so a reader that waits for a byte
// beyond a line's end before handing the line on would stall a real pipe. Here it finds the pipe
// empty, cuts the line short, and the pipe remembers it.
class Pipe final : public replay::LineReader {
 public:
  explicit Pipe(std::string_view text) : text_(text) {}
  // More of the text arrives: up to and with the next line end. False once it has all arrived.
  bool arrive() {
    if (arrived_ == text_.size()) return false;
    const auto end = text_.find_first_of("\r\n", arrived_);
    arrived_ = end == std::string_view::npos ? text_.size() : end + 1;
    stalled_ = false;
    return true;
  }
  // Since the last arrival, the reader asked for a byte that had not arrived (a reader waiting
  // for the next line does, and is fine as long as it hands on no line meanwhile).
  bool stalled() const { return stalled_; }

 private:
  bool get(char& c) override {
    if (read_ == arrived_) {
      if (arrived_ < text_.size()) stalled_ = true;
      return false;
    }
    c = text_[read_++];
    return true;
  }

  std::string_view text_;
  std::size_t arrived_ = 0;
  std::size_t read_ = 0;
  bool stalled_ = false;
};

// The lines a reader hands on as the pipe brings the text; a line handed on only after a stall
// is a failure.
std::vector<std::string> linesThroughPipe(std::string_view text) {
  Pipe pipe(text);
  std::vector<std::string> lines;
  std::string line;
  while (pipe.arrive()) {
    while (pipe.next(line)) {
      EXPECT_FALSE(pipe.stalled()) << "\"" << line << "\" waited for what came after it";
      lines.push_back(line);
    }
  }
  EXPECT_FALSE(pipe.next(line)) << "nothing after the end";
  return lines;
}

TEST(ReplayLimits, TheClockStopsAtADayOfGameTime) {
  const struct {
    std::string script;
    std::string last;
  } cases[] = {
      {"wait 86400000\ndump\n", "86400000 forms Form1*"},
      {"wait 86399999.999\nwait 0.001\ndump\n", "86400000 forms Form1*"},
      {"wait 86400000.001\n",
       "error script:1: the wait would move the clock past 86400000 ms, the longest a script may "
       "run"},
      {"wait 50000000\ndump\nwait 50000000\n",
       "error script:3: the wait would move the clock past 86400000 ms, the longest a script may "
       "run"},
      // Once overflowed the clock: the first of them is refused now.
      {repeated("wait 999999999999\n", 9224),
       "error script:1: the wait would move the clock past 86400000 ms, the longest a script may "
       "run"},
  };
  for (const auto& c : cases) EXPECT_EQ(lastLine(c.script), c.last) << c.script.substr(0, 40);
}

// The steps of a path as the pointer takes them, one pixel at a time, before any clipping.
std::vector<std::pair<int, int>> everyStep(const std::vector<std::pair<int, int>>& points) {
  std::vector<std::pair<int, int>> out{points[0]};
  for (std::size_t k = 1; k < points.size(); ++k) {
    const auto [x0, y0] = points[k - 1];
    const auto [x1, y1] = points[k];
    const long long steps = (std::max(std::abs(x1 - x0), std::abs(y1 - y0)) + 14) / 15;
    for (long long s = 1; s <= steps; ++s) {
      out.emplace_back(x0 + static_cast<int>((x1 - x0) * s / steps),
                       y0 + static_cast<int>((y1 - y0) * s / steps));
    }
  }
  return out;
}

TEST(ReplayLimits, APathMovesOnlyWhereItCrossesTheForm) {
  constexpr int kWidth = 6000, kHeight = 4500;
  const std::vector<std::vector<std::pair<int, int>>> paths = {
      {{0, 0}, {3000, 0}},
      {{-3000, -1500}, {3000, 2000}},
      {{1000, 1000}, {9000, 8000}},
      {{5999, 4499}, {-100, -100}},
      {{-5000, 100}, {-10, 100}},
      {{-1000, 5000}, {7000, -3000}},
      {{7, 3}, {5990, 4490}, {5990, 4490}, {6000, 0}, {-1, 4499}},
      {{6100, -200}, {5990, 10}, {6010, 4600}},
  };
  for (const auto& path : paths) {
    std::vector<std::pair<int, int>> expected;
    const auto all = everyStep(path);
    for (std::size_t i = 0; i < all.size(); ++i) {
      const auto [x, y] = all[i];
      if (i == 0 || (x >= 0 && y >= 0 && x < kWidth && y < kHeight)) expected.push_back(all[i]);
    }
    std::vector<std::pair<int, int>> moves;
    replay::walkPath(path, kWidth, kHeight, [&](int x, int y) {
      moves.emplace_back(x, y);
      return true;
    });
    EXPECT_EQ(moves, expected) << path.front().first << "," << path.front().second;
  }
}

TEST(ReplayLimits, APathFromFarOutsideCostsNoMoreThanTheFormsPixels) {
  long long moves = 0;
  replay::walkPath({{-999999999, 15}, {999999999, 15}, {30, 999999999}, {30, -999999999}}, 6000,
                   4500, [&](int, int) { return ++moves < 100000; });
  // The first point, then at most a pixel's width across and a pixel's height down.
  EXPECT_LE(moves, 1 + 6000 / 15 + 4500 / 15 + 2);
  EXPECT_GE(moves, 1 + 6000 / 15 + 4500 / 15 - 2);

  // A handler that opens a message box stops the path where the pointer is.
  int calls = 0;
  replay::walkPath({{0, 0}, {3000, 0}}, 6000, 4500, [&](int, int) { return ++calls < 3; });
  EXPECT_EQ(calls, 3);

  const auto lines = withoutTimes(replayLines("path Form1 -999999999 0 999999999 0\ndump\n"));
  EXPECT_EQ(lines.back(), "forms Form1*");
}

// Writes no picture; fails from the `failAt`th shot on.
class FailingShots : public replay::ShotWriter {
 public:
  explicit FailingShots(int failAt) : failAt_(failAt) {}
  std::optional<std::string> shot(const std::string& name, core::Runtime&,
                                  const std::vector<std::string>&) override {
    names.push_back(name);
    if (static_cast<int>(names.size()) < failAt_) return std::nullopt;
    return "cannot write the picture pics/" + name + "-Form1.png";
  }
  std::vector<std::string> names;

 private:
  int failAt_;
};

TEST(ReplayLimits, APictureThatCannotBeWrittenStopsTheRunWithItsLine) {
  replay::TextLines script("shot one\nclick Form1.Command1\nshot two\ndump\n");
  std::string transcript;
  replay::Replay run(script, replay::appendTo(transcript), "walk.txt");
  FailingShots shots(2);
  run.setShotWriter(&shots);
  const replay::Outcome outcome = run.run();
  EXPECT_EQ(outcome.status, 2);
  EXPECT_EQ(outcome.error, "walk.txt:3: cannot write the picture pics/two-Form1.png");
  EXPECT_EQ(shots.names, (std::vector<std::string>{"one", "two"}));
  EXPECT_EQ(transcript.find("forms"), std::string::npos) << "nothing after the failed shot";
}

TEST(ReplayLimits, AShotNameIsAPlainPartOfAFileName) {
  const char* const refused[] = {"../escaped", "a/b",  ".hidden", "..", "/tmp/x",
                                 "a\\b",       "名前", "a:b",     "a*"};
  for (const char* name : refused) {
    const auto last = lastLine(std::string("shot ") + name + "\n");
    EXPECT_TRUE(last.starts_with("error script:1: " + replay::shown(name))) << last;
    EXPECT_NE(last.find("is not a plain name for pictures"), std::string::npos) << name;
  }
  EXPECT_TRUE(replay::isShotName("-")) << "a plain dash is a file name part";
  const char* const plain[] = {"title", "after-ok_2", "v1.2", "A.b-c_D", "0"};
  for (const char* name : plain) {
    EXPECT_EQ(lastLine(std::string("shot ") + name + "\ndump\n"), "0 forms Form1*") << name;
  }
  EXPECT_FALSE(replay::isShotName(std::string(101, 'a')));
  EXPECT_TRUE(replay::isShotName(std::string(100, 'a')));
}

TEST(ReplayLimits, LineEndsAndTheByteOrderMark) {
  const std::string blanks(1 << 20, ' ');
  const struct {
    std::string script;
    std::string last;
  } cases[] = {
      {"\xEF\xBB\xBF"
       "dump\n",
       "0 forms Form1*"},
      {"\xEF\xBB\xBF# a comment first\r\ndump\r\n", "0 forms Form1*"},
      {"dump\rjump\r", "error script:2: unknown command \"jump\""},
      {"dump\r\njump\r\n", "error script:2: unknown command \"jump\""},
      {"dump\r\n\r\rdump\n\njump", "error script:6: unknown command \"jump\""},
      {"dump\n\r\njump", "error script:3: unknown command \"jump\""},
      // Only at the very start: further in, the mark is a character of the line.
      {"dump\n\xEF\xBB\xBF"
       "dump\n",
       "error script:2: unknown command \"\xEF\xBB\xBF"
       "dump\""},
      {"dump\n\xEF\xBB\xBF\xFF\n", "error script:2: the line is not UTF-8 text"},
      {"\r\n\r\n\rjump", "error script:4: unknown command \"jump\""},
      // Lines far longer than any buffer a reader might use.
      {"dump\n" + blanks + "\n#" + blanks + "\r\njump\r\n",
       "error script:4: unknown command \"jump\""},
      {"dump\n" + blanks + "jump" + blanks, "error script:2: unknown command \"jump\""},
  };
  for (const auto& c : cases) EXPECT_EQ(lastLine(c.script), c.last) << c.script.substr(0, 40);

  // A lone CR ends its line at once: nothing after it is read before the line is handed on.
  EXPECT_EQ(linesThroughPipe("a\rb\r\nc"), (std::vector<std::string>{"a", "b", "c"}));
}

TEST(ScriptLines, AWholeTextAndAPipeCutTheSameLines) {
  const std::string kMark = "\xEF\xBB\xBF";  // UTF-8's byte-order mark
  const std::string longLine(1 << 20, 'x');
  const struct {
    std::string text;
    std::vector<std::string> lines;
  } cases[] = {
      {"", {}},
      {"\n", {""}},
      {"\r\n\r\n", {"", ""}},
      {"\n\r", {"", ""}},
      {"\r\r\n\n", {"", "", ""}},
      {"dump\njump", {"dump", "jump"}},
      {"a\r\nb\r\n", {"a", "b"}},
      {"a\rb\r\nc\n", {"a", "b", "c"}},
      {kMark, {""}},
      {kMark + kMark + "a", {kMark + "a"}},
      {kMark + "a\n" + kMark + "b", {"a", kMark + "b"}},
      {"\xEF\xBB\r", {"\xEF\xBB"}},
      {std::string("a\0b\n\0", 5), {std::string("a\0b", 3), std::string(1, '\0')}},
      {longLine + "\r\n" + longLine, {longLine, longLine}},
  };
  for (const auto& c : cases) {
    const std::string shown = c.text.substr(0, 40);
    replay::TextLines whole(c.text);
    std::vector<std::string> lines;
    for (std::string line; whole.next(line);) lines.push_back(line);
    EXPECT_EQ(lines, c.lines) << replay::shown(shown);
    std::string after;
    EXPECT_FALSE(whole.next(after)) << "nothing after the end";
    EXPECT_EQ(linesThroughPipe(c.text), c.lines) << replay::shown(shown);
  }
}

TEST(ScriptLines, AScriptThatCannotBeReadToItsEndFailsAtTheLineItLost) {
  // The first lines arrive, then reading breaks off (a pipe's writer died, a disk error).
  class Broken final : public replay::LineSource {
   public:
    bool next(std::string& line) override {
      if (given_ == 2) return false;
      line = given_++ == 0 ? "# played so far" : "dump";
      return true;
    }
    bool failed() const override { return given_ == 2; }

   private:
    int given_ = 0;
  } script;
  std::string transcript;
  replay::Replay run(script, replay::appendTo(transcript), "piped.txt");
  const replay::Outcome outcome = run.run();
  EXPECT_EQ(outcome.status, 2);
  EXPECT_EQ(outcome.error, "piped.txt:3: the script cannot be read");
  EXPECT_NE(transcript.find("0 forms Form1*\n"), std::string::npos) << transcript;
}

TEST(ReplayLimits, ErrorsShowWordsEscapedAndCutShort) {
  const std::string longName(300, 'F');
  const struct {
    std::string script;
    std::string last;
  } cases[] = {
      {"click Form1.\x01\x1b[2J\n", "error script:1: Form1 has no control \"\\x01\\x1B[2J\""},
      {"jump\x7f\n", "error script:1: unknown command \"jump\\x7F\""},
      {"click " + longName + ".Image1\n",
       "error script:1: the game has no form \"" + std::string(40, 'F') + "\u2026\""},
      {"click Form1 " + repeated("１", 50) + " 0\n",
       "error script:1: \"" + repeated("１", 40) + "\u2026\" is not a whole number"},
      {"wait 1\x02\n", "error script:1: \"1\\x02\" is not a number of milliseconds"},
  };
  for (const auto& c : cases) EXPECT_EQ(lastLine(c.script), c.last);
  // Bytes that are no UTF-8 are escaped one by one, never copied as part of a character.
  EXPECT_EQ(replay::shown(std::string("d\xF6\0\0", 4)), "\"d\\xF6\\x00\\x00\"");
  EXPECT_EQ(replay::shown("\xE3\x81"), "\"\\xE3\\x81\"");
}

TEST(ReplayLimits, AClickOnWhatTheMouseCannotHitSaysWhy) {
  const struct {
    testing_support::Prelude start;
    std::string command;
    std::string reason;
  } cases[] = {
      {startAt("Form19"), "click Form19.Timer1", "Timer1 is a timer, which is not on screen"},
      {startAt("Form4"), "down Form4.Shape1",
       "Shape1 lets the mouse through to what lies under it"},
      {startAt("Form4"), "click Form4.Line1", "Line1 lets the mouse through to what lies under it"},
      {startAt("Form4"), "click F5.Text4", "Text4 lies outside its window"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(play(c.start, c.command + "\n").back(),
              "ignored " + c.command + " (" + c.reason + ")");
  }
}

TEST(ReplayLimits, TheStateWindowTakesNoTypingOnlyTheTwoAnswerBoxesDo) {
  const struct {
    testing_support::Prelude start;
    std::string command;
    std::string ignoredBecause;  // empty: the input is taken
  } cases[] = {
      {startAt("Form4"), "type F5.Text1 \"5\"",
       "Text1 lies outside its window and cannot take "
       "the focus"},
      {startAt("Form4"), "type F5.Text16 \"1\"",
       "Text16 lies outside its window and cannot take "
       "the focus"},
      {startAt("Form4"), "key F5.Text4 enter",
       "Text4 lies outside its window and cannot take "
       "the focus"},
      {startAt("Form19"), "type Form19.Text1 \"ごめんなさい\"", ""},
      {startAt("Form28"), "type Form28.Text1 \"3\"", ""},
  };
  for (const auto& c : cases) {
    const auto lines = play(c.start, c.command + "\ndump\n");
    if (c.ignoredBecause.empty()) {
      EXPECT_FALSE(lines.front().starts_with("ignored")) << c.command;
    } else {
      EXPECT_EQ(lines.front(), "ignored " + c.command + " (" + c.ignoredBecause + ")");
      EXPECT_EQ(lines.at(1), stateLine()) << "the slot keeps its value";
    }
  }
}

TEST(ReplaySet, WritesASlotDirectlyAndLoadsTheStateWindowOnFirstUse) {
  EXPECT_EQ(withoutTimes(replayLines("set F5.Text4 \"500\"\nset F5.Text14 \"say \\\"1\\\"\"\n"
                                     "dump\n")),
            (std::vector<std::string>{"load Form1", "show Form1", "set F5.Text4 \"500\"", "load F5",
                                      "set F5.Text14 \"say \\\"1\\\"\"",
                                      stateLine({{Slot::Money, "500"}, {Slot::Candy, "say \"1\""}}),
                                      "forms Form1* F5"}));
  // Not input: it goes through while a message box waits for the player, and closes nothing.
  const auto lines = play(startAt("Form4"), "click Form4.Image3\nset F5.Text3 \"7\"\ndump\n");
  ASSERT_GE(lines.size(), 4u);
  EXPECT_TRUE(lines.at(lines.size() - 4).starts_with("msgbox")) << lines.at(lines.size() - 4);
  EXPECT_EQ(lines.at(lines.size() - 3), "set F5.Text3 \"7\"");
  EXPECT_EQ(lines.at(lines.size() - 2), stateLine({{Slot::Bombs, "7"}}));
}

TEST(ReplaySet, OnlyTheSixteenSlotsAndOnlyQuotedValues) {
  const struct {
    std::string script;
    std::string last;
  } cases[] = {
      {"set F5.Text17 \"1\"\n",
       "error script:1: only F5.Text1 to F5.Text16 can be set, not "
       "\"F5.Text17\""},
      {"set F5.Text01 \"1\"\n",
       "error script:1: only F5.Text1 to F5.Text16 can be set, not "
       "\"F5.Text01\""},
      {"set Form4.Label1 \"1\"\n",
       "error script:1: only F5.Text1 to F5.Text16 can be set, not "
       "\"Form4.Label1\""},
      {"set F5.Label2 \"1\"\n",
       "error script:1: only F5.Text1 to F5.Text16 can be set, not "
       "\"F5.Label2\""},
      {"set F5.Text4 500\n", "error script:1: the text must be written in double quotes"},
      {"set F5.Text4\n",
       "error script:1: wrong number of arguments; usage: set F5.TextN \"VALUE\""},
  };
  for (const auto& c : cases) EXPECT_EQ(lastLine(c.script), c.last);
}

}  // namespace
