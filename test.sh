#!/usr/bin/env bash
# Builds into build/ and runs the whole test suite: once plainly, once under
# AddressSanitizer and UndefinedBehaviorSanitizer, then the real program under Xvfb.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/deps.sh
kd_install_packages "${KD_BUILD_PACKAGES[@]}" "${KD_TEST_PACKAGES[@]}"

jobs=$(nproc)
export QT_QPA_PLATFORM=offscreen
export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$(mktemp -d)}"

echo "== layering"
scripts/check-includes.sh

echo "== build"
cmake -S . -B build -DKD_WERROR=ON >/dev/null
cmake --build build -j"$jobs"
echo "== tests"
ctest --test-dir build --output-on-failure -j"$jobs"

echo "== tests under AddressSanitizer and UndefinedBehaviorSanitizer"
cmake -S . -B build/asan -DKD_WERROR=ON -DKD_SANITIZE=address,undefined >/dev/null
cmake --build build/asan -j"$jobs"
ctest --test-dir build/asan --output-on-failure -j"$jobs"

echo "== the threaded tests under ThreadSanitizer"
threaded=(test_parallel test_mainform test_julia)
cmake -S . -B build/tsan -DKD_WERROR=ON -DKD_SANITIZE=thread >/dev/null
cmake --build build/tsan -j"$jobs" --target "${threaded[@]}"
ctest --test-dir build/tsan --output-on-failure -j"$jobs" -R "^($(IFS='|'; echo "${threaded[*]}"))\$"

echo "== the program on a real X server"
tests/smoke.sh build/app/kiviosa-dodidu
tests/smoke.sh build/app/kiviosa-dodidu --wm
