#!/usr/bin/env bash
# The accessibility check: the built fretora against the demo back office under a
# virtual X server, with the accessibility bus of a private D-Bus session (AT-SPI, as a
# screen reader meets it). The test driver (fretora_driver.cpp, scenario "a11y") opens
# every screen in turn, and a11y_check.py reads each one from the bus while the driver
# waits; any control or text field without a name, any table column without a header or
# any table that holds the Tab key fails the check.
#   fretora_a11y.sh <build dir> <driver library> [<report file>]
set -uo pipefail
build="$1"
driver="$2"
report="${3:-}"
here="$(cd "$(dirname "$0")" && pwd)"
if [ -z "${FRETORA_A11Y_SESSION:-}" ]; then
  # A session bus of its own; dbus-daemon's note about its file limit is left out.
  FRETORA_A11Y_SESSION=1 exec dbus-run-session -- "$0" "$@" 2> >(grep --line-buffered -v 'fd limit' >&2)
fi

work="$(mktemp -d)"
office=""
xvfb=""
bus=""
fretora=""
secret_service_pid=""
cleanup() {
  [ -n "$fretora" ] && kill -KILL "$fretora" 2>/dev/null
  [ -n "$secret_service_pid" ] && kill "$secret_service_pid" 2>/dev/null
  [ -n "$office" ] && kill "$office" 2>/dev/null
  [ -n "$bus" ] && kill "$bus" 2>/dev/null
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
source "$here/../support/backoffice.sh"
source "$here/../support/secret_service.sh"

[ -f "$driver" ] || fail "no test driver at $driver"
[ -x /usr/libexec/at-spi-bus-launcher ] || fail "no AT-SPI bus launcher (scripts/setup installs at-spi2-core)"
start_backoffice "$build"
# A developer's tour of every screen in another language: FRETORA_TOUR_LANG=fi-FI (with
# FRETORA_TOUR_SHOTS=<folder> the driver also saves each screen, wide and at 560 px).
if [ -n "${FRETORA_TOUR_LANG:-}" ]; then
  mkdir -p "$FRETORA_SETTINGS_DIR"
  printf '[General]\nlang=%s\n' "$FRETORA_TOUR_LANG" >"$FRETORA_SETTINGS_DIR/fretora.ini"
fi
# The keyring the sign-in stores the password in: one of this session's, never the user's.
start_secret_service "$work/keyring" || fail "the Secret Service did not start"

Xvfb -displayfd 3 -screen 0 1400x900x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
for _ in $(seq 1 200); do
  [ -s "$work/display" ] && break
  kill -0 "$xvfb" 2>/dev/null || break
  sleep 0.05
done
[ -s "$work/display" ] || fail "the virtual X server did not start: $(cat "$work/xvfb.log")"
export DISPLAY=":$(head -n1 "$work/display")" QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1

# The accessibility bus, and the flag that tells programs a screen reader listens.
/usr/libexec/at-spi-bus-launcher --launch-immediately >"$work/bus.log" 2>&1 &
bus=$!
for _ in $(seq 1 200); do
  dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress >/dev/null 2>&1 && break
  sleep 0.05
done
dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.freedesktop.DBus.Properties.Set \
  string:org.a11y.Status string:IsEnabled variant:boolean:true >/dev/null \
  || fail "the accessibility bus did not start: $(cat "$work/bus.log")"

# In a sanitized build the AddressSanitizer runtime comes first of the preloaded libraries.
preload="$driver"
asan="$(ldd "$build/fretora" | sed -n 's/^[[:space:]]*libasan[^ ]* => \([^ ]*\).*/\1/p' | head -n1)"
[ -n "$asan" ] && preload="$asan:$driver"

mkdir "$work/screens"
FRETORA_DRIVE="a11y:silva:demo7:$work/screens" LD_PRELOAD="$preload" "$build/fretora" >"$work/run.log" 2>&1 &
fretora=$!
/usr/bin/python3 "$here/a11y_check.py" "$work/screens" "$fretora" >"$work/report.txt" 2>&1
checked=$?
wait "$fretora"
code=$?
fretora=""
cat "$work/report.txt"
[ -n "$report" ] && cp "$work/report.txt" "$report"
[ "$code" -eq 0 ] || fail "fretora exited $code: $(grep -v '^a11y-screen' "$work/run.log" | head -n 20)"
[ "$checked" -eq 0 ] || fail "the accessibility check found the faults above (or ended with $checked)"
echo "PASS"
