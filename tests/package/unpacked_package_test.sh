#!/usr/bin/env bash
# The Debian package as a user gets it: built by CPack from this build,
# unpacked (not installed) into a temporary folder, its client prints the
# machine identity and its demo logs in against its own reference server.
# Lintian's findings are shown; they do not fail the test.
set -euo pipefail
build=$1
source "$(dirname "$0")/../support/demologin.sh"

cpack --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 || { cat "$work/cpack.log"; exit 1; }
deb=$(ls "$work"/out/*.deb)
echo "package: $(basename "$deb")"
dpkg-deb --field "$deb" Package Version Depends
dpkg-deb -x "$deb" "$work/root"
usr=$work/root/usr

demo_server "$usr/bin/velkora-appserver" "$usr/bin/velkora" BAYI
XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data QT_QPA_PLATFORM=offscreen \
  timeout 120 "$usr/lib/velkora/velkora-demo" --server "127.0.0.1:$port" --ca "$authority" --web "$address" --maker "$address" \
  --locale tr_TR --screenshot-dir "$work/shots" --quit-after-login
[ -f "$work/shots/login.png" ] && [ -f "$work/shots/main.png" ] || { echo "the demo login did not reach the main window"; exit 1; }
grep -q "GirisDogrula" "$work/server.log" || { echo "the login never reached the server"; exit 1; }
echo "the packaged demo logged in and showed the main window"

if command -v lintian >/dev/null; then
  echo "lintian:"
  lintian --tag-display-limit 0 "$deb" 2>&1 | grep -v "root privileges" || true
fi
