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
#include "replay/live_input.h"
#include "replay/log_check.h"
#include "replay/recorder.h"
#include "replay/replay.h"
#include "replay/script.h"

// ---------------------------------------------------------------------------------------------
// The page's side, see page/game.js.

// clang-format off
EM_JS(double, page_clock_ms, (), { return Module.page.clockMs(); });
EM_ASYNC_JS(int, page_next_input, (double wakeInMs), {
  return await Module.page.nextInput(wakeInMs);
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
EM_JS(void, page_live, (), { Module.page.live(); });
EM_JS(void, page_continue_failed, (const char* why), { Module.page.continueFailed(UTF8ToString(why)); });
// clang-format on

namespace web {

using core::Event;
using core::Micros;
using core::MsgBoxResult;

namespace {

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
    << ",\"keepsGame\":" << form.keepsGame() << ",\"controls\":[";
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
      << ",\"number\":" << cd.number << ",\"border\":" << cd.border
      << ",\"container\":" << jsonText(cd.container) << ",\"state\":" << controlState(c) << "}";
  }
  o << "]}";
  return o.str();
}

std::optional<core::MouseButton> buttonNamed(const std::string& word) {
  if (word == "left") return core::MouseButton::Left;
  if (word == "right") return core::MouseButton::Right;
  if (word == "middle") return core::MouseButton::Middle;
  return std::nullopt;
}

Micros pageClock() { return static_cast<Micros>(std::llround(page_clock_ms() * 1000)); }

// The lines of the game's log, handed to the page one whole line at a time: it keeps them in
// its storage as they come.
class PageLines final : public std::streambuf {
 protected:
  int_type overflow(int_type c) override {
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    if (traits_type::to_char_type(c) == '\n') {
      page_record(line_.c_str());
      line_.clear();
    } else {
      line_ += traits_type::to_char_type(c);
    }
    return c;
  }

 private:
  std::string line_;
};

}  // namespace

// The page's input arrives as one line each, in the words the page writes (page/game.js):
//   press FORM X Y BUTTON | release FORM X Y BUTTON | move FORM X Y | key FORM.CONTROL enter|space
//   type FORM.CONTROL TEXT… | close FORM | ok | closebox
// Coordinates are client twips of the form. What the input does and how it is written down in the
// game's log is the desktop's too (replay::LiveInput).
class PageHost final : public core::Host {
 public:
  PageHost()
      : runtime_(*this),
        live_(runtime_, logical_, pageClock, [this](const std::string& text) { write(text); }) {
    runtime_.setTrace([this](const core::TraceEvent& e) { trace(e); });
    core::addAllForms(runtime_);
  }

  // A new game from the title, with a new log.
  void play() {
    log_.emplace(lines_, replay::logHeader(replay::gameVersion()));
    live_.addRecorder(*log_);
    runtime_.start("Form1");
    playOn();
  }

  // The game that `script`, a checked log, played: brought back on the virtual clock, then shown
  // as it was and played on, its log going on after the script's last line. Throws
  // replay::ScriptError for a line that does not apply.
  void resume(const std::string& script) {
    std::istringstream in(script);
    live_.resume(in, "Form1", [this] { goLive(); });
    playOn();
  }

  core::Runtime& runtime() { return runtime_; }

  // The log waits up to the last thing the game did, so that a replay of it ends there too.
  void recordUntilNow() {
    if (log_) log_->at(logical_);
  }

  // core::Host
  Micros now() const override { return logical_; }
  void wakeAt(std::optional<Micros> when) override { wakeAt_ = when; }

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
      // Being brought back: the log says what the player did while this box was open, unless it
      // ends here; then the game went live, with this box on the page, and the player answers.
      if (auto result = live_.replayMessageBox(text)) return *result;
    } else {
      page_box_opened(text.c_str());
    }
    while (!box.answer && !runtime_.ended()) pump();
    page_box_closed();
    return box.answer.value_or(MsgBoxResult::Closed);
  }

  void formShown(core::Form& form) override {
    if (live_.deferShown(form)) return;
    page_form_shown(formJson(form).c_str());
  }
  void formRaised(core::Form& form) override {
    if (live_.deferShown(form)) return;
    page_form_raised(form.name().c_str());
  }
  void formUnloaded(core::Form& form) override {
    live_.formUnloaded(form);
    if (!live_.replaying()) page_form_unloaded(form.name().c_str());
  }
  void controlChanged(core::Form& form, const std::string& control) override {
    if (live_.replaying()) return;  // its window is built once the game is back
    if (const core::Control* c = form.find(control)) {
      page_control_changed(controlState(*c).c_str());
    }
  }
  void programEnded() override {
    live_.programEnded();
    page_ended();
  }

 private:
  struct Box {
    std::string text;
    std::optional<MsgBoxResult> answer;
  };

  void playOn() {
    while (!runtime_.ended()) pump();
    if (log_) log_->line(replay::kLogFinished);
  }

  // The game is back where its log left off: the page shows its windows and boxes as they are,
  // front-most last, and the player goes on.
  void goLive() {
    log_.emplace(lines_, "", logical_);
    live_.addRecorder(*log_);
    page_live();
    if (runtime_.ended()) return;
    for (core::Form* form : live_.takeShown()) formShown(*form);
    for (const Box* box : boxes_) page_box_opened(box->text.c_str());
  }

  // Waits for the next input or the next due timer, and runs it.
  void pump() {
    const double wakeIn =
        wakeAt_ ? std::max(0.0, static_cast<double>(*wakeAt_ - live_.clock()) / 1000) : -1;
    const int what = page_next_input(wakeIn);
    if (runtime_.ended()) return;
    if (what == 0) {
      live_.wake();
      return;
    }
    char* raw = page_take_input();
    const std::string input = raw;
    std::free(raw);
    handle(input);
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
      live_.closeRequested(*form);
      return;
    }
    if (verb == "key" || verb == "type") {
      core::Control* control = form->find(replay::splitName(target).second);
      if (control == nullptr) return;
      if (verb == "key") {
        std::string which;
        words >> which;
        live_.keyed(*control, which == "enter");
      } else {
        std::string text;
        std::getline(words, text, '\0');  // the rest, line breaks and all
        if (!text.empty() && text.front() == ' ') text.erase(0, 1);
        // Refused: the box shows again what the runtime holds.
        if (!live_.typed(*control, text)) controlChanged(*form, control->name());
      }
      return;
    }
    int x = 0, y = 0;
    std::string button;
    words >> x >> y >> button;
    if (verb == "press") {
      live_.pressed(*form, x, y, buttonNamed(button));
    } else if (verb == "release") {
      live_.released(*form, x, y, buttonNamed(button));
    } else if (verb == "move") {
      live_.moved(*form, x, y);
    }
  }

  void answerBox(MsgBoxResult result) {
    if (boxes_.empty()) return;
    Box* box = boxes_.back();
    if (!live_.beginInput() || boxes_.empty() || boxes_.back() != box) return;
    live_.answered(result);
    box->answer = result;
  }

  void write(const std::string& text) {
    page_transcript((std::to_string(logical_ / 1000) + " " + text).c_str());
  }

  void trace(const core::TraceEvent& e) {
    // A box that a tick opens stops a replayed wait: the log waits up to it on a line of its own.
    if (e.type == core::TraceEvent::Type::MsgBox) live_.messageBoxTraced();
    write(replay::traceText(e));
  }

  core::Runtime runtime_;
  Micros logical_ = 0;
  replay::LiveInput live_;
  PageLines lineBuffer_;
  std::ostream lines_{&lineBuffer_};
  std::optional<replay::Recorder> log_;
  std::vector<Box*> boxes_;
  std::optional<Micros> wakeAt_;
};

namespace {

std::unique_ptr<PageHost> game;

struct ReplayResult {
  std::string transcript;
  std::string error;
  int status = 0;
} lastReplay;

const char* verdictName(replay::LogCheck::Verdict verdict) {
  switch (verdict) {
    case replay::LogCheck::Verdict::Continue:
      return "continue";
    case replay::LogCheck::Verdict::Finished:
      return "finished";
    case replay::LogCheck::Verdict::Bad:
      break;
  }
  return "bad";
}

}  // namespace

}  // namespace web

// What the page and the tests call.
extern "C" {

// Plays a new game until it ends; asynchronous for the page (it waits for input).
EMSCRIPTEN_KEEPALIVE void dk_play() {
  web::game = std::make_unique<web::PageHost>();
  web::game->play();
}

// What the page's kept log is, as the desktop checks its logs: a dry run on a throwaway game.
// {"verdict": "continue"|"finished"|"bad", "problem": TEXT, "script": its whole lines,
//  "cutOff": its last line was cut off, "played": it holds input, "marked": it ends finished}
EMSCRIPTEN_KEEPALIVE const char* dk_check_log(const char* text) {
  static std::string answer;
  const replay::LogCheck check = replay::checkLog(text);
  answer = std::string("{\"verdict\":\"") + web::verdictName(check.verdict) +
           "\",\"problem\":" + web::jsonText(check.problem) +
           ",\"script\":" + web::jsonText(check.script) +
           ",\"cutOff\":" + (check.cutOff ? "true" : "false") +
           ",\"played\":" + (check.played ? "true" : "false") +
           ",\"marked\":" + (check.marked ? "true" : "false") + "}";
  return answer.c_str();
}

// Continues the game of a checked log (its whole lines) until it ends; asynchronous, as dk_play.
// Should a line not apply after all, the page is told and a new game begins.
EMSCRIPTEN_KEEPALIVE void dk_continue(const char* script) {
  web::game = std::make_unique<web::PageHost>();
  try {
    web::game->resume(script);
    return;
  } catch (const replay::ScriptError& e) {
    page_continue_failed(("line " + std::to_string(e.line) + ": " + e.reason).c_str());
  }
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
