#include "live_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string_view>

#include "replay/lines.h"
#include "replay/log_check.h"
#include "replay/replay.h"
#include "replay/script.h"

namespace testing_support {

using core::Micros;
using core::MouseButton;
using core::MsgBoxResult;

QueueView::QueueView(const Install& install, unsigned jitterSeed)
    : jitter_(jitterSeed), host_(*this, options(install)) {}

replay::LiveOptions QueueView::options(const Install& install) {
  replay::LiveOptions o;
  o.clock = [this] { return realClock_; };
  o.install = install;
  o.log = [this](std::string_view line) {
    if (logBroken_) return false;
    log_.append(line) += '\n';
    return true;
  };
  o.transcript = [this](const std::string& line) { transcript_ += line + '\n'; };
  o.logFailed = [this] { ++logFailures_; };
  return o;
}

void QueueView::start(const std::string& form, const std::vector<Input>& inputs) {
  log_ += replay::logHeader(replay::gameVersion()) + '\n';
  queue(inputs);
  host_.start(form);
  playOn();
}

void QueueView::resume(const std::string& form, const std::string& log,
                       const std::vector<Input>& inputs) {
  queue(inputs);
  replay::TextLines script(log);
  host_.resume(script, form);
  playOn();
}

std::string QueueView::state() { return broken_ ? stateAtBreak_ : gameState(host_.runtime()); }

void QueueView::wentLive() {
  ++wentLive_;
  shownWhenLive_ = shown_;
  boxesWhenLive_ = boxesShown_;
}

void QueueView::queue(const std::vector<Input>& inputs) {
  Micros at = realClock_;
  for (const Input& input : inputs) {
    at += static_cast<Micros>(input.afterMs * 1000);
    inputs_.push_back({at, static_cast<Micros>(input.stallMs * 1000), nextId_++, input.act});
  }
}

void QueueView::playOn() {
  host_.run();
  // A box the last box closed may have handed back to a loop that found no input: the boxes
  // of boxesWhenLive are what the player saw when the game went live, this is when it stopped.
  if (wentLive_ == 0 && !host_.restoring()) shownWhenLive_ = shown_;
}

bool QueueView::waitForInput() {
  if (inputs_.empty()) {
    if (!broken_ && !host_.runtime().ended()) {
      broken_ = true;
      logAtBreak_ = log_;
      transcriptAtBreak_ = transcript_;
      stateAtBreak_ = gameState(host_.runtime());
    }
    return false;
  }
  next();
  return true;
}

// The next input arrives. Until the machine stalls, the game wakes whenever a timer falls due;
// the timers due before the input run first, and a box one of them opens takes the input
// inside its own loop.
void QueueView::next() {
  const Queued& front = inputs_.front();
  const int id = front.id;
  const Micros arrives = front.at;
  const Micros stallsFrom = front.at - front.stall;
  std::uniform_int_distribution<Micros> late(0, 3000);
  while (wakeAt_ && !host_.runtime().ended()) {
    // The wake-up's instant on the real clock.
    const Micros when = *wakeAt_ - (host_.clock() - realClock_) + late(jitter_);
    if (when > stallsFrom) break;
    realClock_ = std::max(realClock_, when);
    host_.wake();
    if (inputs_.empty() || inputs_.front().id != id) return;
  }
  realClock_ = std::max(realClock_, arrives);
  host_.wake();
  if (inputs_.empty() || inputs_.front().id != id) return;
  const Queued input = inputs_.front();
  inputs_.pop_front();
  input.act(*this);
}

// ---------------------------------------------------------------------------------------------
// Inputs

QueueView::Input QueueView::click(double afterMs, const std::string& form,
                                  const std::string& control) {
  return {afterMs, [form, control](QueueView& v) {
            core::Form& f = v.runtime().form(form);
            core::Control* c = f.find(control);
            if (c == nullptr || !f.loaded() || !c->shownOnScreen()) return;
            const auto p = v.runtime().reachablePoint(*c);
            if (!p) return;
            v.host_.pressed(f, p->first, p->second, MouseButton::Left);
            v.host_.released(f, p->first, p->second, MouseButton::Left);
          }};
}

QueueView::Input QueueView::clickAt(double afterMs, const std::string& form, int x, int y) {
  return {afterMs, [form, x, y](QueueView& v) {
            core::Form& f = v.runtime().form(form);
            v.host_.pressed(f, x, y, MouseButton::Left);
            v.host_.released(f, x, y, MouseButton::Left);
          }};
}

QueueView::Input QueueView::down(double afterMs, const std::string& form,
                                 const std::string& control, MouseButton button) {
  return {afterMs, [form, control, button](QueueView& v) {
            core::Form& f = v.runtime().form(form);
            core::Control* c = f.find(control);
            if (c == nullptr || !f.loaded() || !c->shownOnScreen()) return;
            const auto p = v.runtime().reachablePoint(*c);
            if (!p) return;
            v.host_.pressed(f, p->first, p->second, button);
            // Let go away from every control: a press without a click.
            v.host_.released(f, -100000, -100000, button);
          }};
}

QueueView::Input QueueView::move(double afterMs, const std::string& form, int x, int y) {
  return {afterMs, [form, x, y](QueueView& v) { v.host_.moved(v.runtime().form(form), x, y); }};
}

QueueView::Input QueueView::type(double afterMs, const std::string& form,
                                 const std::string& control, const std::string& text) {
  return {afterMs, [form, control, text](QueueView& v) {
            v.host_.typed(v.runtime().form(form).control(control), text);
          }};
}

QueueView::Input QueueView::key(double afterMs, const std::string& form, const std::string& control,
                                bool enter) {
  return {afterMs, [form, control, enter](QueueView& v) {
            v.host_.keyed(v.runtime().form(form).control(control), enter);
          }};
}

QueueView::Input QueueView::close(double afterMs, const std::string& form) {
  return {afterMs, [form](QueueView& v) { v.host_.closeRequested(v.runtime().form(form)); }};
}

QueueView::Input QueueView::answer(double afterMs, MsgBoxResult result) {
  return {afterMs, [result](QueueView& v) {
            if (!v.host_.boxes().empty()) v.host_.answer(*v.host_.boxes().back(), result);
          }};
}

namespace {

// Hands a replay the lines of a script one at a time, noting the replay's clock as each comes:
// the instant the line was carried out.
class TimedLines final : public replay::LineSource {
 public:
  TimedLines(const std::vector<std::string>& lines, std::vector<Micros>& times)
      : lines_(lines), times_(times) {}
  void attach(const replay::Replay& replay) { replay_ = &replay; }

  bool next(std::string& line) override {
    if (next_ == lines_.size()) return false;
    times_.push_back(replay_->now());
    line = lines_[next_++];
    return true;
  }

 private:
  const std::vector<std::string>& lines_;
  std::vector<Micros>& times_;
  const replay::Replay* replay_ = nullptr;
  std::size_t next_ = 0;
};

}  // namespace

std::vector<QueueView::Input> liveInputsOf(const std::string& script) {
  // When each line comes in the script's own game: a wait that a box cuts short is shorter than
  // it says.
  std::vector<std::string> lines;
  {
    replay::TextLines in(script);
    for (std::string line; in.next(line);) lines.push_back(line);
  }
  std::vector<Micros> times;
  TimedLines feed(lines, times);
  replay::Replay replay(feed, {});
  feed.attach(replay);
  replay.run();

  std::vector<QueueView::Input> inputs;
  // A player is a little behind the clock, so that what a tick shows is on screen before the
  // input that answers it.
  Micros last = -5000;
  for (std::size_t i = 0; i < times.size(); ++i) {
    const int number = static_cast<int>(i) + 1;
    const auto cmd = replay::parseLine(lines[i], number);
    if (!cmd || !cmd->spec->input) continue;
    const auto& w = cmd->words;
    const auto [form, control] = replay::splitName(w.empty() ? "" : w[0]);
    const std::string& verb = cmd->verb;
    const double waited = static_cast<double>(times[i] - last) / 1000;
    last = times[i];
    if (verb == "click" && w.size() == 1) {
      inputs.push_back(QueueView::click(waited, form, control));
    } else if (verb == "click") {
      inputs.push_back(QueueView::clickAt(waited, form, std::stoi(w[1]), std::stoi(w[2])));
    } else if (verb == "down") {
      inputs.push_back(QueueView::down(
          waited, form, control, w.size() > 1 ? *replay::buttonNamed(w[1]) : MouseButton::Left));
    } else if (verb == "move") {
      inputs.push_back(QueueView::move(waited, form, std::stoi(w[1]), std::stoi(w[2])));
    } else if (verb == "path") {
      std::vector<std::pair<int, int>> points;
      for (std::size_t k = 1; k + 1 < w.size(); k += 2) {
        points.emplace_back(std::stoi(w[k]), std::stoi(w[k + 1]));
      }
      // Each step a move of the pointer, at one instant, as the replay walks it; the walk stops
      // where a box opens.
      inputs.push_back(
          {waited, [form, points](QueueView& v) {
             core::Form& f = v.runtime().form(form);
             const auto boxes = v.runtime().messageBoxCount();
             replay::walkPath(points, f.design().width, f.design().height, [&](int x, int y) {
               v.host().moved(f, x, y);
               return v.runtime().messageBoxCount() == boxes && !v.runtime().ended();
             });
           }});
    } else if (verb == "type") {
      inputs.push_back(QueueView::type(waited, form, control, w[1]));
    } else if (verb == "key") {
      inputs.push_back(QueueView::key(waited, form, control, w[1] == "enter"));
    } else if (verb == "close" && w[0] == "msgbox") {
      inputs.push_back(QueueView::answer(waited, MsgBoxResult::Closed));
    } else if (verb == "close") {
      inputs.push_back(QueueView::close(waited, w[0]));
    } else if (verb == "ok") {
      inputs.push_back(QueueView::answer(waited, MsgBoxResult::Ok));
    }
  }
  // The player watches to where the script ends.
  if (replay.now() > last) {
    inputs.push_back({static_cast<double>(replay.now() - last) / 1000, [](QueueView&) {}});
  }
  return inputs;
}

std::string gameState(core::Runtime& runtime) {
  std::string state = runtime.ended() ? "ended" : "running";
  for (core::Form* f : runtime.loadOrder()) {
    state += "\n" + f->name() + (f->visible() ? "*" : "");
    for (const auto& c : f->controls()) {
      state += "\n  " + c->name() + " " + (c->rawVisible() ? "v " : "- ") +
               replay::quote(c->rawCaption()) + " " + c->rawPicture() + " " +
               std::to_string(c->rawLeft()) + "," + std::to_string(c->rawTop());
    }
  }
  return state;
}

}  // namespace testing_support
