#!/usr/bin/env bash
# Builds the game and runs every test: once with warnings as errors, once under AddressSanitizer
# and UBSan; then checks the formatting. Needs no display.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/ensure-packages.sh cmake ninja-build g++ qt6-base-dev qt6-svg-dev libwayland-dev libxcb1-dev pkgconf \
  fonts-ipafont-gothic fonts-ipafont-mincho fonts-dejavu-core libgtest-dev libgmock-dev clang-format \
  python3 python3-fonttools locales gettext

# A locale with a decimal comma, so that the check that the game's numbers ignore the locale runs.
if ! locale -a 2>/dev/null | grep -qix 'de_DE.utf-\?8' && [ "$(id -u)" -eq 0 ]; then
  localedef -i de_DE -f UTF-8 de_DE.UTF-8 || echo "no de_DE locale: that check is skipped" >&2
fi

export QT_QPA_PLATFORM=offscreen

echo "== build and test (warnings as errors)"
cmake --preset ci >/dev/null
cmake --build --preset ci
ctest --preset ci -j2

echo "== build and test under AddressSanitizer and UBSan"
cmake --preset asan >/dev/null
cmake --build --preset asan
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 ctest --preset asan -j2

echo "== formatting"
git ls-files -- 'src/*.cpp' 'src/*.h' 'tests/*.cpp' 'tests/*.h' 'bench/*.cpp' 'tools/*.cpp' 'web/*.cpp' 'fuzz/*.cpp' \
  | xargs clang-format --dry-run --Werror
echo "formatting clean"

scripts/test-page-scripts.sh
scripts/test-web-floor.sh

# Stages with their own set-up, each bounded in time.
scripts/test-fuzz.sh
# The X11 window managers that desktops ship, each with its own view of message boxes.
for wm in openbox metacity xfwm4; do DOKASUKA2_E2E_WM=$wm scripts/test-e2e-x11.sh; done
# Japanese input methods (fcitx5 and ibus, each with mozc) typing into the real windows.
scripts/test-ime.sh
scripts/test-wayland.sh
scripts/test-wayland-kwin.sh
# GNOME's mutter, which frames no Wayland client: natively the game draws its own title bars.
scripts/test-wayland-mutter.sh
scripts/test-packaging.sh
scripts/test-web.sh
