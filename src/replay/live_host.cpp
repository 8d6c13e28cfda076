#include "replay/live_host.h"

#include <algorithm>
#include <chrono>
#include <utility>

#include "core/scope_exit.h"
#include "core/screen.h"
#include "replay/log_check.h"

namespace replay {

using core::Event;
using core::Micros;
using core::MsgBoxResult;

namespace {

Micros monotonicMicros() {
  using namespace std::chrono;
  return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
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

}  // namespace

LiveHost::LiveHost(LiveView& view, LiveOptions options)
    : view_(view), options_(std::move(options)), runtime_(*this) {
  if (!options_.clock) {
    const Micros start = monotonicMicros();
    options_.clock = [start] { return monotonicMicros() - start; };
  }
  if (options_.record) record_.emplace(options_.record);
  runtime_.setTrace([this](const core::TraceEvent& e) { trace(e); });
  if (options_.install) {
    options_.install(runtime_);
  } else {
    core::addAllForms(runtime_);
  }
}

LiveHost::~LiveHost() = default;

void LiveHost::start(const std::string& firstForm) {
  if (options_.log) log_.emplace(options_.log, options_.logHeader);
  mode_ = Mode::Live;
  runtime_.start(firstForm);
}

void LiveHost::resume(LineSource& log, const std::string& firstForm) {
  replayScript(log, firstForm, Mode::Restoring, nullptr);
}

void LiveHost::demo(LineSource& script, const std::string& firstForm, const Pacer& pacer) {
  replayScript(script, firstForm, Mode::Demo, &pacer);
}

void LiveHost::replayScript(LineSource& script, const std::string& firstForm, Mode mode,
                            const Pacer* pacer) {
  Executor executor(script, runtime_, logical_, [this](const std::string& text) { write(text); });
  executor.setClockLimit(kLogClockLimit);
  executor.setPacer(pacer);
  executor_ = &executor;
  mode_ = mode;
  try {
    runtime_.start(firstForm);
    while (executor_ != nullptr && !runtime_.ended() && executor.step()) {
    }
  } catch (...) {
    executor_ = nullptr;
    mode_ = Mode::Live;
    throw;
  }
  goLive();
}

// The game is where the script left off: from here on the player plays it.
void LiveHost::goLive() {
  if (executor_ == nullptr) return;
  executor_ = nullptr;
  const bool restored = mode_ == Mode::Restoring;
  mode_ = Mode::Live;
  offset_ = logical_ - options_.clock();
  if (restored && options_.log) log_.emplace(options_.log, "", logical_);
  if (runtime_.ended()) return;
  if (restored) {
    for (core::Form* form : std::exchange(shownWhileRestoring_, {})) {
      if (form->visible()) view_.formShown(*form);
    }
    for (LiveBox* box : boxes_) view_.boxOpened(*box);
    view_.wentLive();
  }
  view_.wakeAt(wakeAt_);
}

void LiveHost::run() {
  while (!runtime_.ended() && view_.waitForInput()) {
  }
}

// ---------------------------------------------------------------------------------------------
// Time. The runtime sees one instant per piece of work: a timer tick happens at the instant it
// was due, an input at the instant it arrived. Ticks that fell due before an input run first.
// So a recording of the input replays to the same transcript, and a tick's lateness on a busy
// machine changes neither the order of events nor the times they are written down with.

void LiveHost::catchUp(Micros upTo) {
  while (!runtime_.ended()) {
    const auto due = runtime_.nextDue();
    if (!due || *due > upTo) break;
    const bool stoodStill = upTo - *due > kLapseThreshold;
    const Micros gap = upTo - logical_;
    if (stoodStill) {
      // The game stood still: the ticks it missed are dropped, and its recordings say so.
      record("lapse " + Recorder::millis(gap));
      eachRecorder([upTo](Recorder& r) { r.skipTo(upTo); });
    } else if (boxCutAt_ && *due <= *boxCutAt_) {
      // Due together with the tick whose box cut the replay's wait short: the replay runs it
      // only when told that no time passes first.
      eachRecorder([](Recorder& r) { r.line("wait 0"); });
    }
    boxCutAt_.reset();
    const bool outer = std::exchange(ticking_, true);
    const core::ScopeExit done([this, outer] { ticking_ = outer; });
    if (stoodStill) {
      lapse(runtime_, logical_, gap);
      break;
    }
    logical_ = std::max(logical_, *due);
    if (!runtime_.runNextTimer()) break;
  }
}

void LiveHost::wake() {
  if (mode_ == Mode::Live) catchUp(clock());
}

// Brings the game up to the input arriving now. False when that input is gone: the program
// ended, or a box that a tick opened meanwhile took it.
bool LiveHost::beginInput() {
  if (runtime_.ended() || mode_ != Mode::Live) return false;
  const auto boxes = runtime_.messageBoxCount();
  const Micros arrived = clock();
  catchUp(arrived);
  if (runtime_.ended() || runtime_.messageBoxCount() != boxes) return false;
  logical_ = std::max(logical_, arrived);
  return true;
}

void LiveHost::wakeAt(std::optional<Micros> when) {
  wakeAt_ = when;
  if (mode_ == Mode::Live) view_.wakeAt(when);
}

// ---------------------------------------------------------------------------------------------
// Script lines

template <typename F>
void LiveHost::eachRecorder(F&& write) {
  if (mode_ != Mode::Live) return;
  if (record_) write(*record_);
  if (!log_) return;
  write(*log_);
  if (log_->good()) return;
  // Nothing more reaches it; what it holds so far is still a game to continue.
  log_.reset();
  if (!std::exchange(logFailed_, true) && options_.logFailed) options_.logFailed();
}

void LiveHost::recordTime() {
  eachRecorder([this](Recorder& r) { r.at(logical_); });
}

void LiveHost::record(const std::string& command) {
  if (command.empty()) return;
  eachRecorder([&](Recorder& r) {
    r.at(logical_);
    r.line(command);
  });
}

void LiveHost::recordUntilNow() { recordTime(); }

void LiveHost::input(const std::string& command, const std::optional<core::Ignored>& outcome) {
  if (!outcome || command.empty()) return;
  write("ignored " + command + " (" + outcome->reason + ")");
}

void LiveHost::write(const std::string& text) {
  if (options_.transcript) options_.transcript(std::to_string(logical_ / 1000) + " " + text);
}

void LiveHost::trace(const core::TraceEvent& e) {
  if (e.type == core::TraceEvent::Type::MsgBox) {
    // A box that a tick opens stops a replayed wait: the script waits up to it on a line of its
    // own, and what else was due then waits for the next line.
    recordTime();
    if (ticking_) boxCutAt_ = logical_;
  }
  write(traceText(e));
}

// ---------------------------------------------------------------------------------------------
// Message boxes

MsgBoxResult LiveHost::runMessageBox(const std::string& text) {
  if (runtime_.ended()) return MsgBoxResult::Closed;
  press_.reset();  // the press's release goes to the box
  LiveBox box{text, std::nullopt};
  boxes_.push_back(&box);
  const core::ScopeExit pop([this, &box] {
    boxes_.pop_back();
    view_.boxClosed(box);
  });
  if (mode_ != Mode::Restoring) view_.boxOpened(box);
  if (executor_ != nullptr) {
    // A script is being played: it says what the player did while this box was open, unless it
    // ends here, and then the game goes live and the player answers.
    if (auto result = executor_->runMessageBox(text)) return *result;
    goLive();
  }
  while (!box.answer && !runtime_.ended()) {
    if (!view_.waitForInput()) break;
  }
  return box.answer.value_or(MsgBoxResult::Closed);
}

void LiveHost::answer(LiveBox& box, MsgBoxResult result) {
  if (box.answer || boxes_.empty() || boxes_.back() != &box || !beginInput()) return;
  record(result == MsgBoxResult::Ok ? "ok" : "close msgbox");
  box.answer = result;
  view_.boxAnswered(box);
}

// ---------------------------------------------------------------------------------------------
// What the view shows

void LiveHost::formShown(core::Form& form) {
  if (mode_ == Mode::Restoring) {
    std::erase(shownWhileRestoring_, &form);
    shownWhileRestoring_.push_back(&form);
    return;
  }
  view_.formShown(form);
}

void LiveHost::formRaised(core::Form& form) {
  if (mode_ == Mode::Restoring) return formShown(form);
  view_.formRaised(form);
}

void LiveHost::formUnloaded(core::Form& form) {
  std::erase(shownWhileRestoring_, &form);
  if (press_ && press_->form == &form) press_.reset();
  if (mode_ != Mode::Restoring) view_.formUnloaded(form);
}

void LiveHost::controlChanged(core::Form& form, const std::string& control) {
  if (mode_ != Mode::Restoring) view_.controlChanged(form, control);
}

void LiveHost::programEnded() {
  // The time that led up to the end, so that the script plays the game to its end too.
  recordTime();
  press_.reset();
  // Closing the window the player was in puts the game away: the log says so, and a continued
  // game leaves that close out. Every other end is the game's own.
  pausedByClose_ = closingAt_ && *closingAt_ == boxes_.size();
  if (log_ && mode_ == Mode::Live) {
    log_->line(pausedByClose_ ? kLogPutAway : kLogFinished);
    if (!log_->good()) log_.reset();
  }
  view_.programEnded();
}

// ---------------------------------------------------------------------------------------------
// Input

void LiveHost::pressed(core::Form& form, int x, int y, std::optional<core::MouseButton> button) {
  press_.reset();
  if (!button || !beginInput()) return;
  core::Control* target = runtime_.hitTest(form, x, y);
  const bool down = target != nullptr && form.handles(target->name(), Event::MouseDown);
  const bool click = target != nullptr && form.handles(target->name(), Event::Click);
  std::string command;
  if (*button != core::MouseButton::Left) {
    if (down) command = "down " + controlName(*target) + " " + buttonWord(*button);
    record(command);
    input(command, runtime_.mouseDown(form, x, y, *button));
    return;
  }
  // A control that answers only the press is written down now, as a click: its release makes
  // no difference. Any other waits for its release, which decides.
  const bool writtenNow = down && !click;
  if (writtenNow) command = "click " + at(form, x, y);
  record(command);
  const auto boxes = runtime_.messageBoxCount();
  input(command, runtime_.mouseDown(form, x, y, *button));
  if (target != nullptr && runtime_.messageBoxCount() == boxes && !runtime_.ended() &&
      form.visible()) {
    press_ = Press{&form, target, writtenNow};
  }
}

void LiveHost::released(core::Form& form, int x, int y, std::optional<core::MouseButton> button) {
  if (button != core::MouseButton::Left || !press_ || press_->form != &form) return;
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
  input(command, runtime_.mouseUp(form, x, y));
}

void LiveHost::moved(core::Form& form, int x, int y) {
  if (!beginInput()) return;
  // Only where something listens, or recordings would be mostly pointer noise.
  const std::string command = handlesMouseMove(form) ? "move " + at(form, x, y) : "";
  record(command);
  input(command, runtime_.mouseMove(form, x, y));
}

void LiveHost::keyed(core::Control& button, bool enter) {
  if (!beginInput()) return;
  const std::string command = "key " + controlName(button) + (enter ? " enter" : " space");
  record(command);
  input(command, runtime_.pressKey(button));
}

bool LiveHost::typed(core::Control& textBox, const std::string& text) {
  if (!beginInput()) return false;
  const std::string command = "type " + controlName(textBox) + " " + Recorder::text(text);
  record(command);
  const auto outcome = runtime_.typeText(textBox, text);
  input(command, outcome);
  return !outcome;
}

void LiveHost::closeRequested(core::Form& form) {
  if (!beginInput()) return;
  const std::string command = "close " + form.name();
  record(command);
  closingAt_ = boxes_.size();
  const core::ScopeExit closed([this] { closingAt_.reset(); });
  input(command, runtime_.closeRequest(form));
}

}  // namespace replay
