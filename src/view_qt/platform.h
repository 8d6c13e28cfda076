// Which of Qt's window-system platforms the game starts on, decided before Qt starts.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace view {

struct PlatformEnvironment {
  std::string platform;        // QT_QPA_PLATFORM: the player's own choice
  std::string x11Display;      // DISPLAY
  std::string waylandDisplay;  // WAYLAND_DISPLAY
};

// The QT_QPA_PLATFORM to set, or nothing to leave Qt's own choice. `outputScale` asks the
// Wayland display for the largest scale of its outputs (nothing when it cannot be reached); it is
// asked only when both an X and a Wayland display exist.
std::optional<std::string> platformFor(const PlatformEnvironment& env,
                                       const std::function<std::optional<int>()>& outputScale);

// The largest scale of the outputs of the Wayland display `name` (empty: the default one), or
// nothing when there is no such display.
std::optional<int> largestOutputScale(const std::string& name);

// Sets QT_QPA_PLATFORM (and Qt's Wayland title bars off) for the game's windows, from the
// environment and the Wayland outputs; call before the QApplication exists.
void choosePlatform();

// What choosePlatform() cost, in microseconds (for the start-up benchmark).
long platformChoiceMicros();

}  // namespace view
