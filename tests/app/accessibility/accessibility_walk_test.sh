#!/usr/bin/env bash
# Every window the demo tour opens, walked as a screen reader sees it: an
# interactive control (button, box, list, grid, tab) without an accessible
# name fails the test, and so does a tour that walked another number of
# windows than it opens (third argument). The tour runs against the reference server as
# ./run demo does, on the offscreen platform.
set -euo pipefail
build=$1
source "$(dirname "$0")/../../support/demologin.sh"
demo_server "$build/appserver/velkora-appserver" "$build/src/velkora" "${2:-BAYI}"
: >"$work/report.txt"
XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data QT_QPA_PLATFORM=offscreen \
  timeout 300 "$build/tools/velkora-demo" --server "127.0.0.1:$port" --ca "$authority" --web "$address" --maker "$address" \
  --locale tr_TR --screenshot-dir "$work/shots" --quit-after-screenshots --accessibility-report "$work/report.txt" \
  2>"$work/demo.log" || { tail -20 "$work/demo.log"; exit 1; }
shots=$(ls "$work/shots" | wc -l)
echo "windows walked: $shots"
ls "$work/shots"
# A tour that stopped early walked too few windows to say anything.
expected=${3:?the number of windows the tour opens}
if [ "$shots" -ne "$expected" ]; then
  echo "the tour should have walked $expected windows"
  tail -20 "$work/demo.log"
  exit 1
fi
if [ -s "$work/report.txt" ]; then
  echo "controls without an accessible name:"
  cat "$work/report.txt"
  exit 1
fi
