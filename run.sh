#!/usr/bin/env bash
# Builds Kiviosa dodidu into build/ and starts it, with the arguments given
# (a picture to open, or render, --help, --version).
set -euo pipefail
cd "$(dirname "$0")"
source scripts/deps.sh
kd_install_packages "${KD_BUILD_PACKAGES[@]}"
cmake -S . -B build >/dev/null
cmake --build build -j"$(nproc)" --target kiviosa-dodidu
exec build/app/kiviosa-dodidu "$@"
