// The game in English: every text the windows show comes from the catalog or is the game's own
// number, and every caption fits the control it stands in at the control's designed size and
// font, as a Japanese one does.
#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyleOptionButton>
#include <algorithm>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "core/screen.h"
#include "replay/replay.h"
#include "replay/script.h"
#include "view/view_support.h"
#include "view_qt/caption.h"
#include "view_qt/form_window.h"
#include "view_qt/look.h"
#include "view_qt/message_box.h"
#include "view_qt/translation.h"
#include "view_qt/translation_table.h"

namespace {

using core::Kind;

// Hiragana, katakana, the CJK marks and ideographs, and the full-width forms ("！", "１").
bool isJapanese(char32_t c) {
  return (c >= 0x3000 && c <= 0x30FF) || (c >= 0x3400 && c <= 0x9FFF) ||
         (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF);
}

bool hasJapanese(const QString& text) {
  for (char32_t c : text.toUcs4()) {
    if (isJapanese(c)) return true;
  }
  return false;
}

struct InEnglish {
  InEnglish() { view::setLanguage(view::Language::English); }
  ~InEnglish() { view::setLanguage(view::Language::Japanese); }
};

// One text in one control, as the player would see it.
struct Seen {
  std::string form;
  std::string control;
  std::string japanese;  // what the game holds
  QString shown;         // what the window shows
  Kind kind;
  core::Font font;
  core::Rect rect;
  QString problem;  // why it does not fit, empty when it does
};

// Why `text` does not fit the control at its designed size, or nothing.
// The part of a control the player sees: its rectangle within its window, which cuts off what
// lies beyond its edges (no screen puts a captioned control inside a picture box), and for a
// label, above the buttons and boxes that stand over its lower part, which are always in front.
QRect seenPart(const core::Control& c) {
  const core::FormDesign& form = c.form().design();
  QRect visible = view::pxRect(c.design().rect) & view::pxRect(0, 0, form.width, form.height);
  if (c.kind() == Kind::Label) {
    for (const core::ControlDesign& other : form.controls) {
      const QRect r = view::pxRect(other.rect);
      if (!core::isWindowed(other.kind) || !other.visible || other.container != "") continue;
      if (r.left() < visible.right() && r.right() > visible.left() && r.top() > visible.top() &&
          r.top() <= visible.bottom()) {
        visible.setBottom(r.top() - 1);
      }
    }
  }
  return QRect(QPoint(0, 0), visible.size());
}

QString misfit(view::FormWindow& window, const core::Control& c, const QString& text) {
  const core::ControlDesign& d = c.design();
  const QRect r = seenPart(c);
  switch (c.kind()) {
    case Kind::Label: {
      // Laid out in the whole label, as the view lays it out; then what of it the player sees.
      const QRect whole = view::pxRect(0, 0, d.rect.width, d.rect.height);
      const view::CaptionFit how =
          view::fitCaption(text.toStdString(), d.font, whole.width(), whole.height(), &window);
      const int room =
          view::fitCaption(text.toStdString(), d.font, whole.width(), r.height(), &window).room;
      if (!how.fits() || how.lines > room) {
        return QStringLiteral("%1 lines where the label shows %2")
            .arg(how.lines)
            .arg(std::min(how.room, room));
      }
      const qreal wide = how.widest * how.squeeze;
      const qreal reach = d.align == core::Align::Left     ? wide
                          : d.align == core::Align::Center ? (whole.width() + wide) / 2
                                                           : whole.width();
      if (reach > r.width() + 0.01) {
        return QStringLiteral("a line reaching %1 px in a label seen %2 px wide")
            .arg(reach)
            .arg(r.width());
      }
      return {};
    }
    case Kind::Button: {
      auto* button = static_cast<QPushButton*>(window.widgetOf(c.name()));
      QStyleOptionButton option;
      option.initFrom(button);
      option.rect = r;
      option.text = text;
      const QRect room = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option);
      const qreal wide = QFontMetricsF(button->font()).horizontalAdvance(text);
      if (wide > room.width()) {
        return QStringLiteral("%1 px of text on a face %2 px wide").arg(wide).arg(room.width());
      }
      return {};
    }
    case Kind::TextBox: {
      auto* edit = qobject_cast<QLineEdit*>(window.widgetOf(c.name()));
      if (edit == nullptr || !edit->hasFrame()) return {};  // a page of text wraps
      // The frame and the line edit's own margin of two pixels each side.
      const qreal room = r.width() - 2 * 2 - 2 * 2;
      const qreal wide = QFontMetricsF(edit->font()).horizontalAdvance(text);
      if (wide > room)
        return QStringLiteral("%1 px of text in a box %2 px wide").arg(wide).arg(room);
      return {};
    }
    default:
      return {};
  }
}

// Plays scripts through every screen on a virtual clock, with a window for each form that
// shows what the player would see, and keeps every text a window or message box showed.
class Watcher : public core::Host {
 public:
  Watcher() : runtime_(*this) { core::addAllForms(runtime_); }

  // Every control of every form as designed.
  void designs() {
    for (core::Form* form : runtime_.forms()) {
      for (const auto& c : form->controls()) see(*form, *c);
    }
  }

  void play(const std::string& script) {
    replay::TextLines in(script);
    replay::Executor executor(in, runtime_, clock_, [](const std::string&) {});
    executor_ = &executor;
    try {
      runtime_.start("Form1");
      while (!runtime_.ended() && executor.step()) {
      }
    } catch (const ScriptDone&) {
    } catch (const replay::ScriptError& e) {
      ADD_FAILURE() << "line " << e.line << " of a scene: " << e.reason;
    }
    executor_ = nullptr;
  }

  std::map<std::tuple<std::string, std::string, std::string>, Seen> controls;
  std::set<std::string> messages;
  std::set<QString> titles;

  // core::Host
  core::Micros now() const override { return clock_; }
  void wakeAt(std::optional<core::Micros>) override {}
  core::MsgBoxResult runMessageBox(const std::string& text) override {
    messages.insert(text);
    if (auto result = executor_->runMessageBox(text)) return *result;
    throw ScriptDone{};
  }
  void formShown(core::Form& form) override {
    for (const auto& c : form.controls()) see(form, *c);
  }
  void controlChanged(core::Form& form, const std::string& control) override {
    if (const core::Control* c = form.find(control)) see(form, *c);
  }

 private:
  struct ScriptDone {};

  view::FormWindow& windowOf(core::Form& form) {
    auto& w = windows_[&form];
    if (!w) {
      w = std::make_unique<view::FormWindow>(form, nullptr);
      w->setAttribute(Qt::WA_DontShowOnScreen);
      titles.insert(w->windowTitle());
    }
    return *w;
  }

  void see(core::Form& form, const core::Control& c) {
    if (c.kind() != Kind::Label && c.kind() != Kind::Button && c.kind() != Kind::TextBox) return;
    auto key = std::make_tuple(form.name(), c.name(), c.rawCaption());
    if (controls.count(key) != 0) return;
    view::FormWindow& window = windowOf(form);
    window.syncControl(c.name());
    const QString shown = window.shownText(c.name());
    // Only a translation can be too long: the game's own texts are as designed. A control
    // beyond its window's client area (the state window's) is never drawn.
    const core::Rect& r = c.design().rect;
    const bool drawn = r.left < form.design().width && r.top < form.design().height;
    const bool translated = shown != QString::fromStdString(c.rawCaption());
    controls[key] = Seen{form.name(),
                         c.name(),
                         c.rawCaption(),
                         shown,
                         c.kind(),
                         c.design().font,
                         r,
                         drawn && translated ? misfit(window, c, shown) : QString()};
  }

  core::Runtime runtime_;
  core::Micros clock_ = 0;
  replay::Executor* executor_ = nullptr;
  std::map<core::Form*, std::unique_ptr<view::FormWindow>> windows_;
};

std::string sourceFile(const std::string& path) { return view_testing::readSourceFile(path); }

// The title, then the boss's orders: the game on map section 1.
std::string opening() {
  std::string script = "click Form1.Image1\n";
  for (int i = 0; i < 17; ++i) script += "click Form3.Command1\n";
  return script;
}

// Scenes the longer scripts do not reach: the gentleman's commands at every skill, the
// refusals and the failures.
std::vector<std::string> scenes() {
  return {
      // The gentleman at skill 2, and lost to.
      opening() + "set F5.Text7 \"2\"\nset F5.Text5 \"2\"\nclick Form4.Image6\nok\nok\n" +
          "click Form13.Command1\nok\nok\nok\nok\nok\nok\n",
      opening() + "set F5.Text7 \"3\"\nclick Form4.Image6\nok\nok\n",
      // The workshop with a bottle and no dry ice.
      opening() + "click Form4.Image9\nset F5.Text1 \"1\"\nclick Form5.Image4\nok\nok\nok\n" +
          "click Form15.Command1\nwait 3000\nok\nok\n",
  };
}

struct English : ::testing::Test {
  static Watcher& watched() {
    // Played once, by the first test of the fixture, which has English on already.
    static Watcher* watcher = [] {
      auto* w = new Watcher;
      w->designs();
      w->play(sourceFile("scripts/walkthrough.txt"));
      for (const char* script : {"tests/scripts/early_game.txt", "tests/scripts/bomb_tried.txt"}) {
        Watcher fresh;  // each script plays a game of its own
        fresh.play(sourceFile(script));
        w->controls.insert(fresh.controls.begin(), fresh.controls.end());
        w->messages.insert(fresh.messages.begin(), fresh.messages.end());
      }
      for (const std::string& scene : scenes()) {
        Watcher fresh;
        fresh.play(scene);
        w->controls.insert(fresh.controls.begin(), fresh.controls.end());
        w->messages.insert(fresh.messages.begin(), fresh.messages.end());
      }
      return w;
    }();
    return *watcher;
  }
  InEnglish english;
};

TEST_F(English, NoWindowShowsAJapaneseCharacter) {
  Watcher& w = watched();
  ASSERT_GT(w.controls.size(), 300u);
  for (const auto& [key, seen] : w.controls) {
    EXPECT_FALSE(hasJapanese(seen.shown))
        << seen.form << "." << seen.control << " shows \"" << seen.shown.toStdString() << "\"";
  }
  for (const QString& title : w.titles) EXPECT_FALSE(hasJapanese(title)) << title.toStdString();
}

TEST_F(English, NoMessageBoxShowsAJapaneseCharacter) {
  Watcher& w = watched();
  ASSERT_GT(w.messages.size(), 90u);
  for (const std::string& text : w.messages) {
    view::MessageBox box(view::shown(text));
    EXPECT_FALSE(hasJapanese(box.windowTitle())) << box.windowTitle().toStdString();
    const QLabel* label = box.findChild<QLabel*>();
    ASSERT_NE(label, nullptr);
    EXPECT_FALSE(hasJapanese(label->text())) << "the message \"" << text << "\"";
  }
}

TEST_F(English, EveryTextFitsItsControlAtItsDesignedSizeAndFont) {
  for (const auto& [key, seen] : watched().controls) {
    EXPECT_TRUE(seen.problem.isEmpty())
        << seen.form << "." << seen.control << " \"" << seen.shown.toStdString()
        << "\": " << seen.problem.toStdString();
  }
}

// The check above catches a caption too long for its control: a test of the test.
TEST_F(English, ATextTooLongForItsControlIsCaught) {
  core::FormDesign design;
  design.name = "Narrow";
  design.width = 3000;
  design.height = 3000;
  design.controls = {core::label("Label1", "", {0, 0, 900, 255}),
                     core::button("Command1", "", {0, 600, 900, 375}),
                     core::textBox("Text1", "", {0, 1200, 900, 285})};
  struct Nothing : core::Host {
    core::Micros now() const override { return 0; }
    void wakeAt(std::optional<core::Micros>) override {}
    core::MsgBoxResult runMessageBox(const std::string&) override { return {}; }
  } host;
  core::Runtime runtime(host);
  core::Form& form = runtime.add(std::make_unique<core::Form>(runtime, design));
  view::FormWindow window(form, nullptr);
  for (const char* name : {"Label1", "Command1", "Text1"}) {
    SCOPED_TRACE(name);
    const core::Control& c = *form.find(name);
    EXPECT_TRUE(misfit(window, c, QStringLiteral("Quit")).isEmpty());
    EXPECT_FALSE(
        misfit(window, c, QStringLiteral("Are you sure you want to quit the game?")).isEmpty());
  }
}

// The texts the template does not mark as captions: those shown only in message boxes, which grow
// to fit them, and the page's own.
std::set<std::string> messageTexts() {
  std::set<std::string> texts;
  std::istringstream pot(sourceFile("po/dokasuka2.pot"));
  bool message = false;
  for (std::string line; std::getline(pot, line);) {
    if (line.rfind("#. ", 0) == 0) message = line != "#. caption: fits its control";
    if (line.rfind("msgid \"", 0) == 0 && message) {
      std::string text = line.substr(7, line.size() - 8);
      for (std::size_t at = text.find("\\\""); at != std::string::npos;
           at = text.find("\\\"", at)) {
        text.erase(at, 1);
      }
      texts.insert(text);
      message = false;
    }
  }
  return texts;
}

// The scenes above put every caption of the catalog in its control, so the fitting covers
// every translation a control shows; and no translation has a Japanese character left.
TEST_F(English, TheScenesReachEveryCaptionOfTheCatalog) {
  Watcher& w = watched();
  std::set<std::string> seen(w.messages);
  for (const auto& [key, s] : w.controls) {
    seen.insert(s.japanese);
    seen.insert(s.form + '\x04' + s.japanese);
  }
  seen.insert(view::kAppTitle.toStdString());  // the message boxes' title
  const std::set<std::string> messages = messageTexts();
  ASSERT_GT(messages.size(), 100u);
  for (std::size_t i = 0; i < view::kEnglishSize; ++i) {
    const std::string japanese = view::kEnglish[i].japanese;
    EXPECT_FALSE(hasJapanese(QString::fromUtf8(view::kEnglish[i].english))) << japanese;
    if (messages.count(japanese) != 0) continue;
    EXPECT_EQ(seen.count(japanese), 1u) << "no scene shows the caption \"" << japanese << "\"";
  }
}

// Japanese remains the game as it is; English only where the player asks for it.
TEST(Language, JapaneseUnlessAskedAndTheGameOwnTextsAsTheyAre) {
  ASSERT_EQ(view::language(), view::Language::Japanese);
  EXPECT_EQ(view::shownText("終了"), "終了");
  InEnglish english;
  struct Case {
    const char* text;
    const char* form;
    const char* shown;
  };
  for (const Case& c :
       {Case{"終了", "", "Quit"}, Case{"はい", "Form2", "Yes"}, Case{"水", "Form4", "H-bombs"},
        Case{"水", "F5", "Water"}, Case{"100", "Form4", "100"}, Case{"-5", "", "-5"},
        Case{"", "", ""}, Case{"終了 ", "", "終了 "}}) {
    EXPECT_EQ(view::shownText(c.text, c.form), c.shown) << c.text << " in " << c.form;
  }
  EXPECT_EQ(view::languageNamed("en"), view::Language::English);
  EXPECT_EQ(view::languageNamed("ja"), view::Language::Japanese);
  EXPECT_EQ(view::languageNamed("EN"), std::nullopt);
}

}  // namespace
