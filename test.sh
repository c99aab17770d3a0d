#!/usr/bin/env bash
# Builds and runs the whole test suite with the configurations of
# CMakePresets.json: once plainly, once under AddressSanitizer and
# UndefinedBehaviorSanitizer, once under ThreadSanitizer, once built by clang,
# then the real program under Xvfb, bare and under a window manager. The
# release build also makes the Debian package and checks it.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/deps.sh
kd_install_packages "${KD_BUILD_PACKAGES[@]}" "${KD_TEST_PACKAGES[@]}"

jobs=$(nproc)
export QT_QPA_PLATFORM=offscreen
export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$(mktemp -d)}"

echo "== layering and packaging files"
scripts/check-includes.sh
desktop-file-validate packaging/kiviosa-dodidu.desktop
# Without a domain of its own the program keeps the desktop file's name as its id.
appstreamcli validate --no-net --override=cid-desktopapp-is-not-rdns=info \
  packaging/kiviosa-dodidu.metainfo.xml

for preset in release asan tsan clang; do
  echo "== $preset: build and tests"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j"$jobs"
  ctest --preset "$preset" -j"$jobs"
  if [ "$preset" = release ]; then
    echo "== the Debian package"
    scripts/check-package.sh build
  fi
done

echo "== the program on a real X server"
tests/smoke.sh build/app/kiviosa-dodidu
tests/smoke.sh build/app/kiviosa-dodidu --wm
