#include "replay/replay.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>

#include "core/scope_exit.h"
#include "core/screen.h"
#include "core/state.h"

namespace replay {

namespace {

// The first step index in [first, last] at which `holds` becomes true (last + 1 when it never
// does), for a condition that stays true once it holds.
long long firstStep(long long first, long long last, const std::function<bool(long long)>& holds) {
  long long lo = first, hi = last + 1;
  while (lo < hi) {
    const long long mid = lo + (hi - lo) / 2;
    if (holds(mid)) {
      hi = mid;
    } else {
      lo = mid + 1;
    }
  }
  return lo;
}

// The script ran out while the game was still waiting inside a handler.
struct ScriptFinished {};

}  // namespace

void walkPath(const std::vector<std::pair<int, int>>& points, int width, int height,
              const std::function<bool(int, int)>& moveTo) {
  if (points.empty() || !moveTo(points[0].first, points[0].second)) return;
  for (std::size_t k = 1; k < points.size(); ++k) {
    const auto [x0, y0] = points[k - 1];
    const auto [x1, y1] = points[k];
    const long long dx = static_cast<long long>(x1) - x0;
    const long long dy = static_cast<long long>(y1) - y0;
    const long long steps =
        (std::max(std::abs(dx), std::abs(dy)) + core::kTwipsPerPixel - 1) / core::kTwipsPerPixel;
    auto at = [steps](int from, long long delta, long long s) { return from + delta * s / steps; };
    // Each coordinate moves one way only, so the steps inside the client area are one run:
    // where both coordinates have come in and neither has gone out yet.
    auto inside = [&](int from, long long delta, int size) {
      const bool rising = delta >= 0;
      const long long in = firstStep(1, steps, [&](long long s) {
        return rising ? at(from, delta, s) >= 0 : at(from, delta, s) < size;
      });
      const long long out = firstStep(1, steps, [&](long long s) {
        return rising ? at(from, delta, s) >= size : at(from, delta, s) < 0;
      });
      return std::make_pair(in, out);
    };
    const auto [inX, outX] = inside(x0, dx, width);
    const auto [inY, outY] = inside(y0, dy, height);
    const long long first = std::max(inX, inY);
    const long long end = std::min(outX, outY);
    for (long long s = first; s < end; ++s) {
      if (!moveTo(static_cast<int>(at(x0, dx, s)), static_cast<int>(at(y0, dy, s)))) return;
    }
  }
}

Replay::Replay(LineSource& script, LineSink transcript, std::string scriptName, Installer install)
    : out_(std::move(transcript)),
      scriptName_(std::move(scriptName)),
      runtime_(std::make_unique<core::Runtime>(*this)),
      executor_(script, *runtime_, clock_, [this](const std::string& text) { line(text); }) {
  runtime_->setTrace([this](const core::TraceEvent& e) { trace(e); });
  if (install) {
    install(*runtime_);
  } else {
    core::addAllForms(*runtime_);
  }
}

Replay::~Replay() = default;

void Replay::line(const std::string& text) {
  if (!out_) return;
  char time[24];
  const auto end = std::to_chars(time, time + sizeof time, clock_ / 1000).ptr;
  std::string whole(time, end);
  whole += ' ';
  whole += text;
  out_(whole);
}

std::string traceText(const core::TraceEvent& e) {
  using T = core::TraceEvent::Type;
  switch (e.type) {
    case T::Load:
      return "load " + e.text;
    case T::Show:
      return "show " + e.text;
    case T::Unload:
      return "unload " + e.text;
    case T::MsgBox:
      return "msgbox " + quote(e.text);
    case T::Ok:
      return "ok";
    case T::CloseMsgBox:
      return "close msgbox";
    case T::End:
      break;
  }
  return "end";
}

void Replay::trace(const core::TraceEvent& e) { line(traceText(e)); }

Outcome Replay::run(const std::string& firstForm,
                    const std::function<void(core::Runtime&)>& prelude) {
  Outcome outcome;
  try {
    runtime_->start(firstForm);
    if (prelude) runtime_->perform([&] { prelude(*runtime_); });
    while (!runtime_->ended() && executor_.step()) {
    }
  } catch (const ScriptFinished&) {
    // The script ended with a handler still waiting; the transcript simply stops.
  } catch (const ScriptError& e) {
    outcome.status = 2;
    outcome.error = scriptName_ + ":" + std::to_string(e.line) + ": " + e.reason;
  }
  return outcome;
}

Executor::Executor(LineSource& script, core::Runtime& runtime, core::Micros& clock, Writer write)
    : script_(script), runtime_(&runtime), clock_(clock), write_(std::move(write)) {}

bool Executor::step() {
  std::string text;
  while (script_.next(text)) {
    const int number = ++lineNumber_;
    if (!isUtf8(text)) throw ScriptError{number, "the line is not UTF-8 text"};
    if (auto cmd = parseLine(text, number)) {
      (this->*cmd->spec->run)(*cmd);
      if (pacer_ != nullptr && cmd->spec->input && pacer_->afterInput) pacer_->afterInput();
      return true;
    }
  }
  if (script_.failed()) throw ScriptError{lineNumber_ + 1, "the script cannot be read"};
  return false;
}

core::MsgBoxResult Replay::runMessageBox(const std::string& text) {
  if (auto result = executor_.runMessageBox(text)) return *result;
  throw ScriptFinished{};
}

std::optional<core::MsgBoxResult> Executor::runMessageBox(const std::string& text) {
  Box box{text};
  boxes_.push_back(&box);
  const core::ScopeExit pop([this] { boxes_.pop_back(); });
  while (!box.closed && !runtime_->ended()) {
    if (!step()) return std::nullopt;
  }
  return box.result;
}

core::Form& Executor::formNamed(const Command& cmd, const std::string& name) {
  core::Form* form = runtime_->find(name);
  if (form == nullptr) throw ScriptError{cmd.line, "the game has no form " + shown(name)};
  return *form;
}

core::Control& Executor::controlNamed(const Command& cmd, const std::string& name) {
  const auto [formName, controlName] = splitName(name);
  if (controlName.empty()) {
    throw ScriptError{cmd.line, shown(name) + " names no control (FORM.CONTROL)"};
  }
  core::Form& form = formNamed(cmd, formName);
  core::Control* control = form.find(controlName);
  if (control == nullptr) {
    throw ScriptError{cmd.line, formName + " has no control " + shown(controlName)};
  }
  return *control;
}

void Executor::ignored(const Command& cmd, const core::Ignored& why) {
  line("ignored " + cmd.source + " (" + why.reason + ")");
}

void Executor::pointAt(
    const Command& cmd, core::Control& control,
    const std::function<std::optional<core::Ignored>(core::Form&, int, int)>& act) {
  core::Form& form = control.form();
  if (runtime_->modal()) return ignored(cmd, {"a message box is open"});
  if (!form.loaded()) return ignored(cmd, {form.name() + " is not loaded"});
  if (control.kind() == core::Kind::Timer) {
    return ignored(cmd, {control.name() + " is a timer, which is not on screen"});
  }
  if (control.kind() == core::Kind::Shape || control.kind() == core::Kind::Line) {
    return ignored(cmd, {control.name() + " lets the mouse through to what lies under it"});
  }
  if (!control.shownOnScreen()) return ignored(cmd, {control.name() + " is hidden"});
  if (core::Runtime::outsideClientArea(control)) {
    return ignored(cmd, {control.name() + " lies outside its window"});
  }
  const auto point = runtime_->reachablePoint(control);
  if (!point) return ignored(cmd, {control.name() + " is covered everywhere"});
  if (auto why = act(form, point->first, point->second)) ignored(cmd, *why);
}

core::Micros Executor::duration(const Command& cmd) const {
  const core::Micros d = parseMillis(cmd.words[0], cmd.line);
  if (d > clockLimit_ - clock_) {
    throw ScriptError{cmd.line, "the " + cmd.verb + " would move the clock past " +
                                    std::to_string(clockLimit_ / 1000) +
                                    " ms, the longest a script may run"};
  }
  return d;
}

void Executor::wait(const Command& cmd) {
  const core::Micros target = clock_ + duration(cmd);
  const auto boxes = runtime_->messageBoxCount();
  while (!runtime_->ended()) {
    const auto due = runtime_->nextDue();
    if (!due || *due > target) break;
    if (*due > clock_) clock_ = *due;
    if (pacer_ != nullptr && pacer_->until) pacer_->until(clock_);
    runtime_->runNextTimer();
    // A handler opened a message box: the clock stopped there, the rest of the wait is gone.
    if (runtime_->messageBoxCount() != boxes) return;
  }
  if (!runtime_->ended() && clock_ < target) clock_ = target;
  if (pacer_ != nullptr && pacer_->until) pacer_->until(clock_);
}

void Executor::lapse(const Command& cmd) { replay::lapse(*runtime_, clock_, duration(cmd)); }

void lapse(core::Runtime& runtime, core::Micros& clock, core::Micros duration) {
  if (runtime.ended()) return;
  clock += duration;
  runtime.runDueTimers();
}

void Executor::answer(const Command& cmd, core::MsgBoxResult result) {
  if (boxes_.empty()) throw ScriptError{cmd.line, "no message box is open"};
  Box* box = boxes_.back();
  box->closed = true;
  box->result = result;
}

void Executor::ok(const Command& cmd) { answer(cmd, core::MsgBoxResult::Ok); }

void Executor::close(const Command& cmd) {
  if (cmd.words[0] == "msgbox") return answer(cmd, core::MsgBoxResult::Closed);
  core::Form& form = formNamed(cmd, cmd.words[0]);
  if (auto why = runtime_->closeRequest(form)) ignored(cmd, *why);
}

void Executor::click(const Command& cmd) {
  const auto& w = cmd.words;
  if (w.size() == 1) {
    return pointAt(cmd, controlNamed(cmd, w[0]),
                   [&](core::Form& f, int x, int y) { return runtime_->click(f, x, y); });
  }
  core::Form& form = formNamed(cmd, w[0]);
  const int x = parseTwips(w[1], cmd.line);
  const int y = parseTwips(w[2], cmd.line);
  if (auto why = runtime_->click(form, x, y)) ignored(cmd, *why);
}

void Executor::down(const Command& cmd) {
  const auto& w = cmd.words;
  // The parser let through only a button's name, or none for the left one.
  const auto which = w.size() > 1 ? *buttonNamed(w[1]) : core::MouseButton::Left;
  pointAt(cmd, controlNamed(cmd, w[0]),
          [&](core::Form& f, int x, int y) { return runtime_->mouseDown(f, x, y, which); });
}

void Executor::move(const Command& cmd) {
  const auto& w = cmd.words;
  core::Form& form = formNamed(cmd, w[0]);
  const int x = parseTwips(w[1], cmd.line);
  const int y = parseTwips(w[2], cmd.line);
  if (auto why = runtime_->mouseMove(form, x, y)) ignored(cmd, *why);
}

void Executor::path(const Command& cmd) {
  const auto& w = cmd.words;
  core::Form& form = formNamed(cmd, w[0]);
  std::vector<std::pair<int, int>> points;
  for (std::size_t k = 1; k + 1 < w.size(); k += 2) {
    points.emplace_back(parseTwips(w[k], cmd.line), parseTwips(w[k + 1], cmd.line));
  }
  const auto boxes = runtime_->messageBoxCount();
  walkPath(points, form.design().width, form.design().height, [&](int x, int y) {
    if (auto why = runtime_->mouseMove(form, x, y)) {
      ignored(cmd, *why);
      return false;
    }
    return runtime_->messageBoxCount() == boxes && !runtime_->ended();
  });
}

void Executor::type(const Command& cmd) {
  core::Control& control = controlNamed(cmd, cmd.words[0]);
  if (auto why = runtime_->typeText(control, cmd.words[1])) ignored(cmd, *why);
}

void Executor::key(const Command& cmd) {
  core::Control& control = controlNamed(cmd, cmd.words[0]);
  if (auto why = runtime_->pressKey(control)) ignored(cmd, *why);
}

void Executor::shot(const Command& cmd) {
  if (shots_ == nullptr) return;
  std::vector<std::string> texts;
  for (const Box* b : boxes_) texts.push_back(b->text);
  if (auto failure = shots_->shot(cmd.words[0], *runtime_, texts)) {
    throw ScriptError{cmd.line, *failure};
  }
}

void Executor::set(const Command& cmd) {
  line("set " + cmd.words[0] + " " + quote(cmd.words[1]));
  core::Form& f5 = formNamed(cmd, "F5");
  core::Control& slot = f5.control(splitName(cmd.words[0]).second);
  // Through the runtime, as a handler would write it: F5 loads on first use.
  runtime_->perform([&] {
    runtime_->load(f5);
    slot.setText(cmd.words[1]);
  });
}

void Executor::dump(const Command& cmd) {
  if (cmd.words.empty()) {
    core::Form* f5 = runtime_->find("F5");
    if (f5 == nullptr || !f5->loaded()) {
      line("state unloaded");
    } else {
      std::string text = "state";
      for (int i = 1; i <= core::kSlotCount; ++i) {
        text +=
            ' ' + quote(f5->control(core::slotControl(static_cast<core::Slot>(i))).rawCaption());
      }
      line(text);
    }
    std::string forms = "forms";
    for (core::Form* f : runtime_->loadOrder()) {
      forms += ' ' + f->name() + (f->visible() ? "*" : "");
    }
    line(forms);
    return;
  }
  core::Form& form = formNamed(cmd, cmd.words[0]);
  if (!form.loaded()) {
    line("form " + form.name() + " unloaded");
    return;
  }
  for (const auto& c : form.controls()) {
    std::string text = "control " + form.name() + "." + c->name();
    text += c->rawVisible() && c->kind() != core::Kind::Timer ? " visible=1" : " visible=0";
    switch (c->kind()) {
      case core::Kind::Label:
      case core::Kind::Button:
        text += " caption=" + quote(c->rawCaption());
        break;
      case core::Kind::TextBox:
        text += " text=" + quote(c->rawCaption());
        break;
      case core::Kind::Image:
      case core::Kind::PictureBox:
        text += " picture=" + (c->rawPicture().empty() ? std::string("none") : c->rawPicture());
        break;
      default:
        break;
    }
    if (c->kind() == core::Kind::Timer) {
      text += " interval=" + std::to_string(c->rawInterval());
    } else if (c->kind() != core::Kind::Line) {
      text += " left=" + std::to_string(c->rawLeft()) + " top=" + std::to_string(c->rawTop());
    }
    line(text);
  }
}

std::string replayText(const std::string& script,
                       const std::function<void(core::Runtime&)>& prelude) {
  TextLines in(script);
  std::string text;
  Replay replay(in, appendTo(text));
  const Outcome outcome = replay.run("Form1", prelude);
  if (outcome.status != 0) text += "error " + outcome.error + '\n';
  return text;
}

}  // namespace replay
