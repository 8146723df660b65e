# Sourced by the scripts and tests that use a real Secret Service. Inside a private
# D-Bus session (dbus-run-session), starts GNOME Keyring's secret component with its
# files under $1 and its login keyring unlocked, so that the program meets the same
# keyring a desktop gives it, and never the user's own.
#   start_secret_service <dir>   sets $secret_service_pid; returns 1 when it did not start
#   pause_secret_service         the keyring stops answering (SIGSTOP), as one waiting
#                                for the user does
#   resume_secret_service        it answers again, everything asked meanwhile included
#   lock_secret_service          locks every collection (the next use needs an unlock)
#   stored_secret <service> <key>  what the program stored there through QtKeychain
start_secret_service() {
  local dir="$1"
  [ -n "${DBUS_SESSION_BUS_ADDRESS:-}" ] || { echo "secret service: no session bus" >&2; return 1; }
  mkdir -p "$dir/home" "$dir/data" "$dir/runtime"
  chmod 700 "$dir/runtime"
  export HOME="$dir/home" XDG_DATA_HOME="$dir/data" XDG_RUNTIME_DIR="$dir/runtime"
  # The login keyring is made on first start with this password and unlocked with it.
  printf '%s' "fretora-test-keyring" \
    | gnome-keyring-daemon --unlock --components=secrets --daemonize >"$dir/daemon.env" 2>"$dir/daemon.log" \
    || { echo "secret service: $(cat "$dir/daemon.log")" >&2; return 1; }
  secret_service_pid=""
  for _ in $(seq 1 200); do
    secret_service_pid="$(secret_service_owner)"
    [ -n "$secret_service_pid" ] && break
    sleep 0.05
  done
  [ -n "$secret_service_pid" ] || { echo "secret service: did not appear on the bus" >&2; return 1; }
}

# The process id of whoever owns org.freedesktop.secrets on the session bus, or nothing
# (also while nobody owns it yet, whatever the caller's shell options).
secret_service_owner() {
  { dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
      org.freedesktop.DBus.GetConnectionUnixProcessID string:org.freedesktop.secrets 2>/dev/null || true; } \
    | sed -n 's/^[[:space:]]*uint32 \([0-9]*\).*/\1/p'
}

pause_secret_service() { kill -STOP "$secret_service_pid"; }
resume_secret_service() { kill -CONT "$secret_service_pid"; }

lock_secret_service() {
  dbus-send --session --print-reply --dest=org.freedesktop.secrets /org/freedesktop/secrets \
    org.freedesktop.Secret.Service.Lock array:objpath:/org/freedesktop/secrets/collection/login >/dev/null
}

# The secret that QtKeychain stored for <service> under <key> (its attributes "server"
# and "user"), printed; nothing when there is none. Through the system's Python, which
# has the D-Bus binding (python3-dbus).
#   stored_secret <service> <key>
stored_secret() {
  /usr/bin/python3 - "$1" "$2" <<'PY'
import sys
import dbus

bus = dbus.SessionBus()
service = dbus.Interface(bus.get_object("org.freedesktop.secrets", "/org/freedesktop/secrets"),
                         "org.freedesktop.Secret.Service")
_, session = service.OpenSession("plain", dbus.String("", variant_level=1))
unlocked, _ = service.SearchItems({"server": sys.argv[1], "user": sys.argv[2]})
for path in unlocked:
    item = dbus.Interface(bus.get_object("org.freedesktop.secrets", path), "org.freedesktop.Secret.Item")
    sys.stdout.write(bytes(item.GetSecret(session)[2]).decode())
    break
PY
}
