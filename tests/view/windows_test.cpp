// The real windows: their sizes, where the mouse lands, and the faces text is drawn in.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QFontInfo>
#include <QImage>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/screen.h"
#include "view/view_support.h"
#include "view_qt/caption.h"
#include "view_qt/game.h"
#include "view_qt/look.h"

namespace {

using namespace core;
using view_testing::FakeClock;
using view_testing::NullHost;

// The designs of every screen of the game.
std::vector<FormDesign> gameDesigns() {
  NullHost host;
  Runtime runtime(host);
  addAllForms(runtime);
  std::vector<FormDesign> designs;
  for (Form* f : runtime.forms()) designs.push_back(f->design());
  return designs;
}

// A form laid out like a screen, whose every control logs what reaches it.
class Probe : public Form {
 public:
  Probe(Runtime& runtime, FormDesign design, std::vector<std::string>& log)
      : Form(runtime, std::move(design)) {
    for (const auto& c : controls()) {
      if (c->kind() == Kind::Timer) continue;
      const std::string name = c->name();
      on(name, Event::MouseDown, [&log, name] { log.push_back(name + " down"); });
      on(name, Event::Click, [&log, name] { log.push_back(name + " click"); });
      on(name, Event::MouseMove, [&log, name] { log.push_back(name + " move"); });
    }
  }
};

// Controls stacked every way the screens stack them, and then some.
FormDesign stack() {
  FormDesign f;
  f.name = "Stack";
  f.width = 4500;
  f.height = 3000;
  f.controls = {
      image("Photo", "Form1_Image1", {0, 0, 3990, 3000}),
      label("Caption", "in front of the photo", {300, 300, 1500, 600}),
      button("OverPhoto", "OK", {600, 600, 1200, 600}),
      button("Hidden", "hidden", {2400, 300, 900, 600}).hidden(),
      button("UnderBox", "under", {1800, 1500, 900, 600}),
      pictureBox("Box", "Form4_Image8", {2100, 1200, 1800, 1500}),
      image("BoxChild", "Form4_Image9", {150, 150, 600, 600}).inside("Box"),
      button("BoxButton", "in", {900, 600, 1200, 600}).inside("Box"),  // sticks out of the box
      textBox("Text", "typed", {300, 2400, 1500, 300}),
      label("Behind", "covered by the box", {3600, 1500, 900, 600}),
      shape("Frame", {0, 0, 4500, 3000}),
  };
  return f;
}

TEST(Windows, ClientAreaIsTheDesignSizeInPixelsForEveryScreen) {
  for (const FormDesign& design : gameDesigns()) {
    SCOPED_TRACE(design.name);
    FakeClock clock;
    view::GameOptions options;
    options.clock = clock.source();
    // Screens greet with messages as they load: OK them all.
    options.messageBoxShown = [](view::MessageBox& box) {
      QTimer::singleShot(0, box.okButton(), &QPushButton::click);
    };
    view::Game game(options);
    game.start("Form1");
    Runtime& runtime = game.runtime();
    runtime.perform([&] { runtime.show(runtime.form(design.name)); });
    view::FormWindow* w = game.window(design.name);
    ASSERT_NE(w, nullptr);
    const QSize expected(design.width / kTwipsPerPixel, design.height / kTwipsPerPixel);
    EXPECT_EQ(w->size(), expected);
    EXPECT_EQ(w->minimumSize(), expected) << "the player cannot resize it";
    EXPECT_EQ(w->maximumSize(), expected);
    EXPECT_EQ(w->windowTitle().toStdString(), design.caption);
    EXPECT_FALSE(w->windowFlags() & Qt::WindowMaximizeButtonHint) << "fixed in size";
  }
}

// What an input method's front end asks before it composes in the focused box.
bool composes(QWidget* box) {
  QInputMethodQueryEvent query(Qt::ImEnabled);
  QCoreApplication::sendEvent(box, &query);
  return query.value(Qt::ImEnabled).toBool();
}

TEST(Windows, ThePhaseBoxTakesNoCompositionTheLetterBoxDoes) {
  struct Case {
    const char* form;
    bool composes;
    bool prefersNumbers;
  };
  for (const Case& c : {Case{"Form28", false, true}, Case{"Form19", true, false}}) {
    SCOPED_TRACE(c.form);
    view::GameOptions options;
    options.messageBoxShown = [](view::MessageBox& box) {
      QTimer::singleShot(0, box.okButton(), &QPushButton::click);
    };
    view::Game game(options);
    game.start("Form1");
    Runtime& runtime = game.runtime();
    runtime.perform([&] { runtime.show(runtime.form(c.form)); });
    QWidget* box = game.window(c.form)->widgetOf("Text1");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(composes(box), c.composes);
    EXPECT_EQ(bool(box->inputMethodHints() & Qt::ImhPreferNumbers), c.prefersNumbers);
  }
}

// Full-width digits that reach the phase box anyway (typed in an input method's full-width
// mode, pasted) are the digits they show, in the box and to the battle; and a composition left
// in it when the player clicks 攻撃 is what the press reads, not something drawn but not held.
TEST(Windows, ThePhaseBoxHoldsTheDigitsItShows) {
  enum Press { Starts, Stops, DoesNothing };
  struct Case {
    const char* what;
    std::function<void(QLineEdit&)> enter;
    const char* held;  // what the box holds before 攻撃 is pressed
    Press press;
  };
  const auto typeKey = [](const QString& text) {
    return [text](QLineEdit& box) {
      box.selectAll();
      QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, text);
      QCoreApplication::sendEvent(&box, &key);
    };
  };
  const auto paste = [](const QString& text) {
    return [text](QLineEdit& box) {
      QGuiApplication::clipboard()->setText(text);
      box.selectAll();
      box.paste();
    };
  };
  // Emptied first, so that only the composition can make the press start the number.
  const auto compose = [](const QString& text) {
    return [text](QLineEdit& box) {
      box.selectAll();
      box.del();
      QInputMethodEvent preedit(text, {});
      QCoreApplication::sendEvent(&box, &preedit);
    };
  };
  const Case cases[] = {
      {"a full-width digit typed", typeKey(QStringLiteral("１")), "1", Stops},
      {"an ASCII digit typed", typeKey(QStringLiteral("0")), "0", Starts},
      {"full-width digits pasted", paste(QStringLiteral("１０")), "10", DoesNothing},
      {"other full-width text pasted", paste(QStringLiteral("－１")), "－1", DoesNothing},
      {"a composition left behind", compose(QStringLiteral("０")), "", Starts},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FakeClock clock;
    int messages = 0;  // a stopped number is a blow, told in message boxes
    view::GameOptions options;
    options.clock = clock.source();
    options.messageBoxShown = [&messages](view::MessageBox& box) {
      ++messages;
      QTimer::singleShot(0, box.okButton(), &QPushButton::click);
    };
    view::Game game(options);
    game.start("Form28");
    view::FormWindow& w = *game.window("Form28");
    auto* box = qobject_cast<QLineEdit*>(w.widgetOf("Text1"));
    ASSERT_NE(box, nullptr);
    // The box has the focus, as a player typing into it.
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    box->setFocus();
    ASSERT_TRUE(box->hasFocus());
    Form& battle = game.runtime().form("Form28");
    c.enter(*box);
    EXPECT_EQ(battle.control("Text1").rawCaption(), c.held);
    EXPECT_EQ(box->text().toStdString(), c.held);
    // 攻撃 takes the focus from the box as it is pressed.
    view_testing::click(w, view_testing::pixelAt(1920 + 900, 8520 + 300));
    EXPECT_EQ(battle.control("Timer1").rawInterval(), c.press == Starts ? 1 : 0);
    EXPECT_EQ(messages > 0, c.press == Stops);
    const char* after = c.press == Starts ? "1" : c.press == Stops ? "0" : c.held;
    EXPECT_EQ(battle.control("Text1").rawCaption(), after);
    EXPECT_EQ(box->text().toStdString(), after);
  }
}

// The focus mark must stand out from the face it is drawn on, whatever its colour: half the
// points around the inside of the button, every other one, each far from the face's lightness.
TEST(Windows, TheFocusedButtonShowsADottedRectangleOnEveryFace) {
  QStyle* style = QApplication::style();
  for (const QRgb face : {QRgb(view::kFace), QRgb(0x000000), QRgb(0xFFFFFF), QRgb(0x808080),
                          QRgb(0x0000FF), QRgb(0xFFFF00)}) {
    SCOPED_TRACE(QColor(face).name().toStdString());
    auto marked = [&](bool focused) {
      QImage image(90, 41, QImage::Format_RGB32);
      image.fill(face);
      QStyleOptionButton option;
      option.rect = image.rect();
      option.state = QStyle::State_Enabled | QStyle::State_Raised;
      if (focused) option.state |= QStyle::State_HasFocus;
      option.palette.setColor(QPalette::Button, QColor(face));
      option.text = QStringLiteral("次");
      QPainter p(&image);
      style->drawControl(QStyle::CE_PushButton, &option, &p);
      p.end();
      const QRect ring = view::focusRing(option.rect);
      int standOut = 0, points = 0;
      for (int x = ring.left() + 2; x < ring.right() - 2; ++x) {
        for (int y : {ring.top(), ring.bottom()}) {
          ++points;
          const qreal lightness = QColor(image.pixel(x, y)).lightnessF();
          if (std::abs(lightness - QColor(face).lightnessF()) > 0.4) ++standOut;
        }
      }
      return 2.0 * standOut / points;
    };
    EXPECT_GT(marked(true), 0.9) << "every other point of the ring stands out";
    EXPECT_LT(marked(false), 0.2) << "and only when the button has the focus";
  }
}

// Every point of a grid over the window is hovered and clicked through the window system's
// path; what reaches the forms must be what the runtime's own hit-test names for that point.
TEST(Windows, TheMouseReachesTheControlTheRuntimeFindsThere) {
  std::vector<FormDesign> designs = gameDesigns();
  designs.push_back(stack());
  for (const FormDesign& design : designs) {
    SCOPED_TRACE(design.name);
    std::vector<std::string> log;
    FakeClock clock;
    view::GameOptions options;
    options.clock = clock.source();
    options.install = [&](Runtime& runtime) {
      runtime.add(std::make_unique<Probe>(runtime, design, log));
    };
    view::Game game(options);
    game.start(design.name);
    view::FormWindow* w = game.window(design.name);
    ASSERT_NE(w, nullptr);
    Form& form = game.runtime().form(design.name);
    std::vector<QPoint> points;
    // From 1: to the test library, the point 0,0 means the window's centre.
    for (int y = 1; y < w->height(); y += 12) {
      for (int x = 1; x < w->width(); x += 12) points.emplace_back(x, y);
    }
    if (design.name == "Form4") {  // every other pixel where the move icons overlap
      for (int y = 320; y < w->height(); y += 2) {
        for (int x = 180; x < 370; x += 2) points.emplace_back(x, y);
      }
    }
    int mismatches = 0;
    for (const QPoint px : points) {
      if (mismatches >= 5) break;
      const int x = px.x();
      const int y = px.y();
      const Control* target =
          game.runtime().hitTest(form, view::toTwips(x, 1), view::toTwips(y, 1));
      const std::string name = target != nullptr ? target->name() : "";
      const auto expect = [&](std::vector<std::string> events) {
        if (target == nullptr) events.clear();
        if (log == events) return;
        ++mismatches;
        ADD_FAILURE() << "at pixel " << x << "," << y << " the runtime names "
                      << (target ? name : "nothing") << ", the window delivered "
                      << ::testing::PrintToString(log);
      };
      // What lies on top is what takes the input.
      std::string onTop;
      for (const QWidget* at = w->childAt(px); at != nullptr && onTop.empty();
           at = at->parentWidget()) {
        for (const auto& c : form.controls()) {
          if (w->widgetOf(c->name()) == at) onTop = c->name();
        }
      }
      const std::string drawnBy = target == nullptr            ? ""
                                  : isWindowed(target->kind()) ? name
                                                               : target->design().container;
      if (onTop != drawnBy) {
        ++mismatches;
        ADD_FAILURE() << "at pixel " << x << "," << y << " the runtime names "
                      << (target ? name : "nothing") << ", the window shows "
                      << (onTop.empty() ? "the form" : onTop) << " on top";
      }
      log.clear();
      view_testing::move(*w, px);
      expect({name + " move"});
      log.clear();
      view_testing::click(*w, px);
      expect({name + " down", name + " click"});
    }
  }
}

// Every press of any button is a MouseDown; a press and release of the left one on the same
// control is a Click, the second of a fast double click too.
TEST(Windows, PressesAndClicksOfEveryButton) {
  const FormDesign design = stack();
  struct Case {
    const char* what;
    QPoint px;
    std::function<void(QWindow*, QPoint)> act;
    std::vector<std::string> log;
  };
  const Case cases[] = {
      {"right button on a push button",
       {60, 50},
       [](QWindow* w, QPoint p) { QTest::mouseClick(w, Qt::RightButton, {}, p); },
       {"OverPhoto down"}},
      {"middle button on an image",
       {10, 190},
       [](QWindow* w, QPoint p) { QTest::mouseClick(w, Qt::MiddleButton, {}, p); },
       {"Photo down"}},
      {"double click on a push button",
       {60, 50},
       [](QWindow* w, QPoint p) { QTest::mouseDClick(w, Qt::LeftButton, {}, p); },
       {"OverPhoto down", "OverPhoto click", "OverPhoto down", "OverPhoto click"}},
      {"double click in a picture box",
       {160, 100},
       [](QWindow* w, QPoint p) { QTest::mouseDClick(w, Qt::LeftButton, {}, p); },
       {"BoxChild down", "BoxChild click", "BoxChild down", "BoxChild click"}},
      {"double click on a text box",
       {50, 170},
       [](QWindow* w, QPoint p) { QTest::mouseDClick(w, Qt::LeftButton, {}, p); },
       {"Text down", "Text click", "Text down", "Text click"}},
      {"pressed on the photo, let go on the button",
       {10, 190},
       [](QWindow* w, QPoint p) {
         QTest::mousePress(w, Qt::LeftButton, {}, p);
         QTest::mouseRelease(w, Qt::LeftButton, {}, QPoint(60, 50));
       },
       {"Photo down"}},
      {"pressed on the button, let go on the photo",
       {60, 50},
       [](QWindow* w, QPoint p) {
         QTest::mousePress(w, Qt::LeftButton, {}, p);
         QTest::mouseRelease(w, Qt::LeftButton, {}, QPoint(10, 190));
       },
       {"OverPhoto down"}},
      {"Enter on the focused button",
       {},
       [](QWindow* w, QPoint) { QTest::keyClick(w, Qt::Key_Return); },
       {"OverPhoto click"}},
      {"Space on the focused button",
       {},
       [](QWindow* w, QPoint) { QTest::keyClick(w, Qt::Key_Space); },
       {"OverPhoto click"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> log;
    view::GameOptions options;
    options.install = [&](Runtime& runtime) {
      runtime.add(std::make_unique<Probe>(runtime, design, log));
    };
    view::Game game(options);
    game.start("Stack");
    view::FormWindow& w = *game.window("Stack");
    w.widgetOf("OverPhoto")->setFocus();
    c.act(w.windowHandle(), c.px);
    std::erase_if(log, [](const std::string& e) { return e.ends_with(" move"); });
    EXPECT_EQ(log, c.log);
  }
}

TEST(Windows, TheControlThatHoldsTheFocusHasItWhenTheWindowOpens) {
  int checked = 0;
  for (const FormDesign& design : gameDesigns()) {
    const auto focused = std::find_if(design.controls.begin(), design.controls.end(),
                                      [](const ControlDesign& c) { return c.focus && c.visible; });
    if (focused == design.controls.end()) continue;
    SCOPED_TRACE(design.name + "." + focused->name);
    std::vector<std::string> log;
    view::GameOptions options;
    options.install = [&](Runtime& runtime) {
      runtime.add(std::make_unique<Probe>(runtime, design, log));
    };
    view::Game game(options);
    game.start(design.name);
    view::FormWindow& w = *game.window(design.name);
    EXPECT_EQ(w.focusWidget(), w.widgetOf(focused->name));
    ++checked;
  }
  EXPECT_GT(checked, 3);
}

// The stand-in faces are a little wider than the designed ones; no caption of any screen may
// lose a line to that.
TEST(Windows, EveryCaptionAsDesignedIsWhollyInsideItsLabel) {
  for (const FormDesign& design : gameDesigns()) {
    for (const ControlDesign& c : design.controls) {
      if (c.kind != Kind::Label || c.caption.empty()) continue;
      const QRect r = view::pxRect(c.rect);
      const view::CaptionFit fit = view::fitCaption(c.caption, c.font, r.width(), r.height());
      EXPECT_TRUE(fit.fits()) << design.name << "." << c.name << " \"" << c.caption << "\" takes "
                              << fit.lines << " lines where " << fit.room << " show";
      // nor run past its right edge, as one glyph wider than the label would
      EXPECT_LE(fit.widest * fit.squeeze, r.width() + 1e-6)
          << design.name << "." << c.name << " \"" << c.caption << "\" is cut at its edge";
    }
  }
}

TEST(Windows, FacesAndSizesOfText) {
  struct Case {
    Font font;
    const char* family;
    int pixels;
  };
  const Case cases[] = {
      {Font{}, "IPAPGothic", 12},
      {gothic(9), "IPAPGothic", 12},
      {gothic(21.75, true), "IPAPGothic", 29},
      {gothic(48, true), "IPAPGothic", 64},
      {mincho(72, true), "IPAPMincho", 96},
      {mincho(12), "IPAPMincho", 16},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.family + std::to_string(c.pixels));
    const QFontInfo info(view::fontFor(c.font));
    EXPECT_EQ(info.family().toStdString(), c.family);
    EXPECT_EQ(info.pixelSize(), c.pixels);
    EXPECT_EQ(info.bold(), c.font.bold);
  }
}

// The IPA faces have no bold of their own: bold is thickened regular, as thick at every size
// and every device pixel ratio.
TEST(Windows, BoldCaptionsAreBoldAtEverySize) {
  auto ink = [](const Font& font, qreal dpr) {
    FormDesign f;
    f.name = "Ink";
    f.width = 9000;
    f.height = 2000;
    f.back = 0xFFFFFF;
    f.controls = {
        label("Label1", "何言ってるんだ2", {0, 0, 9000, 2000}).withFont(font).withBack(0xFFFFFF)};
    std::vector<std::string> log;
    NullHost host;
    Runtime runtime(host);
    Form& form = runtime.add(std::make_unique<Probe>(runtime, f, log));
    runtime.start("Ink");
    view::FormWindow w(form, nullptr);
    QImage image(w.size() * dpr, QImage::Format_RGB32);
    image.setDevicePixelRatio(dpr);
    w.render(&image);
    double dark = 0;
    for (int y = 0; y < image.height(); ++y) {
      for (int x = 0; x < image.width(); ++x) dark += 255 - qGray(image.pixel(x, y));
    }
    return dark;
  };
  for (qreal dpr : {1.0, 2.0}) {
    for (double points : {9.0, 24.0, 36.0, 48.0, 72.0}) {
      SCOPED_TRACE(std::to_string(points) + " pt at " + std::to_string(dpr));
      const double ratio = ink(gothic(points, true), dpr) / ink(gothic(points), dpr);
      EXPECT_GT(ratio, 1.25);
      EXPECT_LT(ratio, 2.0);
    }
  }
}

}  // namespace
