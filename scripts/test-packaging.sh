#!/usr/bin/env bash
# The game installed like any desktop program: `cmake --install` into a scratch prefix, the tree
# it leaves, the installed game playing from elsewhere, the desktop files validated; then the
# Debian package: lintian, installing it with apt, playing the walkthrough with the installed game,
# removing it again. Builds build/package (a Release build) through scripts/package.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
id=io.github.dokasuka2.Dokasuka2

scripts/ensure-packages.sh lintian desktop-file-utils appstream dpkg-dev file binutils gzip

# Installing and removing the package needs root: directly, or through sudo without a prompt.
as_root() {
  if [ "$(id -u)" -eq 0 ]; then
    "$@"
  elif sudo -n true 2>/dev/null; then
    sudo "$@"
  else
    echo "installing the package needs root: run this as root or with password-less sudo" >&2
    return 1
  fi
}

failures=0
fail() {
  echo "FAIL $*"
  failures=$((failures + 1))
}
tmp=$(mktemp -d)
installed_deb=no
cleanup() {
  if [ "$installed_deb" = yes ]; then
    as_root env DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq -o DPkg::Lock::Timeout=300 \
      dokasuka2 >/dev/null 2>&1 || true
  fi
  rm -rf "$tmp"
}
trap cleanup EXIT

echo "== building the package"
deb=$(scripts/package.sh)
version=$(build/package/dokasuka2 --version | awk '{ print $2 }')

# A whole run of the bundled walkthrough by a given binary, from a folder with nothing of ours in
# it: it must end the program and match the golden transcript line for line.
play_demo() {  # LABEL BINARY
  local out=$tmp/demo-$1.txt
  mkdir -p "$tmp/elsewhere"
  local status=0
  (cd "$tmp/elsewhere" && env -u DISPLAY -u WAYLAND_DISPLAY "$2" --demo >"$out") || status=$?
  [ "$status" -eq 0 ] || fail "$1: --demo exits with status $status"
  [ "$(tail -n 1 "$out" | cut -d' ' -f2-)" = end ] || fail "$1: --demo does not play to the end"
  diff -q "$out" tests/golden/walkthrough.transcript >/dev/null ||
    fail "$1: --demo differs from tests/golden/walkthrough.transcript"
}

echo "== installing into a scratch prefix"
prefix=$tmp/prefix
cmake --install build/package --prefix "$prefix" --strip >/dev/null
expected=(
  bin/dokasuka2
  share/applications/$id.desktop
  share/doc/dokasuka2/changelog.gz
  share/doc/dokasuka2/copyright
  share/icons/hicolor/128x128/apps/$id.png
  share/icons/hicolor/16x16/apps/$id.png
  share/icons/hicolor/256x256/apps/$id.png
  share/icons/hicolor/32x32/apps/$id.png
  share/icons/hicolor/48x48/apps/$id.png
  share/icons/hicolor/64x64/apps/$id.png
  share/icons/hicolor/scalable/apps/$id.svg
  share/man/man6/dokasuka2.6.gz
  share/metainfo/$id.metainfo.xml
)
(cd "$prefix" && find . -type f -printf '%P\n' | LC_ALL=C sort) >"$tmp/tree"
printf '%s\n' "${expected[@]}" | LC_ALL=C sort >"$tmp/expected"
while read -r file; do fail "the install lacks $file"; done < <(comm -23 "$tmp/expected" "$tmp/tree")
while read -r file; do fail "the install has the unexpected $file"; done < <(comm -13 "$tmp/expected" "$tmp/tree")

# Each bitmap icon is a PNG of the size its folder names.
for size in 16 32 48 64 128 256; do
  png=$prefix/share/icons/hicolor/${size}x$size/apps/$id.png
  [ -f "$png" ] || continue
  file -b "$png" | grep -q "^PNG image data, $size x $size," ||
    fail "${size}x$size icon is $(file -b "$png")"
done

# The installed game must not reach back into the source or build tree.
readelf -d "$prefix/bin/dokasuka2" | grep -qE 'RPATH|RUNPATH' && fail "the installed binary has a run path"
grep -qF "$root" "$prefix/bin/dokasuka2" && fail "the installed binary names $root"
play_demo "installed in a prefix" "$prefix/bin/dokasuka2"

echo "== validating the desktop files"
desktop-file-validate "$prefix/share/applications/$id.desktop" >"$tmp/desktop.log" 2>&1 || true
[ -s "$tmp/desktop.log" ] && fail "desktop-file-validate: $(cat "$tmp/desktop.log")"
appstreamcli validate --no-net "$prefix/share/metainfo/$id.metainfo.xml" >"$tmp/appstream.log" 2>&1 ||
  fail "appstreamcli validate failed"
grep -E '^[EW]:' "$tmp/appstream.log" && fail "appstreamcli validate reports errors or warnings"

# The same version everywhere a version is written down.
metainfo_version=$(grep -oP '<release version="\K[^"]+' "$prefix/share/metainfo/$id.metainfo.xml" | head -n 1)
changelog_version=$(zcat "$prefix/share/doc/dokasuka2/changelog.gz" | head -n 1 | grep -oP '\(\K[^)]+')
deb_version=$(dpkg-deb -f "$deb" Version)
for pair in "metainfo:$metainfo_version" "changelog:$changelog_version" "package:$deb_version"; do
  [ "${pair#*:}" = "$version" ] || fail "the ${pair%%:*} says version ${pair#*:}, the game $version"
done

# Every screenshot the metainfo names is in packaging/screenshots/, at the size it gives.
grep -oP '<image[^>]*>[^<]+' packaging/$id.metainfo.xml >"$tmp/images" || fail "no screenshot"
while read -r image; do
  name=${image##*/}
  width=$(grep -oP 'width="\K[0-9]+' <<<"$image")
  height=$(grep -oP 'height="\K[0-9]+' <<<"$image")
  shot=packaging/screenshots/$name
  if [ ! -f "$shot" ]; then
    fail "the screenshot $name is not in packaging/screenshots/"
  elif ! file -b "$shot" | grep -q "^PNG image data, $width x $height,"; then
    fail "the screenshot $name is $(file -b "$shot"), the metainfo says $width x $height"
  fi
done <"$tmp/images"

echo "== the Debian package: $deb"
# Depends on the libraries the binary links (Wayland's client library among them, which tells the
# screen's scale before Qt starts, and X's, for a few requests to the window manager), the
# Wayland platform plugin and the two fonts, and on
# nothing else: the names, without versions.
dpkg-deb -f "$deb" Depends | tr ',' '\n' | sed -E 's/^ *//; s/ .*//' | LC_ALL=C sort >"$tmp/depends"
printf '%s\n' fonts-ipafont-gothic fonts-ipafont-mincho libc6 libgcc-s1 libqt6core6 libqt6gui6 \
  libqt6svg6 libqt6widgets6 libstdc++6 libwayland-client0 libxcb1 qt6-wayland | LC_ALL=C sort >"$tmp/wanted"
while read -r p; do fail "the package does not depend on $p"; done < <(comm -23 "$tmp/wanted" "$tmp/depends")
while read -r p; do fail "the package depends on $p as well"; done < <(comm -13 "$tmp/wanted" "$tmp/depends")

# The package holds the same files as the install, under /usr, with the game in /usr/games.
dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { sub(/^\.\/usr\//, "", $6); print $6 }' | LC_ALL=C sort >"$tmp/deb-tree"
sed 's|^bin/|games/|' "$tmp/expected" | LC_ALL=C sort >"$tmp/deb-expected"
while read -r file; do fail "the package lacks /usr/$file"; done < <(comm -23 "$tmp/deb-expected" "$tmp/deb-tree")
while read -r file; do fail "the package has the unexpected /usr/$file"; done < <(comm -13 "$tmp/deb-expected" "$tmp/deb-tree")

lintian --fail-on error --display-info "$deb" | tee "$tmp/lintian.log" || fail "lintian finds errors"

echo "== installing the package with apt"
apt_install() {
  as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq -o DPkg::Lock::Timeout=300 \
    --no-install-recommends "$1" >"$tmp/apt.log" 2>&1
}
installed_deb=yes
if ! apt_install "$root/$deb"; then
  as_root apt-get update -qq -o DPkg::Lock::Timeout=300 >/dev/null 2>&1 || true
  apt_install "$root/$deb" || { cat "$tmp/apt.log"; fail "apt-get install ./$deb"; }
fi
if [ -x /usr/games/dokasuka2 ]; then
  [ "$(dpkg-query -W -f='${Version}' dokasuka2)" = "$version" ] || fail "dpkg lists another version"
  play_demo "installed package" /usr/games/dokasuka2
else
  fail "apt-get install ./$deb left no /usr/games/dokasuka2"
fi
as_root env DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq -o DPkg::Lock::Timeout=300 dokasuka2 \
  >/dev/null || fail "apt-get purge dokasuka2"
installed_deb=no
[ -e /usr/games/dokasuka2 ] && fail "/usr/games/dokasuka2 is still there after removing the package"
[ -e /usr/share/applications/$id.desktop ] && fail "the menu entry is still there after removing the package"

[ "$failures" -eq 0 ] && echo "installing and packaging checks passed"
[ "$failures" -eq 0 ]
