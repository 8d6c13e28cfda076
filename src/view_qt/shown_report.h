#pragma once
// For the start-up benchmark: once a program's first window has been painted, the moment, the
// peak memory and the processor time so far, in one line, and the program leaves. The game (under
// DOKASUKA2_EXIT_WHEN_SHOWN) and the benchmark's yardsticks report through the same filter, so
// that they are measured alike.
#include <sys/resource.h>

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QTimer>
#include <chrono>
#include <fstream>
#include <iostream>
#include <string>
#include <utility>

namespace view {

inline long peakResidentKiB() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.starts_with("VmHWM:")) return std::stol(line.substr(6));
  }
  return -1;
}

// User and system time: unlike the clock, hardly moved by whatever else the machine runs.
inline long cpuMicroseconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000000L + usage.ru_utime.tv_usec +
         usage.ru_stime.tv_usec;
}

inline std::string shownReport() {
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  return "shown_ns=" +
         std::to_string(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()) +
         " peak_kib=" + std::to_string(peakResidentKiB()) +
         " cpu_us=" + std::to_string(cpuMicroseconds());
}

// Installed on the application: reports after the first paint of any window has gone out.
class ReportWhenShown : public QObject {
 public:
  // `extra` goes at the end of the line.
  explicit ReportWhenShown(std::string extra = {}) : extra_(std::move(extra)) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (!reported_ && event->type() == QEvent::Paint && watched->isWidgetType()) {
      reported_ = true;
      QTimer::singleShot(0, [this] {
        std::cout << shownReport() << extra_ << std::endl;
        // Not quit(), which closes the windows first: a close box the player never pressed.
        QCoreApplication::exit(0);
      });
    }
    return false;
  }

 private:
  bool reported_ = false;
  std::string extra_;
};

}  // namespace view
