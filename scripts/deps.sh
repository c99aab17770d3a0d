# Installs the Debian packages the build, the tests and the program need.
# Sourced by run.sh and test.sh; pass the package lists in KD_PACKAGES.
kd_install_packages() {
  local missing=()
  for pkg in "$@"; do
    dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" ||
      missing+=("$pkg")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
    "${missing[@]}" >/dev/null
}

KD_BUILD_PACKAGES=(cmake make g++ pkg-config qt6-base-dev qt6-base-dev-tools libgl-dev
  libxkbcommon-dev zlib1g-dev libhwy-dev libavcodec-dev libavformat-dev libswscale-dev libavutil-dev
  fonts-liberation qt6-qpa-plugins qt6-translations-l10n)
KD_TEST_PACKAGES=(xvfb xauth xdotool xclip imagemagick openbox dbus locales
  desktop-file-utils appstream dpkg-dev file lintian clang slurm-wlm munge parallel)

# The package with clang's sanitizer and fuzzer libraries, where the
# distribution ships them apart from the compiler (Debian 12: libclang-rt-14-dev).
kd_clang_runtime() {
  local major
  major=$(clang -dumpversion 2>/dev/null | cut -d. -f1) || return 0
  [ -n "$major" ] || return 0
  if apt-cache show "libclang-rt-$major-dev" >/dev/null 2>&1; then echo "libclang-rt-$major-dev"; fi
}
