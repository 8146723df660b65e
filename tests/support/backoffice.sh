# Sourced by the shell tests: starts the demo back office of build dir $1 on a free
# loopback port, with its state in $work/office and any further options given, and
# points the program at it (offscreen, settings in $work/settings). Sets $office to its
# process id; the caller's cleanup stops it. Needs $work and a `fail` function.
start_backoffice() {
  "$1/fretora-backoffice" --port 0 --quiet --state-dir "$work/office" "${@:2}" >"$work/office.log" 2>&1 &
  office=$!
  # Waits for the "ready" line (a minute at most on a busy machine).
  for _ in $(seq 1 1200); do
    grep -q '^ready' "$work/office.log" && break
    kill -0 "$office" 2>/dev/null || break
    sleep 0.05
  done
  grep -q '^ready' "$work/office.log" || fail "back office did not start: $(cat "$work/office.log")"
  export QT_QPA_PLATFORM=offscreen
  export FRETORA_PRODUCTION_ENDPOINT="$(backoffice_value endpoint)"
  export FRETORA_TEST_ENDPOINT="$(backoffice_value test-endpoint)"
  export FRETORA_SETTINGS_DIR="$work/settings"
}

# A value the back office printed at start ("endpoint", "test-endpoint", "ca").
backoffice_value() { sed -n "s/^$1 //p" "$work/office.log" | head -n1; }
