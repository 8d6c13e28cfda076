// The window-system platform the game starts on: the player's choice first, then X where the
// screen is not scaled, native Wayland where it is.
#include "view_qt/platform.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using view::PlatformEnvironment;

TEST(Platform, ChoosesByDisplaysAndScale) {
  struct Case {
    const char* what;
    PlatformEnvironment env;
    std::optional<int> scale;  // what the Wayland display answers
    std::optional<std::string> platform;
    bool asksScale;
  };
  const Case cases[] = {
      {"the player's choice wins", {"wayland", ":0", "wayland-0"}, 2, std::nullopt, false},
      {"the player's choice wins at scale 1", {"xcb", ":0", "wayland-0"}, 1, std::nullopt, false},
      {"X alone", {"", ":0", ""}, std::nullopt, "xcb", false},
      {"Wayland alone is Qt's own choice", {"", "", "wayland-0"}, 2, std::nullopt, false},
      {"no display at all", {"", "", ""}, std::nullopt, std::nullopt, false},
      {"both, scale 1: through XWayland", {"", ":0", "wayland-0"}, 1, "xcb;wayland", true},
      {"both, scaled: natively", {"", ":0", "wayland-0"}, 2, "wayland;xcb", true},
      {"both, scale 3: natively", {"", ":0", "wayland-0"}, 3, "wayland;xcb", true},
      {"both, Wayland unreachable: X", {"", ":0", "gone"}, std::nullopt, "xcb;wayland", true},
  };
  for (const Case& c : cases) {
    int asked = 0;
    const auto platform = view::platformFor(c.env, [&] {
      ++asked;
      return c.scale;
    });
    EXPECT_EQ(platform, c.platform) << c.what;
    EXPECT_EQ(asked, c.asksScale ? 1 : 0) << c.what;
  }
}

TEST(Platform, NoSuchWaylandDisplayIsNoScale) {
  EXPECT_EQ(view::largestOutputScale("dokasuka2-test-no-such-display"), std::nullopt);
}

}  // namespace
