#include "replay/live_input.h"

#include <algorithm>
#include <utility>

#include "replay/log_check.h"

namespace replay {

using core::Event;
using core::Micros;

namespace {

// Beyond this the host has stood still (a process stopped, a background tab, a laptop asleep):
// the timers tick once each rather than in a burst of every tick they missed.
constexpr Micros kLongStall = 1'000'000;

std::string controlName(const core::Control& c) { return c.form().name() + "." + c.name(); }

std::string at(const core::Form& form, int x, int y) {
  return form.name() + " " + std::to_string(x) + " " + std::to_string(y);
}

const char* buttonWord(core::MouseButton button) {
  switch (button) {
    case core::MouseButton::Right:
      return "right";
    case core::MouseButton::Middle:
      return "middle";
    case core::MouseButton::Left:
      break;
  }
  return "left";
}

bool handlesMouseMove(const core::Form& form) {
  for (const auto& c : form.controls()) {
    if (form.handles(c->name(), Event::MouseMove)) return true;
  }
  return false;
}

}  // namespace

LiveInput::LiveInput(core::Runtime& runtime, Micros& logical, std::function<Micros()> realClock,
                     Writer write)
    : runtime_(runtime),
      logical_(logical),
      realClock_(std::move(realClock)),
      write_(std::move(write)) {}

// ---------------------------------------------------------------------------------------------
// Time. The runtime sees one instant per piece of work: a timer tick happens at the instant it
// was due, an input at the instant it arrived. Ticks that fell due before an input run first.
// So a recording of the input replays to the same transcript, and a tick's lateness on a busy
// machine changes neither the order of events nor the times they are written down with.

void LiveInput::catchUp(Micros upTo) {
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

bool LiveInput::beginInput() {
  if (runtime_.ended() || replaying()) return false;
  const auto boxes = runtime_.messageBoxCount();
  const Micros arrived = clock();
  catchUp(arrived);
  // A box that a tick opened and the player closed meanwhile took this input with it.
  if (runtime_.ended() || runtime_.messageBoxCount() != boxes) return false;
  logical_ = std::max(logical_, arrived);
  return true;
}

// ---------------------------------------------------------------------------------------------
// Script lines

void LiveInput::recordTime() {
  for (Recorder* r : recorders_) r->at(logical_);
}

void LiveInput::record(const std::string& command) {
  if (command.empty()) return;
  for (Recorder* r : recorders_) {
    r->at(logical_);
    r->line(command);
  }
}

void LiveInput::input(const std::string& command, const std::optional<core::Ignored>& outcome) {
  if (!outcome || command.empty()) return;
  write_("ignored " + command + " (" + outcome->reason + ")");
}

// A box that a tick opens stops a replayed wait: the script waits up to it on a line of its own.
void LiveInput::messageBoxTraced() { recordTime(); }

void LiveInput::formUnloaded(core::Form& form) {
  std::erase(shownWhileReplaying_, &form);
  if (press_ && press_->form == &form) press_.reset();
}

void LiveInput::programEnded() {
  // The time that led up to the end, so that the script plays the game to its end too.
  recordTime();
  press_.reset();
}

// ---------------------------------------------------------------------------------------------
// Input

void LiveInput::pressed(core::Form& form, int x, int y, std::optional<core::MouseButton> button) {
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

void LiveInput::released(core::Form& form, int x, int y, std::optional<core::MouseButton> button) {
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

void LiveInput::moved(core::Form& form, int x, int y) {
  if (!beginInput()) return;
  // Only where something listens, or recordings would be mostly pointer noise.
  const std::string command = handlesMouseMove(form) ? "move " + at(form, x, y) : "";
  record(command);
  input(command, runtime_.mouseMove(form, x, y));
}

void LiveInput::keyed(core::Control& button, bool enter) {
  if (!beginInput()) return;
  const std::string command = "key " + controlName(button) + (enter ? " enter" : " space");
  record(command);
  input(command, runtime_.pressKey(button));
}

bool LiveInput::typed(core::Control& textBox, const std::string& text) {
  if (!beginInput()) return false;
  const std::string command = "type " + controlName(textBox) + " " + Recorder::text(text);
  record(command);
  const auto outcome = runtime_.typeText(textBox, text);
  input(command, outcome);
  return !outcome;
}

void LiveInput::closeRequested(core::Form& form) {
  if (!beginInput()) return;
  const std::string command = "close " + form.name();
  record(command);
  input(command, runtime_.closeRequest(form));
}

void LiveInput::answered(core::MsgBoxResult result) {
  record(result == core::MsgBoxResult::Ok ? "ok" : "close msgbox");
}

// ---------------------------------------------------------------------------------------------
// Continuing

void LiveInput::resume(std::istream& log, const std::string& firstForm,
                       std::function<void()> live) {
  Executor executor(log, runtime_, logical_, write_);
  executor.setClockLimit(kLogClockLimit);
  executor_ = &executor;
  live_ = std::move(live);
  try {
    runtime_.start(firstForm);
    while (executor_ != nullptr && !runtime_.ended() && executor.step()) {
    }
  } catch (...) {
    executor_ = nullptr;
    live_ = nullptr;
    throw;
  }
  goLive();
}

void LiveInput::goLive() {
  if (executor_ == nullptr) return;
  executor_ = nullptr;
  offset_ = logical_ - realClock_();
  if (auto live = std::exchange(live_, nullptr)) live();
}

bool LiveInput::deferShown(core::Form& form) {
  if (!replaying()) return false;
  std::erase(shownWhileReplaying_, &form);
  shownWhileReplaying_.push_back(&form);
  return true;
}

std::vector<core::Form*> LiveInput::takeShown() {
  std::vector<core::Form*> shown;
  for (core::Form* form : std::exchange(shownWhileReplaying_, {})) {
    if (form->visible()) shown.push_back(form);
  }
  return shown;
}

std::optional<core::MsgBoxResult> LiveInput::replayMessageBox(const std::string& text) {
  if (executor_ == nullptr) return std::nullopt;
  auto result = executor_->runMessageBox(text);
  if (!result) goLive();
  return result;
}

}  // namespace replay
