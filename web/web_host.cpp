// The game in a web page: the browser host of the runtime. The page (page/*.js) draws the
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
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/numeric.h"
#include "core/runtime.h"
#include "core/screen.h"
#include "replay/lines.h"
#include "replay/live_host.h"
#include "replay/log_check.h"
#include "replay/recorder.h"
#include "replay/replay.h"
#include "replay/script.h"

// ---------------------------------------------------------------------------------------------
// The page's side, see page/bridge.js.

// clang-format off
EM_JS(double, page_clock_ms, (), { return Module.page.clockMs(); });
EM_ASYNC_JS(int, page_next_input, (double wakeInMs), {
  return await Module.page.nextInput(wakeInMs);
});
// The input the page has ready, as typed fields (see page/bridge.js): page_take_input takes it
// and tells its kind; the other calls read its fields.
EM_JS(int, page_take_input, (), { return Module.page.takeInput(); });
EM_JS(char*, page_input_text, (int which), {
  const text = Module.page.inputText(which);
  const size = lengthBytesUTF8(text) + 1;
  const p = _malloc(size);
  stringToUTF8(text, p, size);
  return p;
});
EM_JS(int, page_input_number, (int which), { return Module.page.inputNumber(which); });
EM_ASYNC_JS(void, page_sleep, (double ms), { await new Promise((resolve) => setTimeout(resolve, ms)); });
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

// A JSON object written field by field. Flags are written as 1 and 0, as the page reads them.
class JsonObject {
 public:
  JsonObject& raw(std::string_view key, std::string_view json) {
    out_ += out_.empty() ? "{\"" : ",\"";
    out_ += key;
    out_ += "\":";
    out_ += json;
    return *this;
  }
  JsonObject& text(std::string_view key, const std::string& value) {
    return raw(key, jsonText(value));
  }
  // A name the page knows, with nothing to escape.
  JsonObject& word(std::string_view key, std::string_view value) {
    return raw(key, std::string("\"").append(value) + "\"");
  }
  JsonObject& number(std::string_view key, int value) {
    char digits[16];
    const char* end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    return raw(key, std::string_view(digits, static_cast<std::size_t>(end - digits)));
  }
  JsonObject& flag(std::string_view key, bool value) { return raw(key, value ? "1" : "0"); }
  std::string done() { return out_ + "}"; }

 private:
  std::string out_;
};

// What a control shows now.
std::string controlState(const core::Control& c) {
  return JsonObject()
      .text("form", c.form().name())
      .text("name", c.name())
      .text("caption", c.rawCaption())
      .flag("visible", c.rawVisible())
      .text("picture", c.rawPicture())
      .number("left", c.rawLeft())
      .number("top", c.rawTop())
      .done();
}

// A form's design and the state of its controls, for the page to build its window from.
std::string formJson(const core::Form& form) {
  const core::FormDesign& d = form.design();
  std::string controls = "[";
  for (const auto& owned : form.controls()) {
    const core::Control& c = *owned;
    const core::ControlDesign& cd = c.design();
    if (controls.size() > 1) controls += ',';
    controls += JsonObject()
                    .text("name", cd.name)
                    .word("kind", core::kindName(cd.kind))
                    .number("width", cd.rect.width)
                    .number("height", cd.rect.height)
                    .number("designLeft", cd.rect.left)
                    .number("designTop", cd.rect.top)
                    .number("x2", cd.x2)
                    .number("y2", cd.y2)
                    .word("face", faceName(cd.font.face))
                    .raw("points", core::toText(cd.font.points))
                    .flag("bold", cd.font.bold)
                    .raw("fore", jsonColor(cd.fore))
                    .raw("back", jsonColor(cd.back))
                    .raw("fill", jsonColor(cd.fill))
                    .flag("transparent", cd.transparent)
                    .word("align", alignName(cd.align))
                    .number("tab", cd.tabIndex)
                    .flag("focus", cd.focus)
                    .flag("multiline", cd.multiline)
                    .flag("number", cd.number)
                    .flag("border", cd.border)
                    .text("container", cd.container)
                    .raw("state", controlState(c))
                    .done();
  }
  controls += ']';
  return JsonObject()
      .text("name", d.name)
      .text("caption", d.caption)
      .number("width", d.width)
      .number("height", d.height)
      .raw("back", jsonColor(d.back))
      .word("start", startName(d.start))
      .text("icon", d.icon)
      .flag("keepsGame", form.keepsGame())
      .raw("controls", controls)
      .done();
}

// The kinds of the page's input, and the fields it reads (page/bridge.js has the same numbers).
enum class InputKind { Press = 1, Release = 2, Move = 3, Key = 4, Type = 5, Close = 6, Answer = 7 };
enum class TextField { Form = 0, Control = 1, Text = 2 };
enum class NumberField { X = 0, Y = 1, Button = 2, Enter = 3, Ok = 4 };

std::string inputText(TextField field) {
  char* raw = page_input_text(static_cast<int>(field));
  std::string text = raw;
  std::free(raw);
  return text;
}

int inputNumber(NumberField field) { return page_input_number(static_cast<int>(field)); }

std::optional<core::MouseButton> inputButton() {
  switch (inputNumber(NumberField::Button)) {
    case 1:
      return core::MouseButton::Left;
    case 2:
      return core::MouseButton::Right;
    case 3:
      return core::MouseButton::Middle;
    default:
      return std::nullopt;
  }
}

Micros pageClock() { return static_cast<Micros>(std::llround(page_clock_ms() * 1000)); }

}  // namespace

// The page's view of the live host: it draws what the host shows and hands it the page's input,
// one typed input at a time (press, release, move, key, type, close, answer). What the input does
// and how it is written down in the game's log is the desktop's too (replay::LiveHost).
class PageHost final : public replay::LiveView {
 public:
  PageHost() : host_(*this, options()) {}

  // A new game from the title, with a new log.
  void play() {
    host_.start("Form1");
    host_.run();
  }

  // The game that `script`, a checked log, played: brought back on the virtual clock, then shown
  // as it was and played on, its log going on after the script's last line. Throws
  // replay::ScriptError for a line that does not apply.
  void resume(const std::string& script) {
    replay::TextLines in(script);
    host_.resume(in, "Form1");
    host_.run();
  }

  // The walkthrough for someone to watch, `paceMs` on each input, then the game goes on live.
  // The demo is not the player's game: it keeps no log.
  void demo(const std::string& script, double paceMs) {
    replay::TextLines in(script);
    const double origin = page_clock_ms();
    double paced = 0;
    const replay::Pacer pacer{[&](Micros instant) {
                                const double due =
                                    origin + paced + static_cast<double>(instant) / 1000;
                                if (const double now = page_clock_ms(); due > now)
                                  page_sleep(due - now);
                              },
                              [&] {
                                paced += paceMs;
                                if (paceMs > 0) page_sleep(paceMs);
                              }};
    host_.demo(in, "Form1", pacer);
    host_.run();
  }

  core::Runtime& runtime() { return host_.runtime(); }
  void recordUntilNow() { host_.recordUntilNow(); }

  // replay::LiveView
  void formShown(core::Form& form) override { page_form_shown(formJson(form).c_str()); }
  void formRaised(core::Form& form) override { page_form_raised(form.name().c_str()); }
  void formUnloaded(core::Form& form) override { page_form_unloaded(form.name().c_str()); }
  void controlChanged(core::Form& form, const std::string& control) override {
    if (const core::Control* c = form.find(control)) {
      page_control_changed(controlState(*c).c_str());
    }
  }
  void boxOpened(replay::LiveBox& box) override { page_box_opened(box.text.c_str()); }
  void boxClosed(replay::LiveBox&) override { page_box_closed(); }
  void programEnded() override { page_ended(); }
  void wakeAt(std::optional<Micros> when) override { wakeAt_ = when; }
  void wentLive() override { page_live(); }

  // Waits for the next input or the next due timer, and runs it.
  bool waitForInput() override {
    const double wakeIn =
        wakeAt_ ? std::max(0.0, static_cast<double>(*wakeAt_ - host_.clock()) / 1000) : -1;
    const int what = page_next_input(wakeIn);
    if (host_.runtime().ended()) return true;
    if (what == 0) {
      host_.wake();
      return true;
    }
    handle(static_cast<InputKind>(page_take_input()));
    return true;
  }

 private:
  replay::LiveOptions options() {
    replay::LiveOptions o;
    o.clock = pageClock;
    // Handed to the page one whole line at a time: it keeps them in its storage as they come.
    o.log = [](std::string_view line) {
      page_record(std::string(line).c_str());
      return true;
    };
    o.logHeader = replay::logHeader(replay::gameVersion());
    o.transcript = [](const std::string& line) { page_transcript(line.c_str()); };
    return o;
  }

  void handle(InputKind kind) {
    if (kind == InputKind::Answer) {
      if (!host_.boxes().empty()) {
        host_.answer(*host_.boxes().back(),
                     inputNumber(NumberField::Ok) != 0 ? MsgBoxResult::Ok : MsgBoxResult::Closed);
      }
      return;
    }
    core::Form* form = host_.runtime().find(inputText(TextField::Form));
    if (form == nullptr) return;
    switch (kind) {
      case InputKind::Close:
        host_.closeRequested(*form);
        return;
      case InputKind::Key:
      case InputKind::Type: {
        core::Control* control = form->find(inputText(TextField::Control));
        if (control == nullptr) return;
        if (kind == InputKind::Key) {
          host_.keyed(*control, inputNumber(NumberField::Enter) != 0);
        } else if (!host_.typed(*control, inputText(TextField::Text))) {
          // Refused: the box shows again what the runtime holds.
          controlChanged(*form, control->name());
        }
        return;
      }
      default:
        break;
    }
    const int x = inputNumber(NumberField::X);
    const int y = inputNumber(NumberField::Y);
    if (kind == InputKind::Press) {
      host_.pressed(*form, x, y, inputButton());
    } else if (kind == InputKind::Release) {
      host_.released(*form, x, y, inputButton());
    } else if (kind == InputKind::Move) {
      host_.moved(*form, x, y);
    }
  }

  std::optional<Micros> wakeAt_;
  replay::LiveHost host_;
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

// Plays `script` (the walkthrough) for someone to watch, `paceMs` on each input, exactly as its
// replay plays it; where it ends the game goes on live. Asynchronous, as dk_play.
EMSCRIPTEN_KEEPALIVE void dk_demo(const char* script, double paceMs) {
  web::game = std::make_unique<web::PageHost>();
  web::game->demo(script, paceMs);
}

// Brings the recorded input up to the game's present: a last wait, where time has passed.
EMSCRIPTEN_KEEPALIVE void dk_record_until_now() {
  if (web::game) web::game->recordUntilNow();
}

// Runs a replay script on the virtual clock, as `dokasuka2 --replay` does. Returns the
// transcript; dk_replay_status and dk_replay_error tell how the script ended.
EMSCRIPTEN_KEEPALIVE const char* dk_replay(const char* script, const char* name) {
  replay::TextLines in(script);
  std::string transcript;
  replay::Replay run(in, replay::appendTo(transcript), name);
  const replay::Outcome outcome = run.run();
  web::lastReplay = {std::move(transcript), outcome.error, outcome.status};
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
