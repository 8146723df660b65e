#!/usr/bin/env bash
# End to end: the built fretora against the demo back office, signed in through its
# login page; then the same executable without its logic library.
#   fretora_e2e.sh <build dir>
set -uo pipefail
build="$1"
work="$(mktemp -d)"
office=""
cleanup() { [ -n "$office" ] && kill "$office" 2>/dev/null; rm -rf "$work"; }
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

"$build/fretora-backoffice" --port 0 --quiet --state-dir "$work/office" >"$work/office.log" 2>&1 &
office=$!
for _ in $(seq 1 200); do grep -q '^ready' "$work/office.log" && break; sleep 0.05; done
grep -q '^ready' "$work/office.log" || fail "back office did not start: $(cat "$work/office.log")"
value() { sed -n "s/^$1 //p" "$work/office.log" | head -n1; }

export QT_QPA_PLATFORM=offscreen
export FRETORA_PRODUCTION_ENDPOINT="$(value endpoint)"
export FRETORA_TEST_ENDPOINT="$(value test-endpoint)"
export FRETORA_SETTINGS_DIR="$work/settings"
export FRETORA_DRIVE="signin:silva:demo7"

timeout 60 "$build/fretora" >"$work/run.log" 2>&1
code=$?
[ "$code" -eq 0 ] || fail "fretora exited $code: $(cat "$work/run.log")"
grep -q '^shell-shown' "$work/run.log" || fail "the shell was not shown: $(cat "$work/run.log")"
grep -q 'silva' "$work/settings/"* 2>/dev/null || grep -rq 'silva' "$work/settings" || fail "user name not stored"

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
