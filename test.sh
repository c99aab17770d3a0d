#!/usr/bin/env bash
# Builds and runs the whole test suite with the configurations of
# CMakePresets.json: once plainly, once under AddressSanitizer and
# UndefinedBehaviorSanitizer, once under ThreadSanitizer, once built by clang,
# then a short run of each fuzz target, then the real program under Xvfb, bare
# and under a window manager, and its ThreadSanitizer build under one. The release build also makes the Debian package
# and checks it.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/deps.sh
kd_install_packages "${KD_BUILD_PACKAGES[@]}" "${KD_TEST_PACKAGES[@]}"
kd_install_packages $(kd_clang_runtime)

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

echo "== fuzz: a short run of each target, from pictures and lines the program writes"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j"$jobs"
corpus=$(mktemp -d)
trap 'rm -rf "$corpus"' EXIT
mkdir -p "$corpus/png" "$corpus/texts"
program=build/app/kiviosa-dodidu
"$program" render --size 40x32 -o "$corpus/png/initial.png"
"$program" render --julia -0.8,0.156 --size 40x32 --order 3 -o "$corpus/png/julia.png"
"$program" render --centre -0.75,0.1 --scale 4000 --limit 1000 --size 64x48 --order 2 \
  -o "$corpus/png/zoomed.png"
cp tests/fuzz/seeds-texts/* "$corpus/texts/"
# A fixed number of runs each; a finding prints the fuzzer's report and fails.
fuzz() {
  local target=$1 runs=$2 seeds=$3
  if ! "build/fuzz/tests/fuzz/$target" -runs="$runs" -artifact_prefix="$corpus/" "$seeds" \
    >"$corpus/$target.log" 2>&1; then
    cat "$corpus/$target.log"
    return 1
  fi
  echo "$target: $(tail -n 1 "$corpus/$target.log")"
}
fuzz fuzz_png "${KD_FUZZ_RUNS:-20000}" "$corpus/png"
fuzz fuzz_texts "${KD_FUZZ_RUNS:-200000}" "$corpus/texts"

echo "== the program on a real X server"
tests/smoke.sh build/app/kiviosa-dodidu
tests/smoke.sh build/app/kiviosa-dodidu --wm
# Once more under ThreadSanitizer, on a session bus as on a desktop: what Qt's,
# glib's, xcb's and libdbus's threads hand over unseen is in tests/tsan.supp.
TSAN_OPTIONS="suppressions=$PWD/tests/tsan.supp:halt_on_error=1" \
  dbus-run-session tests/smoke.sh build/tsan/app/kiviosa-dodidu --wm

echo "== a zoom shared out: two processes, GNU parallel, a Slurm cluster of one node"
tests/cluster.sh build/app/kiviosa-dodidu
