// What the window manager is told about the game's windows, and what it sees them do: message
// boxes owned by the window they block, a state window that never takes the focus, and windows
// that stay put when a handler refreshes them.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "view/view_support.h"
#include "view_qt/game.h"

namespace {

using namespace core;
using view_testing::FakeClock;

// The last line of the opening: the map of section 1, and the state window shown after it.
void openTheTown(Runtime& runtime) {
  runtime.unload(runtime.form("Form1"));
  runtime.show(runtime.form("Form4"));
  runtime.show(runtime.form("F5"));
}

// The game as a handler run from the title leaves it, by default as the opening does.
struct Town {
  FakeClock clock;
  std::ostringstream record;
  std::function<void(view::MessageBox&)> onBox;
  std::unique_ptr<view::Game> game;

  explicit Town(const std::function<void(Runtime&)>& fromTheTitle = openTheTown,
                std::function<void(view::MessageBox&)> onBoxMeanwhile = {},
                bool focusedAsTheyMap = false)
      : onBox(std::move(onBoxMeanwhile)) {
    view::GameOptions options;
    options.focusedAsTheyMap = focusedAsTheyMap;
    options.clock = clock.source();
    options.record = &record;
    options.messageBoxShown = [this](view::MessageBox& box) {
      QTimer::singleShot(0, &box, [this, &box] {
        if (onBox) onBox(box);
        box.okButton()->click();
      });
    };
    game = std::make_unique<view::Game>(options);
    game->start("Form1");
    // The player clicks the title once it is on screen, with the focus.
    EXPECT_TRUE(QTest::qWaitFor(
        [this] { return QGuiApplication::focusWindow() == game->window("Form1")->windowHandle(); },
        2000));
    handler(fromTheTitle);
    QApplication::processEvents();
    // Where windows are focused as they map, some wait for the state window to be on screen.
    EXPECT_TRUE(QTest::qWaitFor([this] { return everyShownFormOnScreen(); }, 2000));
  }
  bool everyShownFormOnScreen() const {
    for (const char* name : {"Form1", "Form4", "F5"}) {
      const view::FormWindow* w = game->window(name);
      if (w != nullptr && w->form().visible() != w->isVisible()) return false;
    }
    return true;
  }
  view::FormWindow& map() const { return *game->window("Form4"); }
  view::FormWindow& state() const { return *game->window("F5"); }
  void handler(const std::function<void(Runtime&)>& body) {
    Runtime& runtime = game->runtime();
    runtime.perform([&] { body(runtime); });
  }
};

TEST(WindowManager, MessageBoxesBelongToTheWindowTheyBlock) {
  Town town;
  view::MessageBox* outer = nullptr;
  QWindow* outerWindow = nullptr;  // the boxes are gone by the time they are compared
  std::vector<std::pair<QWidget*, QWindow*>> owners;  // the owner, and what the system is told
  town.onBox = [&](view::MessageBox& box) {
    owners.emplace_back(box.parentWidget(), box.windowHandle()->transientParent());
    EXPECT_FALSE(box.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(box.windowFlags() & Qt::WindowMaximizeButtonHint);
    if (outer == nullptr) {
      outer = &box;
      outerWindow = box.windowHandle();
      town.game->runtime().msgbox("inner");  // as a timer's box opens while this one is open
    }
  };
  town.handler([](Runtime& runtime) { runtime.msgbox("outer"); });
  ASSERT_EQ(owners.size(), 2u);
  EXPECT_EQ(owners[0].first, &town.map()) << "the map, not the state window shown after it";
  EXPECT_EQ(owners[0].second, town.map().windowHandle());
  EXPECT_EQ(owners[1].first, outer);
  EXPECT_EQ(owners[1].second, outerWindow);
}

TEST(WindowManager, ActivatingABlockedWindowBringsItsMessageBoxBack) {
  Town town;
  bool backInFront = false;
  town.onBox = [&](view::MessageBox& box) {
    box.showMinimized();
    QApplication::processEvents();
    // The player clicks the map, or picks it in a task bar.
    town.map().activateWindow();
    QApplication::processEvents();
    backInFront = !(box.windowState() & Qt::WindowMinimized) && box.isVisible() &&
                  QGuiApplication::focusWindow() == box.windowHandle();
  };
  town.handler([](Runtime& runtime) { runtime.msgbox("モーリンはペットボトルを見つけた！！"); });
  EXPECT_TRUE(backInFront);
}

TEST(WindowManager, TheStateWindowNeverTakesTheFocusNorTypedKeys) {
  Town town;
  view::FormWindow& state = town.state();
  EXPECT_TRUE(state.testAttribute(Qt::WA_ShowWithoutActivating));
  EXPECT_TRUE(state.windowFlags() & Qt::WindowDoesNotAcceptFocus);
  EXPECT_NE(QGuiApplication::focusWindow(), state.windowHandle());
  EXPECT_EQ(QApplication::activeWindow(), &town.map()) << "the map keeps the focus";
  int boxes = 0;
  for (QWidget* w : state.findChildren<QWidget*>()) {
    EXPECT_EQ(w->focusPolicy(), Qt::NoFocus) << w->metaObject()->className();
    if (auto* edit = qobject_cast<QLineEdit*>(w)) {
      ++boxes;
      const QString before = edit->text();
      QTest::keyClicks(edit, QStringLiteral("5"));
      EXPECT_EQ(edit->text(), before);
    }
  }
  EXPECT_EQ(boxes, 16);
  EXPECT_EQ(town.record.str().find("type"), std::string::npos) << town.record.str();
}

// The game's windows in the order they come on screen.
class ShownWindows : public QObject {
 public:
  ShownWindows() { QCoreApplication::instance()->installEventFilter(this); }
  ~ShownWindows() override { QCoreApplication::instance()->removeEventFilter(this); }
  ShownWindows(const ShownWindows&) = delete;
  ShownWindows& operator=(const ShownWindows&) = delete;
  std::vector<std::string> names;

 protected:
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() != QEvent::Show) return false;
    if (auto* w = dynamic_cast<view::FormWindow*>(o)) names.push_back(w->form().name());
    if (dynamic_cast<view::MessageBox*>(o) != nullptr) names.push_back("message box");
    return false;
  }
};

// Some window systems (weston and mutter among them) give the keyboard to the window that opens
// last, whatever it asks for: the state window, which the same handler shows, opens first. Where
// the game knows that every window is focused as it maps (mutter), the windows the player plays
// in, and the boxes over them, wait until the state window is on screen; each box once.
TEST(WindowManager, TheWindowThePlayerPlaysInOpensLastAndKeepsTheFocus) {
  struct Case {
    const char* name;
    std::function<void(Runtime&)> handler;
    std::vector<std::string> shown;
    const char* front;
  };
  const Case cases[] = {
      {"the opening", openTheTown, {"Form1", "F5", "Form4"}, "Form4"},
      {"the opening, then a message",
       [](Runtime& r) {
         openTheTown(r);
         r.msgbox("休業中だ");
       },
       {"Form1", "F5", "Form4", "message box"},
       "Form4"},
      {"the title brought forward again",
       [](Runtime& r) {
         r.show(r.form("Form4"));
         r.show(r.form("F5"));
         r.show(r.form("Form1"));
       },
       {"Form1", "F5", "Form4"},
       "Form1"},
  };
  for (const bool focusedAsTheyMap : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (focusedAsTheyMap ? ", focused as they map" : ""));
      ShownWindows shown;
      std::vector<std::string> owners;
      Town town(
          c.handler,
          [&owners](view::MessageBox& box) {
            auto* owner = dynamic_cast<view::FormWindow*>(box.parentWidget());
            ASSERT_NE(owner, nullptr);
            EXPECT_TRUE(owner->isVisible());
            EXPECT_EQ(box.windowHandle()->transientParent(), owner->windowHandle());
            owners.push_back(owner->form().name());
          },
          focusedAsTheyMap);
      EXPECT_EQ(shown.names, c.shown);
      view::FormWindow* front = town.game->window(c.front);
      EXPECT_EQ(town.game->frontWindow(), front);
      const auto boxes =
          static_cast<std::size_t>(std::count(c.shown.begin(), c.shown.end(), "message box"));
      EXPECT_EQ(owners, std::vector<std::string>(boxes, c.front));
      // Once a box is answered the window system hands the focus back to the window it blocked.
      if (boxes == 0) {
        EXPECT_EQ(QApplication::activeWindow(), front);
      }
    }
  }
}

TEST(WindowManager, AWindowThatATickShowsUnderAMessageBoxOpensWhenTheTickIsDone) {
  Town town;
  bool onScreen = false;
  town.onBox = [&](view::MessageBox&) {
    town.handler([](Runtime& r) { r.show(r.form("Form5")); });  // as a timer's handler does
    onScreen = town.game->window("Form5")->isVisible();
  };
  town.handler([](Runtime& r) { r.msgbox("休業中だ"); });
  EXPECT_TRUE(onScreen) << "not only once the box is answered";
}

// Counts how often a window leaves the screen.
class HideCounter : public QObject {
 public:
  int hides = 0;

 protected:
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Hide) ++hides;
    return false;
  }
};

TEST(WindowManager, AFormUnloadedAndShownAgainByOneHandlerStaysWhereItIs) {
  struct Case {
    const char* name;
    std::function<void(Runtime&)> handler;
    bool visible;
    int hides;
  };
  const Case cases[] = {
      {"refreshed (the bottle spot)",
       [](Runtime& r) {
         r.unload(r.form("Form4"));
         r.show(r.form("Form4"));
       },
       true, 0},
      {"refreshed, then a message over it",
       [](Runtime& r) {
         r.unload(r.form("Form4"));
         r.show(r.form("Form4"));
         r.msgbox("モーリンはペットボトルを見つけた！！");
       },
       true, 0},
      {"left for another screen", [](Runtime& r) { r.unload(r.form("Form4")); }, false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Town town;
    view::FormWindow& map = town.map();
    map.move(map.pos() + QPoint(7, 5));  // where the player dragged it
    const QPoint where = map.pos();
    const WId native = map.winId();
    HideCounter counter;
    map.installEventFilter(&counter);
    town.handler(c.handler);
    QApplication::processEvents();
    EXPECT_EQ(map.isVisible(), c.visible);
    EXPECT_EQ(counter.hides, c.hides);
    if (c.visible) {
      EXPECT_EQ(map.winId(), native);
      EXPECT_EQ(map.pos(), where);
    }
    map.removeEventFilter(&counter);
  }
}

// The quit question shown again by a second 終了 while the title, clicked, covers it: it comes
// forward with the focus. Where every window is focused as it maps and the game's own requests
// are refused (mutter), it opens anew rather than ask.
TEST(WindowManager, AWindowShownAgainBehindAnotherComesForwardWithTheFocus) {
  for (const bool focusedAsTheyMap : {false, true}) {
    SCOPED_TRACE(focusedAsTheyMap ? "focused as they map" : "on request");
    const auto quitQuestion = [](Runtime& r) { r.show(r.form("Form2")); };
    Town town(quitQuestion, {}, focusedAsTheyMap);
    view::FormWindow& title = *town.game->window("Form1");
    view::FormWindow& question = *town.game->window("Form2");
    ASSERT_TRUE(QTest::qWaitFor([&] { return question.isActiveWindow(); }, 2000));
    title.activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return title.isActiveWindow(); }, 2000));
    HideCounter counter;
    question.installEventFilter(&counter);
    town.handler(quitQuestion);
    EXPECT_TRUE(QTest::qWaitFor([&] { return question.isActiveWindow(); }, 2000));
    EXPECT_TRUE(question.isVisible());
    EXPECT_EQ(counter.hides, focusedAsTheyMap ? 1 : 0);
    question.removeEventFilter(&counter);
  }
}

}  // namespace
