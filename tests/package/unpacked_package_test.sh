#!/usr/bin/env bash
# The Debian package as a user gets it: built by CPack from this build,
# unpacked (not installed) into a temporary folder, its client prints the
# machine identity and its demo logs in against its own reference server.
# Lintian's findings are shown; they do not fail the test.
set -euo pipefail
build=$1
work=$(mktemp -d)
server=""
cleanup() {
  [ -n "$server" ] && kill "$server" 2>/dev/null && wait "$server" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

cpack --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 || { cat "$work/cpack.log"; exit 1; }
deb=$(ls "$work"/out/*.deb)
echo "package: $(basename "$deb")"
dpkg-deb --field "$deb" Package Version Depends
dpkg-deb -x "$deb" "$work/root"
usr=$work/root/usr

machine=$("$usr/bin/velkora" --machine-id)
[ -n "$machine" ] || { echo "velkora --machine-id printed nothing"; exit 1; }
echo "machine: $machine"

"$usr/bin/velkora-appserver" serve --db "$work/demo.db" --port 0 >"$work/port" 2>"$work/server.log" &
server=$!
for _ in $(seq 1 300); do
  [ -s "$work/port" ] && break
  sleep 0.1
done
port=$(head -n 1 "$work/port")
[ -n "$port" ] || { echo "the packaged reference server printed no port"; cat "$work/server.log"; exit 1; }
"$usr/bin/velkora-appserver" register-machine --db "$work/demo.db" "$machine" BAYI

mkdir -p "$work/config/velkora" "$work/data"
printf '[kullanici]\nisim=BAYI\nsifre=1234\nhatırla=1\n' >"$work/config/velkora/ayar.ini"
address=http://127.0.0.1:$port/
XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data QT_QPA_PLATFORM=offscreen \
  timeout 120 "$usr/lib/velkora/velkora-demo" --server "127.0.0.1:$port" --web "$address" --maker "$address" \
  --locale tr_TR --screenshot-dir "$work/shots" --quit-after-login
[ -f "$work/shots/login.png" ] && [ -f "$work/shots/main.png" ] || { echo "the demo login did not reach the main window"; exit 1; }
grep -q "BuyukGetir" "$work/server.log" || { echo "the login never reached the server"; exit 1; }
echo "the packaged demo logged in and showed the main window"

if command -v lintian >/dev/null; then
  echo "lintian:"
  lintian --tag-display-limit 0 "$deb" 2>&1 | grep -v "root privileges" || true
fi
