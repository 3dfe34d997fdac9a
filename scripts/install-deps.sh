#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the demo need.
# Idempotent: apt-get runs only when something is missing.
set -euo pipefail

packages=(
  build-essential cmake pkg-config
  libvtk9-dev tcl8.6-dev tk8.6-dev tcllib
  python3-dev python3-numpy python3-tk python3-hypothesis python3-vtk9
  xvfb xauth x11-apps imagemagick
  libgtest-dev libexpat1-dev zlib1g-dev
  libopenigtlink-dev libpython3.11-testsuite dpkg-dev
  clang libclang-rt-14-dev
  locales
  libgdcm-dev libvtkgdcm-dev python3-nibabel python3-pydicom
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

# The CSV tests write and read numbers under a locale with ',' as decimal mark.
make_locale() {
  if ! locale -a 2>/dev/null | grep -qix 'de_DE.utf8'; then
    echo "install-deps: making the locale de_DE.UTF-8"
    if [ "$(id -u)" -ne 0 ]; then LOCALE_SUDO=sudo; else LOCALE_SUDO=; fi
    $LOCALE_SUDO localedef -i de_DE -f UTF-8 de_DE.UTF-8
  fi
}

if [ ${#missing[@]} -eq 0 ]; then
  make_locale
  exit 0
fi

echo "install-deps: installing ${missing[*]}"
if [ "$(id -u)" -ne 0 ]; then SUDO=sudo; else SUDO=; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q
$SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
make_locale
