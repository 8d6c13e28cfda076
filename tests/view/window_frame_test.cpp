// The frame the game draws around its windows where the window system draws none: the client
// area within it shows and takes the pointer exactly as without it, the whole title shows, the
// close box closes as a window manager's does, and the title bar moves the window. (A message
// box's close box: message_box_test.cpp.)
#include "view_qt/window_frame.h"

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QImage>
#include <QPushButton>
#include <QTest>
#include <QWindow>
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>

#include "core/screen.h"
#include "view/view_support.h"
#include "view_qt/form_window.h"
#include "view_qt/game.h"
#include "view_qt/look.h"

namespace {

using namespace core;
using view::WindowFrame;
using view_testing::FakeClock;
using view_testing::NullHost;

QImage picture(QWidget& w, const QRect& part) {
  QImage image(part.size(), QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  w.render(&image, QPoint(), QRegion(part));
  return image;
}

// The largest difference of a colour channel between two pictures of the same size. The edges of
// antialiased outlines (the title's big letters) can round a shade differently at another offset
// in the window; anything drawn in another place differs by far more.
int largestDifference(const QImage& a, const QImage& b) {
  if (a.size() != b.size()) return 255;
  int largest = 0;
  for (int y = 0; y < a.height(); ++y) {
    for (int x = 0; x < a.width(); ++x) {
      const QColor p = a.pixelColor(x, y), q = b.pixelColor(x, y);
      largest = std::max({largest, std::abs(p.red() - q.red()), std::abs(p.green() - q.green()),
                          std::abs(p.blue() - q.blue())});
    }
  }
  return largest;
}

// The first and the last column of the title bar where the caption shows: where the bar with its
// title differs from the bar without.
std::pair<int, int> captionColumns(QWidget& window, const QRect& bar) {
  const QImage with = picture(window, bar);
  const QString title = window.windowTitle();
  window.setWindowTitle(QString());
  const QImage without = picture(window, bar);
  window.setWindowTitle(title);
  int first = -1, last = -1;
  for (int x = 0; x < bar.width(); ++x) {
    for (int y = 0; y < bar.height(); ++y) {
      if (with.pixel(x, y) == without.pixel(x, y)) continue;
      if (first < 0) first = bar.left() + x;
      last = bar.left() + x;
    }
  }
  return {first, last};
}

TEST(WindowFrame, EveryScreenShowsItsClientAreaAsUnframedAndItsWholeTitle) {
  NullHost host;
  Runtime runtime(host);
  addAllForms(runtime);
  for (Form* form : runtime.forms()) {
    SCOPED_TRACE(form->name());
    view::FormWindow plain(*form, nullptr), framed(*form, nullptr);
    auto* frame = new WindowFrame(framed);
    for (QWidget* w : {static_cast<QWidget*>(&plain), static_cast<QWidget*>(&framed)}) {
      w->setAttribute(Qt::WA_DontShowOnScreen);
      w->show();
    }
    const QSize client = plain.size();
    const QRect inside(QPoint(WindowFrame::kMargins.left(), WindowFrame::kMargins.top()), client);
    EXPECT_EQ(framed.height(), client.height() + 25);
    EXPECT_GE(framed.width(), client.width() + 6);
    EXPECT_EQ(framed.minimumSize(), framed.maximumSize()) << "still fixed in size";
    EXPECT_LE(largestDifference(picture(plain, plain.rect()), picture(framed, inside)), 8)
        << "the client area differs in a frame";

    // The title whole, left of the close box (the state window is narrower than its title).
    const auto [first, last] = captionColumns(framed, frame->titleBar());
    ASSERT_GE(first, 0) << "no caption";
    QFont bold = view::fontFor(core::Font{});
    bold.setBold(true);
    // Glyphs fill their advance less a pixel or two at each side; a character cut off is more.
    EXPECT_GE(last - first + 1 + 4, QFontMetrics(bold).horizontalAdvance(framed.windowTitle()))
        << "the caption is cut off";
    EXPECT_LT(last, frame->closeBox().left());
    EXPECT_TRUE(framed.rect().contains(frame->closeBox()));
  }
}

struct FramedGame {
  FakeClock clock;
  std::ostringstream transcript;
  std::unique_ptr<view::Game> game;
  FramedGame() {
    view::GameOptions options;
    options.clock = clock.source();
    options.transcript = &transcript;
    options.ownFrames = true;
    game = std::make_unique<view::Game>(options);
    game->start("Form1");
  }
};

TEST(WindowFrame, ThePointerReachesTheFormAtTheSamePointInAFramedWindow) {
  FramedGame g;
  view::FormWindow* title = g.game->window("Form1");
  ASSERT_NE(title, nullptr);
  ASSERT_NE(title->findChild<WindowFrame*>(), nullptr);
  // The photograph (from 40 pixels in) starts the game; two pixels left of it, nothing happens.
  const QPoint inside(WindowFrame::kMargins.left(), WindowFrame::kMargins.top());
  view_testing::click(*title, inside + QPoint(38, 200));
  EXPECT_EQ(g.game->window("Form3"), nullptr) << "a click beside the photograph started the game";
  view_testing::click(*title, inside + QPoint(173, 234));
  EXPECT_NE(g.game->window("Form3"), nullptr);
}

TEST(WindowFrame, TheCloseBoxClosesWhereItIsReleased) {
  FramedGame g;
  view::FormWindow* title = g.game->window("Form1");
  ASSERT_NE(title, nullptr);
  auto* frame = title->findChild<WindowFrame*>();
  ASSERT_NE(frame, nullptr);
  const QPoint close = frame->closeBox().center();
  // Pressed, then let go elsewhere: nothing.
  view_testing::press(*title, close);
  view_testing::move(*title, close + QPoint(0, 40));
  view_testing::release(*title, close + QPoint(0, 40));
  EXPECT_FALSE(g.game->runtime().ended());
  // A press on the title bar is no press on the form.
  view_testing::click(*title, frame->titleBar().topLeft() + QPoint(40, 9));
  EXPECT_EQ(g.transcript.str().find("close"), std::string::npos);
  // Pressed and released on it: closed as by the window manager, the program ends.
  view_testing::click(*title, close);
  EXPECT_TRUE(g.game->runtime().ended());
}

TEST(WindowFrame, DraggingTheTitleBarMovesTheWindow) {
  FramedGame g;
  view::FormWindow* title = g.game->window("Form1");
  ASSERT_NE(title, nullptr);
  auto* frame = title->findChild<WindowFrame*>();
  ASSERT_NE(frame, nullptr);
  const QPoint before = title->pos();
  const QPoint grab = frame->titleBar().topLeft() + QPoint(60, 9);
  view_testing::press(*title, grab);
  view_testing::move(*title, grab + QPoint(50, 30));
  // The window follows the pointer: it is let go over the same point of the window.
  view_testing::release(*title, grab);
  EXPECT_EQ(title->pos() - before, QPoint(50, 30));
  EXPECT_EQ(g.game->window("Form3"), nullptr) << "the drag reached the form";
}

}  // namespace
