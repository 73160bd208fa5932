#!/usr/bin/env bash
# Every window the demo tour opens, walked as a screen reader sees it: an
# interactive control (button, box, list, grid, tab) without an accessible
# name fails the test. The tour runs against the reference server as
# ./run demo does, on the offscreen platform.
set -euo pipefail
build=$1
work=$(mktemp -d)
server=""
cleanup() {
  [ -n "$server" ] && kill "$server" 2>/dev/null && wait "$server" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

"$build/appserver/velkora-appserver" serve --db "$work/demo.db" --port 0 >"$work/port" 2>"$work/server.log" &
server=$!
for _ in $(seq 1 300); do
  [ -s "$work/port" ] && break
  sleep 0.1
done
port=$(head -n 1 "$work/port")
[ -n "$port" ] || { echo "the reference server printed no port"; exit 1; }
machine=$("$build/src/velkora" --machine-id)
"$build/appserver/velkora-appserver" register-machine --db "$work/demo.db" "$machine" "${2:-BAYI}"
mkdir -p "$work/config/velkora" "$work/data"
printf '[kullanici]\nisim=%s\nsifre=1234\nhatırla=1\n' "${2:-BAYI}" >"$work/config/velkora/ayar.ini"
address=http://127.0.0.1:$port/
: >"$work/report.txt"
XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data QT_QPA_PLATFORM=offscreen \
  timeout 300 "$build/tools/velkora-demo" --server "127.0.0.1:$port" --web "$address" --maker "$address" \
  --locale tr_TR --screenshot-dir "$work/shots" --quit-after-screenshots --accessibility-report "$work/report.txt" \
  2>"$work/demo.log" || { tail -20 "$work/demo.log"; exit 1; }
shots=$(ls "$work/shots" | wc -l)
echo "windows walked: $shots"
if [ -s "$work/report.txt" ]; then
  echo "controls without an accessible name:"
  cat "$work/report.txt"
  exit 1
fi
