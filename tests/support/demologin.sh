# Sourced by the tests that run the demo tour against a reference server of
# their own: `work` is their temporary folder (removed on exit).
#
# demo_server SERVER_BIN CLIENT_BIN USER: makes a certificate authority and a
# server certificate, starts SERVER_BIN over TLS on a fresh demo database on
# a free loopback port (sets `port`, `address` and `authority`), binds this
# machine (as CLIENT_BIN names it) to USER, writes the remembered user name
# into $work/config (XDG_CONFIG_HOME of the tour) and hands the demo
# account's password to the tour in VELKORA_DEMO_PASSWORD and the browser
# module beside CLIENT_BIN, if any, in VELKORA_BROWSER_MODULE.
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
  "$server_bin" make-certificates --dir "$work/tls" >/dev/null
  authority=$work/tls/ca.pem
  "$server_bin" serve --db "$work/demo.db" --port 0 --tls-cert "$work/tls/server.pem" --tls-key "$work/tls/server.key" \
    >"$work/port" 2>"$work/server.log" &
  demo_server_pid=$!
  for _ in $(seq 1 300); do
    [ -s "$work/port" ] && break
    sleep 0.1
  done
  port=$(head -n 1 "$work/port")
  [ -n "$port" ] || { echo "the reference server printed no port"; cat "$work/server.log"; exit 1; }
  address=https://127.0.0.1:$port/
  local machine
  machine=$("$client_bin" --machine-id)
  [ -n "$machine" ] || { echo "$client_bin --machine-id printed nothing"; exit 1; }
  echo "machine: $machine"
  "$server_bin" register-machine --db "$work/demo.db" "$machine" "$user"
  mkdir -p "$work/config/velkora" "$work/data"
  printf '[kullanici]\nisim=%s\nhatırla=1\n' "$user" >"$work/config/velkora/ayar.ini"
  # Every demo account has the password 1234.
  export VELKORA_DEMO_PASSWORD=1234
  # The tour is no installation of its own: it is told where the build's
  # browser module is, when there is one beside the client.
  local module
  module=$(dirname "$client_bin")/velkora-browser.so
  if [ -f "$module" ]; then export VELKORA_BROWSER_MODULE=$module; fi
}
