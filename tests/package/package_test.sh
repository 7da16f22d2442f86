#!/usr/bin/env bash
# The game as a person installs it: builds the Debian packages from this build tree, checks
# their names, dependencies and contents, unpacks them into a temporary root and runs the
# installed game headless from there (first frame and a screenshot, its data found from its
# own location, not from the source tree). Installs it once more with `cmake --install` under
# an unusual prefix and runs it from there. Validates the desktop entry and the AppStream
# metadata with the standard tools when they are installed, and starts the unpacked dev
# server with its secret from a private file.
#
#     package_test.sh BUILD_DIR VERSION APP_ID
set -euo pipefail
build=$(cd "$1" && pwd)
version=$2
app_id=$3
arch=$(dpkg --print-architecture)
work=$(mktemp -d)
server_pid=
cleanup() {
  [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null && wait "$server_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "package test: $*" >&2; exit 1; }

# Packages
(cd "$build" && cpack -G DEB -B "$work/out" >"$work/cpack.log" 2>&1) ||
  { cat "$work/cpack.log"; fail "cpack failed"; }
game_deb="$work/out/eurobudget_${version}_${arch}.deb"
server_deb="$work/out/eurobudget-dev-server_${version}_${arch}.deb"
[ -f "$game_deb" ] || fail "no $(basename "$game_deb"): $(ls "$work/out")"
[ -f "$server_deb" ] || fail "no $(basename "$server_deb")"
echo "package: $(basename "$game_deb") $(stat -c %s "$game_deb") bytes," \
  "installed $(dpkg-deb -f "$game_deb" Installed-Size) KiB"
echo "package: $(basename "$server_deb") $(stat -c %s "$server_deb") bytes"

depends=$(dpkg-deb -f "$game_deb" Depends)
for lib in libc6 libsdl2-2.0-0 libsdl2-ttf-2.0-0 libpng16-16 libcurl4 libsecret-1-0 libicu \
  fonts-dejavu-core; do
  grep -q "$lib" <<<"$depends" || fail "the game's dependencies lack $lib: $depends"
done
server_depends=$(dpkg-deb -f "$server_deb" Depends)
for lib in libsqlite3-0 libsodium; do
  grep -q "$lib" <<<"$server_depends" || fail "the server's dependencies lack $lib"
done
grep -q libsdl2 <<<"$server_depends" && fail "the server depends on SDL: $server_depends"

root="$work/root"
dpkg-deb -x "$game_deb" "$root"
dpkg-deb -x "$server_deb" "$root"
for file in usr/bin/eurobudget usr/share/eurobudget/data/app_settings.json \
  usr/share/eurobudget/Localisation/dictionary_de.json \
  "usr/share/applications/$app_id.desktop" "usr/share/metainfo/$app_id.metainfo.xml" \
  usr/share/man/man6/eurobudget.6 "usr/share/icons/hicolor/scalable/apps/$app_id.svg" \
  usr/bin/eurobudget-dev-server usr/lib/systemd/system/eurobudget-dev-server.service \
  usr/share/man/man8/eurobudget-dev-server.8; do
  [ -e "$root/$file" ] || fail "the packages lack /$file"
done
for size in 48 64 128 256 512; do
  icon="$root/usr/share/icons/hicolor/${size}x${size}/apps/$app_id.png"
  [ -f "$icon" ] || fail "no ${size} px icon"
  # The PNG header's width and height.
  dims=$(od -An -tu1 -j16 -N8 "$icon" | tr -s ' ')
  [ "$dims" = " 0 0 $((size >> 8)) $((size & 255)) 0 0 $((size >> 8)) $((size & 255))" ] ||
    fail "the ${size} px icon is$dims"
done
dpkg-deb -c "$game_deb" | grep -q "dev-server" && fail "the game's package holds the server"

# The installed game, run from its unpacked root with the source tree out of reach: it must
# find its data beside itself.
run_game() {
  local bin=$1 out=$2
  (cd "$work" && env -u EB_ASSETS_DIR HOME="$work/home" XDG_DATA_HOME= XDG_CONFIG_HOME= \
    "$bin" --headless --frames 200 --data-dir "$out/data" --log-file "$out/log" \
    --screenshot "$out/shot.png" >"$out/stdout" 2>"$out/stderr") ||
    { cat "$out/stderr"; fail "$bin failed"; }
  [ -s "$out/shot.png" ] || fail "$bin wrote no screenshot"
  [ "$(stat -c %s "$out/shot.png")" -gt 20000 ] || fail "$bin's screenshot is nearly empty"
  grep -q "First frame drawn" "$out/log" || fail "$bin drew no first frame"
  if grep -q "^\[error\]" "$out/log"; then
    fail "$bin reported errors: $(grep "^\[error\]" "$out/log")"
  fi
}
mkdir -p "$work/deb"
run_game "$root/usr/bin/eurobudget" "$work/deb"
grep -q "Game data from $root/usr/bin/../share/eurobudget" "$work/deb/log" ||
  fail "the packaged game read its data elsewhere: $(grep 'Game data' "$work/deb/log")"
"$root/usr/bin/eurobudget" --version | grep -qx "eurobudget $version" || fail "wrong --version"

# Any prefix: cmake --install of the game alone under a folder of another name.
prefix="$work/opt/some games"
cmake --install "$build" --component game --prefix "$prefix" >"$work/install.log" 2>&1 ||
  { cat "$work/install.log"; fail "cmake --install failed"; }
mkdir -p "$work/prefix"
run_game "$prefix/bin/eurobudget" "$work/prefix"
grep -q "Game data from $prefix/bin/../share/eurobudget" "$work/prefix/log" ||
  fail "the installed game read its data elsewhere: $(grep 'Game data' "$work/prefix/log")"

# The standard validators, where they are installed.
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$root/usr/share/applications/$app_id.desktop" ||
    fail "desktop-file-validate refused the desktop entry"
else
  echo "package test: desktop-file-validate is not installed; not validated"
fi
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net "$root/usr/share/metainfo/$app_id.metainfo.xml" ||
    fail "appstreamcli refused the metadata"
else
  echo "package test: appstreamcli is not installed; not validated"
fi
if command -v systemd-analyze >/dev/null && [ -d /run/systemd/system ]; then
  systemd-analyze verify "$root/usr/lib/systemd/system/eurobudget-dev-server.service" ||
    fail "systemd-analyze refused the unit"
fi

# The service's unit: an unprivileged user, the database under /var/lib, the secret from a
# file.
unit="$root/usr/lib/systemd/system/eurobudget-dev-server.service"
for line in "User=eurobudget-dev-server" "StateDirectory=eurobudget-dev-server" \
  "--db /var/lib/eurobudget-dev-server/dev.db" \
  "--client-secret-file /etc/eurobudget-dev-server/client-secret" "NoNewPrivileges=yes"; do
  grep -qF -- "$line" "$unit" || fail "the unit lacks $line"
done
grep -q "^ExecStart=/usr/bin/eurobudget-dev-server serve" "$unit" || fail "the unit runs another program"
control="$work/control"
dpkg-deb -e "$server_deb" "$control"
for script in postinst prerm postrm; do
  [ -x "$control/$script" ] || fail "the server package has no $script"
  sh -n "$control/$script" || fail "the server's $script does not parse"
done
grep -q "chmod 0600" "$control/postinst" || fail "the postinst leaves the secret readable"

# The unpacked server starts with its secret from a private file and serves.
secret="$work/client-secret"
(umask 077 && echo "s3cret-from-file" >"$secret")
"$root/usr/bin/eurobudget-dev-server" serve --db "$work/dev.db" --port 0 \
  --client-id eurobudget-dev-client --client-secret-file "$secret" \
  >"$work/server.out" 2>"$work/server.err" &
server_pid=$!
for _ in $(seq 100); do
  [ -s "$work/server.out" ] && break
  sleep 0.1
done
port=$(head -n1 "$work/server.out")
[ -n "$port" ] || { cat "$work/server.err"; fail "the packaged server did not start"; }
kill "$server_pid"
wait "$server_pid" || fail "the packaged server did not stop cleanly"
server_pid=
echo "package test: passed"
