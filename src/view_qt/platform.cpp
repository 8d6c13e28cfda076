#include "view_qt/platform.h"

#include <wayland-client.h>

#include <QByteArray>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace view {

namespace {

long choiceMicros = 0;

std::string environment(const char* name) {
  const char* value = std::getenv(name);
  return value == nullptr ? std::string() : std::string(value);
}

// What the registry and the outputs tell: the outputs' scales, as they come.
struct Outputs {
  std::vector<wl_output*> bound;
  int largest = 1;
};

void outputGeometry(void*, wl_output*, int32_t, int32_t, int32_t, int32_t, int32_t, const char*,
                    const char*, int32_t) {}
void outputMode(void*, wl_output*, uint32_t, int32_t, int32_t, int32_t) {}
void outputDone(void*, wl_output*) {}
void outputScale(void* data, wl_output*, int32_t factor) {
  auto* outputs = static_cast<Outputs*>(data);
  outputs->largest = std::max(outputs->largest, static_cast<int>(factor));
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
  // An output tells its scale from version 2 on; an older one is at scale 1.
  if (std::strcmp(interface, wl_output_interface.name) != 0 || version < 2) return;
  auto* outputs = static_cast<Outputs*>(data);
  auto* output = static_cast<wl_output*>(wl_registry_bind(registry, name, &wl_output_interface, 2));
  wl_output_add_listener(output, &kOutputListener, outputs);
  outputs->bound.push_back(output);
}
void registryGlobalRemove(void*, wl_registry*, uint32_t) {}
const wl_registry_listener kRegistryListener = {registryGlobal, registryGlobalRemove};

}  // namespace

std::optional<std::string> platformFor(const PlatformEnvironment& env,
                                       const std::function<std::optional<int>()>& outputScale) {
  if (!env.platform.empty() || env.x11Display.empty()) return std::nullopt;
  if (env.waylandDisplay.empty()) return "xcb";
  // Through XWayland the window manager honours where the game places its windows and keeps
  // message boxes over their windows; but XWayland draws at scale 1 and the compositor enlarges
  // that, blurred, on a scaled screen, where only a native client draws at the screen's scale.
  const std::optional<int> scale = outputScale();
  if (scale && *scale > 1) return "wayland;xcb";
  return "xcb;wayland";
}

std::optional<int> largestOutputScale(const std::string& name) {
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
  return outputs.largest;
}

// Natively on Wayland, Qt draws its own title bars only through its GL buffer integration, which
// brings Mesa and LLVM into a game that paints everything with the raster engine: more than twice
// the memory. So the windows go without Qt's title bars unless the player asks for them (where
// the compositor frames no window, the game draws its own).
void choosePlatform() {
  const auto start = std::chrono::steady_clock::now();
  if (environment("QT_WAYLAND_DISABLE_WINDOWDECORATION").empty()) {
    qputenv("QT_WAYLAND_DISABLE_WINDOWDECORATION", "1");
  }
  const PlatformEnvironment env{environment("QT_QPA_PLATFORM"), environment("DISPLAY"),
                                environment("WAYLAND_DISPLAY")};
  const auto platform = platformFor(env, [&env] { return largestOutputScale(env.waylandDisplay); });
  if (platform) qputenv("QT_QPA_PLATFORM", QByteArray::fromStdString(*platform));
  choiceMicros = std::chrono::duration_cast<std::chrono::microseconds>(
                     std::chrono::steady_clock::now() - start)
                     .count();
}

long platformChoiceMicros() { return choiceMicros; }

}  // namespace view
