// The window-system platform the game starts on: the player's choice first, then X where the
// screen is not scaled, native Wayland where it is.
#include "view_qt/platform.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using view::PlatformEnvironment;

// Each case gives the player's platform choice, the X display and the Wayland display, in that
// order. It also gives what the Wayland probe answers, the platform string expected back, and
// whether the probe must be called.
TEST(Platform, ChoosesByDisplaysAndScale) {
  struct Case {
    const char* what;
    PlatformEnvironment env;
    std::optional<int> scale;  // what the Wayland display answers
    // No expected string means platformFor sets no platform, which leaves the choice to the
    // player's setting or to Qt.
    std::optional<std::string> platform;
    bool asksWayland;
  };
  const Case cases[] = {
      {"the player's Wayland: asked for its frames",
       {"wayland", ":0", "wayland-0"},
       2,
       std::nullopt,
       true},
      {"the player's X wins at scale 1", {"xcb", ":0", "wayland-0"}, 1, std::nullopt, false},
      {"the player's offscreen", {"offscreen", "", "wayland-0"}, 1, std::nullopt, false},
      {"X alone", {"", ":0", ""}, std::nullopt, "xcb", false},
      {"Wayland alone is Qt's own choice", {"", "", "wayland-0"}, 2, std::nullopt, true},
      {"no display at all: Qt's default Wayland display",
       {"", "", ""},
       std::nullopt,
       std::nullopt,
       true},
      {"both, scale 1: through XWayland", {"", ":0", "wayland-0"}, 1, "xcb;wayland", true},
      {"both, scaled: natively", {"", ":0", "wayland-0"}, 2, "wayland;xcb", true},
      {"both, scale 3: natively", {"", ":0", "wayland-0"}, 3, "wayland;xcb", true},
      {"both, Wayland unreachable: X", {"", ":0", "gone"}, std::nullopt, "xcb;wayland", true},
  };
  for (const Case& c : cases) {
    // Counts calls to the probe. Where the player already chose, or only X is present, asking the
    // Wayland display could change nothing, so it must not be asked.
    int asked = 0;
    const view::PlatformChoice choice =
        view::platformFor(c.env, [&]() -> std::optional<view::WaylandDisplay> {
          ++asked;
          // An empty scale stands for an unreachable display: in "Wayland unreachable" the choice
          // falls back to "xcb;wayland".
          if (!c.scale) return std::nullopt;
          return view::WaylandDisplay{*c.scale, false};
        });
    EXPECT_EQ(choice.platform, c.platform) << c.what;
    EXPECT_EQ(asked, c.asksWayland ? 1 : 0) << c.what;
    // The display's answer is kept in the choice only when the probe ran and answered.
    EXPECT_EQ(choice.wayland.has_value(), c.asksWayland && c.scale.has_value()) << c.what;
  }
}

TEST(Platform, NoSuchWaylandDisplayTellsNothing) {
  // A display name nobody serves gives an empty answer rather than an error.
  EXPECT_FALSE(view::askWaylandDisplay("dokasuka2-test-no-such-display").has_value());
}

}  // namespace
