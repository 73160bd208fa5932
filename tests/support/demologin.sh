# Sourced by the tests that run the demo tour against a reference server of
# their own: `work` is their temporary folder (removed on exit).
#
# demo_server SERVER_BIN CLIENT_BIN USER: starts SERVER_BIN on a fresh demo
# database on a free loopback port (sets `port` and `address`), binds this
# machine (as CLIENT_BIN names it) to USER and writes the remembered login
# into $work/config (XDG_CONFIG_HOME of the tour).
work=$(mktemp -d)
demo_server_pid=""
demo_cleanup() {
  if [ -n "$demo_server_pid" ]; then
    kill "$demo_server_pid" 2>/dev/null && wait "$demo_server_pid" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap demo_cleanup EXIT

demo_server() {
  local server_bin=$1 client_bin=$2 user=$3
  "$server_bin" serve --db "$work/demo.db" --port 0 >"$work/port" 2>"$work/server.log" &
  demo_server_pid=$!
  for _ in $(seq 1 300); do
    [ -s "$work/port" ] && break
    sleep 0.1
  done
  port=$(head -n 1 "$work/port")
  [ -n "$port" ] || { echo "the reference server printed no port"; cat "$work/server.log"; exit 1; }
  address=http://127.0.0.1:$port/
  local machine
  machine=$("$client_bin" --machine-id)
  [ -n "$machine" ] || { echo "$client_bin --machine-id printed nothing"; exit 1; }
  echo "machine: $machine"
  "$server_bin" register-machine --db "$work/demo.db" "$machine" "$user"
  mkdir -p "$work/config/velkora" "$work/data"
  # Every demo account has the password 1234.
  printf '[kullanici]\nisim=%s\nsifre=1234\nhatırla=1\n' "$user" >"$work/config/velkora/ayar.ini"
}
