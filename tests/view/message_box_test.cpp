// Message boxes in real windows: how they look, how they are answered, and what goes on while
// one is open.
#include "view_qt/message_box.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "view/view_support.h"
#include "view_qt/game.h"
#include "view_qt/window_frame.h"

namespace {

using namespace core;
using view_testing::FakeClock;

// A text with a tag and an entity in it must reach the label letter for letter; the title is the
// game's own and does not come from the text.
TEST(MessageBox, HasTheGamesTitleTheTextAndOneOkButton) {
  view::MessageBox box(QStringLiteral("なに？こうしてやる！ <b>&amp;</b>"));
  EXPECT_EQ(box.windowTitle(), QStringLiteral("ドカスカ2"));
  const auto buttons = box.findChildren<QAbstractButton*>();
  ASSERT_EQ(buttons.size(), 1);
  EXPECT_EQ(buttons.front()->text(), QStringLiteral("OK"));
  const auto labels = box.findChildren<QLabel*>();
  ASSERT_EQ(labels.size(), 1) << "text only, no icon";
  EXPECT_EQ(labels.front()->text(), QStringLiteral("なに？こうしてやる！ <b>&amp;</b>"));
  EXPECT_EQ(labels.front()->textFormat(), Qt::PlainText) << "a message is never markup";
}

// Each of these texts is narrower than the title, down to the two letters of "OK", so the box's
// width has to come from its title.
TEST(MessageBox, ShortMessagesStillShowTheWholeTitle) {
  for (const char* text : {"薬局だ！！", "試すか？", "終わりです。", "OK"}) {
    SCOPED_TRACE(text);
    view::MessageBox box(QString::fromUtf8(text));
    box.placeOnScreen();
    EXPECT_GE(box.width(), view::MessageBox::minimumWidthForTitle(box.windowTitle(), box.font()));
    // The title bar's own font is bold and a little larger than the message's.
    QFont bold = box.font();
    bold.setBold(true);
    // The box must be wider than the bold title by more than 3 × 24 = 72 px.
    EXPECT_GT(box.width(), QFontMetrics(bold).horizontalAdvance(box.windowTitle()) + 3 * 24);
  }
}

// A form with a clock-driven log: its timer writes each tick, and can end the program.
class Clockwork : public Form {
 public:
  // The form holds the log by reference, so the vector must outlive it; Bench owns both.
  Clockwork(Runtime& runtime, std::vector<std::string>& log) : Form(runtime, design()), log_(log) {
    on("Tick", Event::Timer, [this] { Tick_Timer(); });
  }
  // Set by a test so that the next tick ends the program from inside the timer.
  bool endOnTick = false;

 private:
  static FormDesign design() {
    FormDesign f;
    f.name = "Clockwork";
    f.width = 1500;
    f.height = 1500;
    f.controls = {timer("Tick", 100)};
    return f;
  }
  void Tick_Timer() {
    // now() is in microseconds; dividing by 1000 logs milliseconds, so a tick at 100000 writes
    // "tick at 100".
    log_.push_back("tick at " + std::to_string(runtime().host().now() / 1000));
    if (endOnTick) end();
  }
  std::vector<std::string>& log_;
};

// Builds a Game with one Clockwork form on a fake clock, and keeps the recording and the
// transcript as strings for the checks.
struct Bench {
  FakeClock clock;
  std::vector<std::string> log;
  std::ostringstream record;
  std::ostringstream transcript;
  // Null until the game calls install; the runtime owns the form, so this pointer only borrows it.
  Clockwork* form = nullptr;
  std::unique_ptr<view::Game> game;

  explicit Bench(std::function<void(view::MessageBox&)> answer, bool ownFrames = false) {
    view::GameOptions options;
    options.ownFrames = ownFrames;
    options.clock = clock.source();
    options.record = &record;
    options.transcript = &transcript;
    options.install = [this](Runtime& runtime) {
      auto f = std::make_unique<Clockwork>(runtime, log);
      form = f.get();
      runtime.add(std::move(f));
    };
    options.messageBoxShown = [answer](view::MessageBox& box) {
      // A zero-delay single shot calls the answer from the event loop once the box is shown, and
      // it never fires if the box is destroyed first.
      QTimer::singleShot(0, &box, [answer, &box] { answer(box); });
    };
    game = std::make_unique<view::Game>(options);
    game->start("Clockwork");
  }
  MsgBoxResult ask(const std::string& text) {
    MsgBoxResult result = MsgBoxResult::Ok;
    // The lambda writes result by reference, so ask reports msgbox's answer only if perform has
    // run the lambda by the time it returns.
    game->runtime().perform([&] { result = game->runtime().msgbox(text); });
    return result;
  }
};

// Each way of answering gives a result and one line, and that same line appears in the recording
// and in the transcript.
TEST(MessageBox, AnswersOkOrClosed) {
  struct Case {
    const char* how;
    std::function<void(view::MessageBox&)> answer;
    MsgBoxResult result;
    const char* line;  // in the recording and the transcript
    bool ownFrames = false;
  };
  const Case cases[] = {
      {"OK clicked", [](view::MessageBox& b) { QTest::mouseClick(b.okButton(), Qt::LeftButton); },
       MsgBoxResult::Ok, "ok"},
      {"Enter", [](view::MessageBox& b) { QTest::keyClick(&b, Qt::Key_Return); }, MsgBoxResult::Ok,
       "ok"},
      {"Escape", [](view::MessageBox& b) { QTest::keyClick(&b, Qt::Key_Escape); },
       MsgBoxResult::Closed, "close msgbox"},
      {"close box", [](view::MessageBox& b) { b.close(); }, MsgBoxResult::Closed, "close msgbox"},
      {"its own close box, where the window system frames none",
       [](view::MessageBox& b) {
         // Without a frame nothing is clicked, and the checks for this case fail.
         auto* frame = b.findChild<view::WindowFrame*>();
         if (frame != nullptr) view_testing::click(b, frame->closeBox().center());
       },
       MsgBoxResult::Closed, "close msgbox", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    Bench bench(c.answer, c.ownFrames);
    EXPECT_EQ(bench.ask("hello"), c.result);
    EXPECT_EQ(bench.record.str(), std::string("# dokasuka2 --record\n") + c.line + "\n");
    // The transcript prefixes the line with the time, 0, because the clock never advanced.
    EXPECT_NE(bench.transcript.str().find(std::string("0 ") + c.line + "\n"), std::string::npos)
        << bench.transcript.str();
    EXPECT_TRUE(bench.game->messageBoxes().empty());
  }
}

TEST(MessageBox, TimersTickWhileItIsOpen) {
  Bench* self = nullptr;
  // self is filled in after the constructor, because the lambda needs a Bench that is still being
  // built. The callback runs only later, from the event loop.
  Bench bench([&self](view::MessageBox& box) {
    // 350 ms with a wake runs the 100 ms timer at 100, 200 and 300. The further 20 ms has no wake
    // and no tick, and brings the clock to 370, which is recorded as "wait 370" before "ok".
    self->clock.advance(350);
    self->game->wake();
    self->clock.advance(20);
    box.okButton()->click();
  });
  self = &bench;
  bench.ask("wait");
  EXPECT_EQ(bench.log, (std::vector<std::string>{"tick at 100", "tick at 200", "tick at 300"}));
  EXPECT_EQ(bench.record.str(), "# dokasuka2 --record\nwait 370\nok\n");
}

TEST(MessageBox, TheEndOfTheProgramClosesItAndEveryWindow) {
  Bench* self = nullptr;
  Bench bench([&self](view::MessageBox&) {
    // The tick at 100 ms ends the program while the box is open. Nothing clicks OK, so the end
    // alone must close the box and the form's window.
    self->form->endOnTick = true;
    self->clock.advance(100);
    self->game->wake();
  });
  self = &bench;
  bench.ask("bye");
  EXPECT_TRUE(bench.game->runtime().ended());
  EXPECT_TRUE(bench.game->messageBoxes().empty());
  EXPECT_FALSE(bench.game->window("Clockwork")->isVisible());
  EXPECT_NE(bench.transcript.str().find("100 end\n"), std::string::npos) << bench.transcript.str();
}

}  // namespace
