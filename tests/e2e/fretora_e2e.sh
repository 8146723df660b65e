#!/usr/bin/env bash
# End to end: the built fretora against the demo back office, signed in through its
# login page by the test driver (fretora_driver.cpp, loaded into the program from
# outside); then the same executable without its logic library, and with a library
# that lacks the entry point.
#   fretora_e2e.sh <build dir> <driver library>
set -uo pipefail
build="$1"
driver="$2"
work="$(mktemp -d)"
office=""
cleanup() { [ -n "$office" ] && kill "$office" 2>/dev/null; rm -rf "$work"; }
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
source "$(dirname "$0")/../support/backoffice.sh"

[ -f "$driver" ] || fail "no test driver at $driver"
start_backoffice "$build"

# In a sanitized build the AddressSanitizer runtime must come first of the preloaded
# libraries, before the driver.
preload="$driver"
asan="$(ldd "$build/fretora" | sed -n 's/^[[:space:]]*libasan[^ ]* => \([^ ]*\).*/\1/p' | head -n1)"
[ -n "$asan" ] && preload="$asan:$driver"

# Signs in through the login page, opens the settings and the profile page from the
# shell's menu and comes back; the driver then closes the window.
timeout 120 env FRETORA_DRIVE="signin:silva:demo7" LD_PRELOAD="$preload" "$build/fretora" >"$work/run.log" 2>&1
code=$?
[ "$code" -eq 0 ] || fail "fretora exited $code: $(cat "$work/run.log")"
grep -q '^shell-shown' "$work/run.log" || fail "the shell was not shown: $(cat "$work/run.log")"
grep -q '^profile-shown' "$work/run.log" || fail "the profile page was not shown: $(cat "$work/run.log")"
grep -q '^profile-closed' "$work/run.log" || fail "did not get back from the profile page: $(cat "$work/run.log")"
grep -rq 'silva' "$work/settings" || fail "user name not stored"

# Signs in, opens a freight of the assigned list and goes back with Escape.
timeout 180 env FRETORA_DRIVE="freight:silva:demo7" LD_PRELOAD="$preload" "$build/fretora" >"$work/freight.log" 2>&1
code=$?
[ "$code" -eq 0 ] || fail "fretora (freight) exited $code: $(cat "$work/freight.log")"
grep -q '^detail-shown' "$work/freight.log" || fail "no freight detail: $(cat "$work/freight.log")"
grep -q '^detail-left' "$work/freight.log" || fail "did not return from the detail: $(cat "$work/freight.log")"

# A request form filled by keyboard alone and kept as a draft.
timeout 180 env FRETORA_DRIVE="request:silva:demo7" LD_PRELOAD="$preload" "$build/fretora" >"$work/request.log" 2>&1
code=$?
[ "$code" -eq 0 ] || fail "request form by keyboard: fretora exited $code: $(cat "$work/request.log")"
grep -q '^tab-order-ok' "$work/request.log" || fail "tab order: $(cat "$work/request.log")"
grep -q '^request-draft-saved Rascunho #[0-9]* guardado\.' "$work/request.log" \
  || fail "no draft saved: $(cat "$work/request.log")"

# Without data/app.so beside it, fretora ends with 1 and no window.
mkdir -p "$work/alone"
cp "$build/fretora" "$work/alone/"
timeout 30 "$work/alone/fretora" >"$work/alone.log" 2>&1
code=$?
[ "$code" -eq 1 ] || fail "without data/app.so fretora exited $code"

# A library without the entry point: also 1.
mkdir -p "$work/broken/data"
cp "$build/fretora" "$work/broken/"
cp "$(ls /usr/lib/x86_64-linux-gnu/libQt6Core.so.6 2>/dev/null || echo /bin/true)" "$work/broken/data/app.so"
timeout 30 "$work/broken/fretora" >"$work/broken.log" 2>&1
code=$?
[ "$code" -eq 1 ] || fail "with a broken data/app.so fretora exited $code"
echo "PASS"
