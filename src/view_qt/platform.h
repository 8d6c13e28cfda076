// Which of Qt's window-system platforms the game starts on, decided before Qt starts, and
// whether its windows draw their own frames there.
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

// What a Wayland display tells of itself.
struct WaylandDisplay {
  int largestScale = 1;        // the largest scale of its outputs
  bool framesWindows = false;  // it offers to draw the windows' frames (xdg-decoration)
  bool gnome = false;          // GNOME's compositor, mutter (it offers gtk_shell1)
};

struct PlatformChoice {
  std::optional<std::string> platform;    // the QT_QPA_PLATFORM to set, or Qt's own choice
  std::optional<WaylandDisplay> wayland;  // what the Wayland display told, where it was asked
};

// `askWayland` asks the Wayland display (nothing when it cannot be reached). It is asked where
// the game may run natively on Wayland, and where both an X and a Wayland display exist.
PlatformChoice platformFor(const PlatformEnvironment& env,
                           const std::function<std::optional<WaylandDisplay>()>& askWayland);

// The Wayland display `name` (empty: the default one), or nothing when there is no such display.
std::optional<WaylandDisplay> askWaylandDisplay(const std::string& name);

// Sets QT_QPA_PLATFORM (and Qt's Wayland title bars off) for the game's windows, from the
// environment and the Wayland display; call before the QApplication exists.
void choosePlatform();

// What choosePlatform() cost, in microseconds (for the start-up benchmark).
long platformChoiceMicros();

// True where the game's windows must draw their own frames: natively on a Wayland display that
// frames no window, with Qt's own title bars off. Asks the running QGuiApplication.
bool windowsNeedOwnFrames();

// True where the window system gives the keyboard to every window as it maps and refuses the
// game's own requests for it (GNOME's compositor, natively). Asks the running QGuiApplication.
bool windowsFocusedAsTheyMap();

}  // namespace view
