#pragma once
// The line a program prints for the start-up benchmark once its first window is painted: the
// moment, the peak memory and the processor time so far. The game and the benchmark's
// yardsticks print the same line, so that they are measured alike.
#include <sys/resource.h>

#include <chrono>
#include <fstream>
#include <string>

namespace view {

inline long peakResidentKiB() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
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

}  // namespace view
