// The game in a web page: the browser host of the runtime. The page (page/game.js) draws the
// windows and collects the player's input; this side runs the runtime, its clock and its
// message boxes, exactly as the desktop windows do.
//
// A message box is a nested loop in the runtime: the handler that opened it waits until the player
// answers. A page must never block, so the loop waits for the next input with Asyncify: waiting
// unwinds the WebAssembly stack back to the browser and rewinds it when an input or a timer comes.
// Every input and every timer tick reaches the runtime from inside that one wait, so there is only
// ever one suspended stack, and a box opened inside a box is simply a deeper wait.
#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "core/numeric.h"
#include "core/runtime.h"
#include "core/screen.h"
#include "replay/replay.h"
#include "replay/script.h"

// ---------------------------------------------------------------------------------------------
// The page's side, see page/game.js.

// clang-format off
EM_JS(double, page_clock_ms, (), { return Module.page.clockMs(); });
EM_ASYNC_JS(int, page_next_input, (double wakeAtMs), {
  return await Module.page.nextInput(wakeAtMs);
});
EM_JS(char*, page_take_input, (), {
  const text = Module.page.takeInput();
  const size = lengthBytesUTF8(text) + 1;
  const p = _malloc(size);
  stringToUTF8(text, p, size);
  return p;
});
EM_JS(void, page_form_shown, (const char* json), { Module.page.formShown(JSON.parse(UTF8ToString(json))); });
EM_JS(void, page_form_raised, (const char* name), { Module.page.formRaised(UTF8ToString(name)); });
EM_JS(void, page_form_unloaded, (const char* name), { Module.page.formUnloaded(UTF8ToString(name)); });
EM_JS(void, page_control_changed, (const char* json), { Module.page.controlChanged(JSON.parse(UTF8ToString(json))); });
EM_JS(void, page_box_opened, (const char* text), { Module.page.boxOpened(UTF8ToString(text)); });
EM_JS(void, page_box_closed, (), { Module.page.boxClosed(); });
EM_JS(void, page_ended, (), { Module.page.ended(); });
EM_JS(void, page_transcript, (const char* line), { Module.page.transcript(UTF8ToString(line)); });
EM_JS(void, page_record, (const char* line), { Module.page.record(UTF8ToString(line)); });
// clang-format on

namespace web {

using core::Event;
using core::Micros;
using core::MsgBoxResult;

namespace {

// Beyond this the page has stood still (a background tab, a laptop asleep): the timers tick
// once each rather than in a burst of every tick they missed.
constexpr Micros kLongStall = 1'000'000;

std::string jsonText(const std::string& text) {
  std::string out = "\"";
  for (const char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += ch;
    } else if (c < 0x20) {
      char buffer[8];
      std::snprintf(buffer, sizeof buffer, "\\u%04x", c);
      out += buffer;
    } else {
      out += ch;
    }
  }
  return out + "\"";
}

std::string jsonColor(const std::optional<core::Color>& c) {
  if (!c) return "null";
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "\"#%06X\"", static_cast<unsigned>(*c));
  return buffer;
}

const char* faceName(core::Face face) {
  switch (face) {
    case core::Face::Mincho:
      return "mincho";
    case core::Face::Gothic:
    case core::Face::Default:
      break;
  }
  return "gothic";
}

const char* alignName(core::Align a) {
  switch (a) {
    case core::Align::Center:
      return "center";
    case core::Align::Right:
      return "right";
    case core::Align::Left:
      break;
  }
  return "left";
}

const char* startName(core::StartPosition s) {
  switch (s) {
    case core::StartPosition::TopLeft:
      return "topleft";
    case core::StartPosition::WindowsDefault:
      return "default";
    case core::StartPosition::CenterScreen:
      break;
  }
  return "center";
}

// What a control shows now.
std::string controlState(const core::Control& c) {
  std::ostringstream o;
  o << "{\"form\":" << jsonText(c.form().name()) << ",\"name\":" << jsonText(c.name())
    << ",\"caption\":" << jsonText(c.rawCaption()) << ",\"visible\":" << c.rawVisible()
    << ",\"picture\":" << jsonText(c.rawPicture()) << ",\"left\":" << c.rawLeft()
    << ",\"top\":" << c.rawTop() << "}";
  return o.str();
}

// A form's design and the state of its controls, for the page to build its window from.
std::string formJson(const core::Form& form) {
  const core::FormDesign& d = form.design();
  std::ostringstream o;
  o << "{\"name\":" << jsonText(d.name) << ",\"caption\":" << jsonText(d.caption)
    << ",\"width\":" << d.width << ",\"height\":" << d.height << ",\"back\":" << jsonColor(d.back)
    << ",\"start\":\"" << startName(d.start) << "\",\"icon\":" << jsonText(d.icon)
    << ",\"controls\":[";
  bool first = true;
  for (const auto& owned : form.controls()) {
    const core::Control& c = *owned;
    const core::ControlDesign& cd = c.design();
    if (!first) o << ',';
    first = false;
    o << "{\"name\":" << jsonText(cd.name) << ",\"kind\":\"" << core::kindName(cd.kind)
      << "\",\"width\":" << cd.rect.width << ",\"height\":" << cd.rect.height
      << ",\"designLeft\":" << cd.rect.left << ",\"designTop\":" << cd.rect.top
      << ",\"x2\":" << cd.x2 << ",\"y2\":" << cd.y2 << ",\"face\":\"" << faceName(cd.font.face)
      << "\",\"points\":" << core::toText(cd.font.points) << ",\"bold\":" << cd.font.bold
      << ",\"fore\":" << jsonColor(cd.fore) << ",\"back\":" << jsonColor(cd.back)
      << ",\"fill\":" << jsonColor(cd.fill) << ",\"transparent\":" << cd.transparent
      << ",\"align\":\"" << alignName(cd.align) << "\",\"tab\":" << cd.tabIndex
      << ",\"focus\":" << cd.focus << ",\"multiline\":" << cd.multiline
      << ",\"border\":" << cd.border << ",\"container\":" << jsonText(cd.container)
      << ",\"state\":" << controlState(c) << "}";
  }
  o << "]}";
  return o.str();
}

std::string controlName(const core::Control& c) { return c.form().name() + "." + c.name(); }

std::string at(const core::Form& form, int x, int y) {
  return form.name() + " " + std::to_string(x) + " " + std::to_string(y);
}

bool handlesMouseMove(const core::Form& form) {
  for (const auto& c : form.controls()) {
    if (form.handles(c->name(), Event::MouseMove)) return true;
  }
  return false;
}

// "250", "15.625": milliseconds with up to three decimals, as `wait` reads them.
std::string millis(Micros micros) {
  std::string s = std::to_string(micros / 1000);
  if (const auto fraction = micros % 1000; fraction != 0) {
    std::string digits = std::to_string(1000 + fraction).substr(1);
    while (digits.back() == '0') digits.pop_back();
    s += '.' + digits;
  }
  return s;
}

// The script has no way to write a line break inside a text, so line breaks become blanks.
std::string scriptText(const std::string& text) {
  std::string flat;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    flat += text[i] == '\n' || text[i] == '\r' ? ' ' : text[i];
  }
  return replay::quote(flat);
}

std::optional<core::MouseButton> buttonNamed(const std::string& word) {
  if (word == "left") return core::MouseButton::Left;
  if (word == "right") return core::MouseButton::Right;
  if (word == "middle") return core::MouseButton::Middle;
  return std::nullopt;
}

}  // namespace

// The page's input arrives as one line each, in the words the page writes (page/game.js):
//   press FORM X Y BUTTON | release FORM X Y BUTTON | move FORM X Y | key FORM.CONTROL enter|space
//   type FORM.CONTROL TEXT… | close FORM | ok | closebox
// Coordinates are client twips of the form.
class PageHost final : public core::Host {
 public:
  PageHost() : runtime_(*this) {
    runtime_.setTrace([this](const core::TraceEvent& e) { trace(e); });
    core::addAllForms(runtime_);
  }

  void play() {
    runtime_.start("Form1");
    while (!runtime_.ended()) pump();
  }

  core::Runtime& runtime() { return runtime_; }

  // The recording waits up to the last thing the game did, so that a replay of it ends there too.
  void recordUntilNow() { recordTime(); }

  // core::Host
  Micros now() const override { return logical_; }
  void wakeAt(std::optional<Micros> when) override { wakeAt_ = when; }

  MsgBoxResult runMessageBox(const std::string& text) override {
    if (runtime_.ended()) return MsgBoxResult::Closed;
    press_.reset();  // its release goes to the box
    std::optional<MsgBoxResult> answer;
    boxes_.push_back(&answer);
    page_box_opened(text.c_str());
    while (!answer && !runtime_.ended()) pump();
    boxes_.pop_back();
    page_box_closed();
    return answer.value_or(MsgBoxResult::Closed);
  }

  void formShown(core::Form& form) override { page_form_shown(formJson(form).c_str()); }
  void formRaised(core::Form& form) override { page_form_raised(form.name().c_str()); }
  void formUnloaded(core::Form& form) override {
    if (press_ && press_->form == &form) press_.reset();
    page_form_unloaded(form.name().c_str());
  }
  void controlChanged(core::Form& form, const std::string& control) override {
    if (const core::Control* c = form.find(control)) {
      page_control_changed(controlState(*c).c_str());
    }
  }
  void programEnded() override {
    press_.reset();
    page_ended();
  }

 private:
  struct Press {
    core::Form* form;
    core::Control* control;
    bool writtenNow;  // written to the script as a click when it was pressed
  };

  Micros clock() const { return static_cast<Micros>(std::llround(page_clock_ms() * 1000)); }

  // Waits for the next input or the next due timer, and runs it.
  void pump() {
    const double wake = wakeAt_ ? static_cast<double>(*wakeAt_) / 1000 : -1;
    const int what = page_next_input(wake);
    if (runtime_.ended()) return;
    if (what == 0) {
      catchUp(clock());
      return;
    }
    char* raw = page_take_input();
    const std::string input = raw;
    std::free(raw);
    handle(input);
  }

  // The runtime sees one instant per piece of work: a tick at the instant it was due, an input
  // at the instant it arrived, with the ticks that fell due before it run first. So a recording
  // of the input replays to the same transcript, however late a tick came on a busy page.
  void catchUp(Micros upTo) {
    while (!runtime_.ended()) {
      const auto due = runtime_.nextDue();
      if (!due || *due > upTo) break;
      if (upTo - *due > kLongStall) {
        logical_ = std::max(logical_, upTo);
        runtime_.runDueTimers();
        break;
      }
      logical_ = std::max(logical_, *due);
      if (!runtime_.runNextTimer()) break;
    }
  }

  bool beginInput() {
    if (runtime_.ended()) return false;
    const auto boxes = runtime_.messageBoxCount();
    const Micros arrived = clock();
    catchUp(arrived);
    // A box that a tick opened and the player closed meanwhile took this input with it.
    if (runtime_.ended() || runtime_.messageBoxCount() != boxes) return false;
    logical_ = std::max(logical_, arrived);
    return true;
  }

  void handle(const std::string& input) {
    std::istringstream words(input);
    std::string verb, target;
    words >> verb >> target;
    if (verb == "ok" || verb == "closebox") {
      answerBox(verb == "ok" ? MsgBoxResult::Ok : MsgBoxResult::Closed);
      return;
    }
    core::Form* form = runtime_.find(replay::splitName(target).first);
    if (form == nullptr) return;
    if (verb == "close") {
      closeBox(*form);
      return;
    }
    if (verb == "key" || verb == "type") {
      core::Control* control = form->find(replay::splitName(target).second);
      if (control == nullptr) return;
      if (verb == "key") {
        std::string which;
        words >> which;
        keyed(*control, which == "enter");
      } else {
        std::string text;
        std::getline(words, text, '\0');  // the rest, line breaks and all
        if (!text.empty() && text.front() == ' ') text.erase(0, 1);
        typed(*control, text);
      }
      return;
    }
    int x = 0, y = 0;
    std::string button;
    words >> x >> y >> button;
    if (verb == "press") {
      pressed(*form, x, y, button);
    } else if (verb == "release") {
      released(*form, x, y, button);
    } else if (verb == "move") {
      moved(*form, x, y);
    }
  }

  void answerBox(MsgBoxResult result) {
    if (boxes_.empty()) return;
    std::optional<MsgBoxResult>* box = boxes_.back();
    if (!beginInput() || boxes_.empty() || boxes_.back() != box) return;
    record(result == MsgBoxResult::Ok ? "ok" : "close msgbox");
    *box = result;
  }

  void pressed(core::Form& form, int x, int y, const std::string& buttonWord) {
    press_.reset();
    const auto which = buttonNamed(buttonWord);
    if (!which || !beginInput()) return;
    core::Control* target = runtime_.hitTest(form, x, y);
    const bool down = target != nullptr && form.handles(target->name(), Event::MouseDown);
    const bool click = target != nullptr && form.handles(target->name(), Event::Click);
    std::string command;
    if (*which != core::MouseButton::Left) {
      if (down) command = "down " + controlName(*target) + " " + buttonWord;
      record(command);
      ignored(command, runtime_.mouseDown(form, x, y, *which));
      return;
    }
    // A control that answers only the press is written down now, as a click: its release makes
    // no difference. Any other waits for its release, which decides.
    const bool writtenNow = down && !click;
    if (writtenNow) command = "click " + at(form, x, y);
    record(command);
    const auto boxes = runtime_.messageBoxCount();
    ignored(command, runtime_.mouseDown(form, x, y, *which));
    if (target != nullptr && runtime_.messageBoxCount() == boxes && !runtime_.ended() &&
        form.visible()) {
      press_ = Press{&form, target, writtenNow};
    }
  }

  void released(core::Form& form, int x, int y, const std::string& buttonWord) {
    if (buttonWord != "left" || !press_ || press_->form != &form) return;
    const Press press = *press_;
    press_.reset();
    if (!beginInput()) return;
    core::Control* target = runtime_.hitTest(form, x, y);
    if (target != press.control) {
      // Released elsewhere: no click. The press had its MouseDown; a script can only say so now.
      if (!press.writtenNow && form.handles(press.control->name(), Event::MouseDown)) {
        record("down " + controlName(*press.control) + " left");
      }
      return;
    }
    std::string command;
    if (!press.writtenNow && (form.handles(target->name(), Event::Click) ||
                              form.handles(target->name(), Event::MouseDown))) {
      command = "click " + at(form, x, y);
    }
    record(command);
    ignored(command, runtime_.mouseUp(form, x, y));
  }

  void moved(core::Form& form, int x, int y) {
    if (!beginInput()) return;
    // Only where something listens, or recordings would be mostly pointer noise.
    const std::string command = handlesMouseMove(form) ? "move " + at(form, x, y) : "";
    record(command);
    ignored(command, runtime_.mouseMove(form, x, y));
  }

  void keyed(core::Control& button, bool enter) {
    if (!beginInput()) return;
    const std::string command = "key " + controlName(button) + (enter ? " enter" : " space");
    record(command);
    ignored(command, runtime_.pressKey(button));
  }

  void typed(core::Control& textBox, const std::string& text) {
    if (!beginInput()) {
      controlChanged(textBox.form(), textBox.name());
      return;
    }
    const std::string command = "type " + controlName(textBox) + " " + scriptText(text);
    record(command);
    const auto outcome = runtime_.typeText(textBox, text);
    ignored(command, outcome);
    if (outcome) controlChanged(textBox.form(), textBox.name());  // the box keeps what it held
  }

  void closeBox(core::Form& form) {
    if (!beginInput()) return;
    const std::string command = "close " + form.name();
    record(command);
    ignored(command, runtime_.closeRequest(form));
  }

  // The player's input as a replay script, with a wait for the time that passed before each
  // line. A replayed wait stops where a message box opens, so the time up to each box is a wait
  // of its own.
  void recordTime() {
    if (logical_ <= recorded_) return;
    page_record(("wait " + millis(logical_ - recorded_)).c_str());
    recorded_ = logical_;
  }

  void record(const std::string& command) {
    if (command.empty()) return;
    recordTime();
    page_record(command.c_str());
  }

  void ignored(const std::string& command, const std::optional<core::Ignored>& outcome) {
    if (!outcome || command.empty()) return;
    write("ignored " + command + " (" + outcome->reason + ")");
  }

  void write(const std::string& text) {
    page_transcript((std::to_string(logical_ / 1000) + " " + text).c_str());
  }

  void trace(const core::TraceEvent& e) {
    using T = core::TraceEvent::Type;
    switch (e.type) {
      case T::Load:
        write("load " + e.text);
        break;
      case T::Show:
        write("show " + e.text);
        break;
      case T::Unload:
        write("unload " + e.text);
        break;
      case T::MsgBox:
        recordTime();
        write("msgbox " + replay::quote(e.text));
        break;
      case T::Ok:
        write("ok");
        break;
      case T::CloseMsgBox:
        write("close msgbox");
        break;
      case T::End:
        write("end");
        break;
    }
  }

  core::Runtime runtime_;
  std::vector<std::optional<MsgBoxResult>*> boxes_;
  std::optional<Micros> wakeAt_;
  Micros logical_ = 0;
  Micros recorded_ = 0;
  std::optional<Press> press_;
};

namespace {

std::unique_ptr<PageHost> game;

struct ReplayResult {
  std::string transcript;
  std::string error;
  int status = 0;
} lastReplay;

}  // namespace

}  // namespace web

// What the page and the tests call.
extern "C" {

// Plays the game until it ends; asynchronous for the page (it waits for input).
EMSCRIPTEN_KEEPALIVE void dk_play() {
  web::game = std::make_unique<web::PageHost>();
  web::game->play();
}

// A point of the control that no control in front covers, "X Y" in client twips, or "" when
// there is none (the walkthrough's demo clicks there, as a replay does).
EMSCRIPTEN_KEEPALIVE const char* dk_reachable(const char* formName, const char* controlName) {
  static std::string answer;
  answer.clear();
  if (!web::game) return answer.c_str();
  core::Form* form = web::game->runtime().find(formName);
  if (form == nullptr) return answer.c_str();
  core::Control* control = form->find(controlName);
  if (control == nullptr || !form->loaded()) return answer.c_str();
  if (const auto p = web::game->runtime().reachablePoint(*control)) {
    answer = std::to_string(p->first) + " " + std::to_string(p->second);
  }
  return answer.c_str();
}

// Brings the recorded input up to the game's present: a last wait, where time has passed.
EMSCRIPTEN_KEEPALIVE void dk_record_until_now() {
  if (web::game) web::game->recordUntilNow();
}

// Runs a replay script on the virtual clock, as `dokasuka2 --replay` does. Returns the
// transcript; dk_replay_status and dk_replay_error tell how the script ended.
EMSCRIPTEN_KEEPALIVE const char* dk_replay(const char* script, const char* name) {
  std::istringstream in(script);
  std::ostringstream out;
  replay::Replay run(in, out, name);
  const replay::Outcome outcome = run.run();
  web::lastReplay = {out.str(), outcome.error, outcome.status};
  return web::lastReplay.transcript.c_str();
}
EMSCRIPTEN_KEEPALIVE int dk_replay_status() { return web::lastReplay.status; }
EMSCRIPTEN_KEEPALIVE const char* dk_replay_error() { return web::lastReplay.error.c_str(); }

// The game's number texts, for checking them against the browser's own.
EMSCRIPTEN_KEEPALIVE const char* dk_to_text(double value) {
  static std::string text;
  text = core::toText(value);
  return text.c_str();
}
EMSCRIPTEN_KEEPALIVE double dk_to_number(const char* text) { return core::toNumber(text); }
}
