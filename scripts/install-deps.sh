#!/usr/bin/env bash
# Installs the Debian packages the game, its tests and its tools need.
# Idempotent: when everything is present it does nothing (and needs no network).
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config
  libsdl2-dev libsdl2-ttf-dev libfontconfig-dev fonts-dejavu-core fonts-dejavu-extra
  libpng-dev libdeflate-dev
  nlohmann-json3-dev libcurl4-openssl-dev libicu-dev libfmt-dev libsodium-dev
  libcpp-httplib-dev libmicrohttpd-dev libsqlite3-dev
  libgtest-dev libgmock-dev libbenchmark-dev xvfb xdotool xauth
  clang libclang-rt-14-dev
  libsecret-1-dev gnome-keyring dbus-daemon dbus-bin
  dpkg-dev desktop-file-utils appstream
)

missing=()
for pkg in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$pkg")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "install-deps: installing ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
  SUDO=()
elif command -v sudo >/dev/null 2>&1; then
  SUDO=(sudo)
else
  echo "install-deps: need root or sudo to install: ${missing[*]}" >&2
  exit 1
fi

export DEBIAN_FRONTEND=noninteractive
"${SUDO[@]}" apt-get update -q
"${SUDO[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
