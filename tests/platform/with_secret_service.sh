#!/usr/bin/env bash
# Runs a test program in a private D-Bus session that has a real Secret Service (GNOME
# Keyring, unlocked, its files in a temporary folder), and passes it the keyring's
# process id in FRETORA_SECRET_SERVICE_PID.
#   with_secret_service.sh <program> [arguments]
set -euo pipefail
if [ -z "${FRETORA_IN_PRIVATE_BUS:-}" ]; then
  export FRETORA_IN_PRIVATE_BUS=1
  exec dbus-run-session -- "$0" "$@"
fi
work="$(mktemp -d)"
trap 'kill "${secret_service_pid:-}" 2>/dev/null; kill -CONT "${secret_service_pid:-}" 2>/dev/null; rm -rf "$work"' EXIT
source "$(dirname "$0")/../support/secret_service.sh"
start_secret_service "$work"
export FRETORA_SECRET_SERVICE_PID="$secret_service_pid"
unset DISPLAY WAYLAND_DISPLAY # no prompt can be shown: nobody would answer it
"$@"
