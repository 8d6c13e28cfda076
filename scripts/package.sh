#!/usr/bin/env bash
# Builds the Debian package of the game into build/package/ (a Release build of its own, with
# Debian's hardening flags) and prints the path of the .deb.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/ensure-packages.sh cmake ninja-build g++ qt6-base-dev qt6-svg-dev libwayland-dev libxcb1-dev pkgconf \
  python3 dpkg-dev file

# The flags Debian builds its packages with, all hardening on: fortified, stack-protected,
# relocations read-only and bound at start.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cxxflags="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)"
ldflags="$(dpkg-buildflags --get LDFLAGS)"
cmake --preset package -DCMAKE_CXX_FLAGS="$cxxflags" -DCMAKE_EXE_LINKER_FLAGS="$ldflags" >/dev/null
cmake --build --preset package >&2
cpack --preset package >&2
ls -t build/package/*.deb | head -n 1
