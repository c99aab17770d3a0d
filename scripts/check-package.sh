#!/usr/bin/env bash
# Builds the Debian package from a configured build folder, unpacks it into a
# temporary root and checks what a distribution needs of it; runs lintian
# when it is installed. Also checks that a build without tests needs only
# Qt Widgets.
#   scripts/check-package.sh [BUILD-FOLDER]
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "${1:-build}")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

(cd "$build" && cpack -G DEB >"$work/cpack.log" 2>&1) || { cat "$work/cpack.log"; exit 1; }
deb="$build/kiviosa-dodidu_3.5_$(dpkg --print-architecture).deb"
[ -f "$deb" ] || { echo "package: $deb was not made"; exit 1; }
dpkg-deb -x "$deb" "$work/root"

fail() { echo "package: $*"; exit 1; }
for path in usr/bin/kiviosa-dodidu \
  usr/share/applications/kiviosa-dodidu.desktop \
  usr/share/metainfo/kiviosa-dodidu.metainfo.xml \
  usr/share/man/man1/kiviosa-dodidu.1.gz \
  usr/share/doc/kiviosa-dodidu/copyright \
  usr/share/doc/kiviosa-dodidu/changelog.gz \
  usr/share/doc/kiviosa-dodidu/cluster/zoom-on-slurm.sh; do
  [ -f "$work/root/$path" ] || fail "no $path"
done
for size in 16 22 24 32 48 64 128 256; do
  [ -f "$work/root/usr/share/icons/hicolor/${size}x$size/apps/kiviosa-dodidu.png" ] ||
    fail "no icon of $size pixels"
done
# Nothing else: no tests, no benchmarks, no tools.
[ "$(ls "$work/root/usr/bin")" = kiviosa-dodidu ] || fail "more than the program in usr/bin"
file "$work/root/usr/bin/kiviosa-dodidu" | grep -q ', stripped' || fail "the program is not stripped"
"$work/root/usr/bin/kiviosa-dodidu" --version | grep -qx 'kiviosa-dodidu 3.5' ||
  fail "the packaged program does not run"
zcat "$work/root/usr/share/man/man1/kiviosa-dodidu.1.gz" | grep -q '^\.TH KIVIOSA-DODIDU 1' ||
  fail "the manual page is not roff"

control=$(dpkg-deb -f "$deb")
for want in 'Section: science' 'qt6-qpa-plugins' 'fonts-liberation' 'libqt6widgets6' 'libhwy1' 'libavcodec' 'libavformat' 'libswscale' \
  "Architecture: $(dpkg --print-architecture)"; do
  grep -q "$want" <<<"$control" || fail "the control file has no '$want'"
done

linted="lintian is not installed"
if command -v lintian >/dev/null; then
  lintian --fail-on error,warning "$deb" 2>&1 | grep -v 'running with root privileges' || true
  lintian --fail-on error,warning "$deb" >/dev/null 2>&1 || fail "lintian reports errors or warnings"
  linted="lintian reports nothing"
fi

# An install by hand, stripped as asked.
cmake --install "$build" --prefix "$work/prefix" --strip >/dev/null
file "$work/prefix/bin/kiviosa-dodidu" | grep -q ', stripped' || fail "cmake --install --strip left symbols"

# Without tests the build asks for Qt Widgets alone: Qt's Test module made
# unfindable changes nothing.
cmake -S . -B "$work/notests" -DBUILD_TESTING=OFF -DCMAKE_DISABLE_FIND_PACKAGE_Qt6Test=ON \
  >"$work/configure.log" 2>&1 || { cat "$work/configure.log"; fail "BUILD_TESTING=OFF needs more than Qt Widgets"; }
echo "package: $(basename "$deb") holds the program, its desktop files, icons, manual page and licence; $linted"
