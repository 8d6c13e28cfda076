#include "view_qt/platform.h"

#include <wayland-client.h>

#include <QByteArray>
#include <QGuiApplication>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace view {

namespace {

long choiceMicros = 0;
std::optional<WaylandDisplay> askedWayland;

std::string environment(const char* name) {
  const char* value = std::getenv(name);
  return value == nullptr ? std::string() : std::string(value);
}

// What the registry and the outputs tell: the outputs' scales, as they come, and whether the
// compositor offers to decorate windows.
struct Outputs {
  std::vector<wl_output*> bound;
  WaylandDisplay display;
};

void outputGeometry(void*, wl_output*, int32_t, int32_t, int32_t, int32_t, int32_t, const char*,
                    const char*, int32_t) {}
void outputMode(void*, wl_output*, uint32_t, int32_t, int32_t, int32_t) {}
void outputDone(void*, wl_output*) {}
void outputScale(void* data, wl_output*, int32_t factor) {
  auto* outputs = static_cast<Outputs*>(data);
  outputs->display.largestScale = std::max(outputs->display.largestScale, static_cast<int>(factor));
}
// Bound at version 2: the events of later versions never come, and their entries stay empty.
const wl_output_listener kOutputListener = [] {
  wl_output_listener listener{};
  listener.geometry = outputGeometry;
  listener.mode = outputMode;
  listener.done = outputDone;
  listener.scale = outputScale;
  return listener;
}();

void registryGlobal(void* data, wl_registry* registry, uint32_t name, const char* interface,
                    uint32_t version) {
  auto* outputs = static_cast<Outputs*>(data);
  // Qt asks such a compositor to frame every window, and it does (KWin, sway).
  if (std::strcmp(interface, "zxdg_decoration_manager_v1") == 0) {
    outputs->display.framesWindows = true;
    return;
  }
  if (std::strcmp(interface, "gtk_shell1") == 0) {
    outputs->display.gnome = true;
    return;
  }
  // An output tells its scale from version 2 on; an older one is at scale 1.
  if (std::strcmp(interface, wl_output_interface.name) != 0 || version < 2) return;
  auto* output = static_cast<wl_output*>(wl_registry_bind(registry, name, &wl_output_interface, 2));
  wl_output_add_listener(output, &kOutputListener, outputs);
  outputs->bound.push_back(output);
}
void registryGlobalRemove(void*, wl_registry*, uint32_t) {}
const wl_registry_listener kRegistryListener = {registryGlobal, registryGlobalRemove};

}  // namespace

PlatformChoice platformFor(const PlatformEnvironment& env,
                           const std::function<std::optional<WaylandDisplay>()>& askWayland) {
  PlatformChoice choice;
  if (env.platform.empty() && !env.x11Display.empty()) {
    if (env.waylandDisplay.empty()) {
      choice.platform = "xcb";
      return choice;
    }
    // Through XWayland the window manager honours where the game places its windows and keeps
    // message boxes over their windows; but XWayland draws at scale 1 and the compositor
    // enlarges that, blurred, on a scaled screen, where only a native client draws at the
    // screen's scale.
    choice.wayland = askWayland();
    const bool scaled = choice.wayland && choice.wayland->largestScale > 1;
    choice.platform = scaled ? "wayland;xcb" : "xcb;wayland";
    return choice;
  }
  // The player's choice, or Qt's own where there is no X display: where that may be Wayland,
  // the windows frame themselves if the compositor does not.
  if (env.platform.empty() || env.platform.find("wayland") != std::string::npos) {
    choice.wayland = askWayland();
  }
  return choice;
}

std::optional<WaylandDisplay> askWaylandDisplay(const std::string& name) {
  wl_display* display = wl_display_connect(name.empty() ? nullptr : name.c_str());
  if (display == nullptr) return std::nullopt;
  Outputs outputs;
  wl_registry* registry = wl_display_get_registry(display);
  wl_registry_add_listener(registry, &kRegistryListener, &outputs);
  // The first round trip lists the globals, the second brings the outputs' own events.
  const bool answered = wl_display_roundtrip(display) >= 0 && wl_display_roundtrip(display) >= 0;
  for (wl_output* output : outputs.bound) wl_output_destroy(output);
  wl_registry_destroy(registry);
  wl_display_disconnect(display);
  if (!answered) return std::nullopt;
  return outputs.display;
}

// Natively on Wayland, Qt draws its own title bars only through its GL buffer integration, which
// brings Mesa and LLVM into a game that paints everything with the raster engine: more than twice
// the memory. So the windows go without Qt's title bars unless the player asks for them (where
// the compositor frames no window, the game draws its own: windowsNeedOwnFrames()).
void choosePlatform() {
  const auto start = std::chrono::steady_clock::now();
  if (environment("QT_WAYLAND_DISABLE_WINDOWDECORATION").empty()) {
    qputenv("QT_WAYLAND_DISABLE_WINDOWDECORATION", "1");
  }
  const PlatformEnvironment env{environment("QT_QPA_PLATFORM"), environment("DISPLAY"),
                                environment("WAYLAND_DISPLAY")};
  const PlatformChoice choice =
      platformFor(env, [&env] { return askWaylandDisplay(env.waylandDisplay); });
  if (choice.platform) qputenv("QT_QPA_PLATFORM", QByteArray::fromStdString(*choice.platform));
  askedWayland = choice.wayland;
  choiceMicros = std::chrono::duration_cast<std::chrono::microseconds>(
                     std::chrono::steady_clock::now() - start)
                     .count();
}

long platformChoiceMicros() { return choiceMicros; }

bool windowsNeedOwnFrames() {
  return QGuiApplication::platformName().startsWith(QLatin1String("wayland")) && askedWayland &&
         !askedWayland->framesWindows &&
         qEnvironmentVariableIntValue("QT_WAYLAND_DISABLE_WINDOWDECORATION") != 0;
}

bool windowsFocusedAsTheyMap() {
  return QGuiApplication::platformName().startsWith(QLatin1String("wayland")) && askedWayland &&
         askedWayland->gnome;
}

}  // namespace view
