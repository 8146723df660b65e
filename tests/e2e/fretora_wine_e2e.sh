#!/usr/bin/env bash
# End to end on Windows, under Wine: the installer installs Fretora silently into a fresh
# Wine prefix; the installed fretora.exe, on an X display of its own, talks to the demo
# back office (running natively on loopback), and a sample account signs in by keyboard:
# the dashboard's three requests must reach the back office. Screenshots are taken of the
# login page and the dashboard (wine-login.png, wine-dashboard.png), the window is closed
# with Alt+F4 and the program ends with 0. The installed program without its data\app.so
# ends with 1 (it shows its window only once the logic is loaded).
# The uninstaller removes it all. First, the executable's resources are read back.
#   fretora_wine_e2e.sh <Windows build dir> <Linux build dir> [folder for the screenshots]
set -uo pipefail
win="$1"
linux="$2"
shots="${3:-$win/e2e}"
work="$(mktemp -d)"
office=""
display=""
app=""
export WINEPREFIX="$work/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
cleanup() {
  [ -n "$app" ] && kill "$app" 2>/dev/null
  wineserver --kill 2>/dev/null
  [ -n "$office" ] && kill "$office" 2>/dev/null
  [ -n "$display" ] && kill "$display" 2>/dev/null
  [ -n "${FRETORA_KEEP_E2E:-}" ] || rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
source "$(dirname "$0")/../support/backoffice.sh"

# What Wine cannot show (the title bar's theme, DPI awareness) rests on the executable's
# resources: read back, the version resource, the manifest and icon 101.
numeric="$(sed -n 's/^project(Fretora VERSION \([0-9.]*\).*/\1/p' "$(dirname "$0")/../../CMakeLists.txt")"
version="${numeric%.*}+${numeric##*.}"
x86_64-w64-mingw32-windres -i "$win/fretora.exe" -O rc -o "$work/resources.rc" || fail "no resources in fretora.exe"
for expected in '101 14 /\* RT_GROUP_ICON' 'VALUE "ProductName", "Fretora"' 'VALUE "FileDescription", "Fretora"' \
                'VALUE "InternalName", "Fretora"' 'VALUE "OriginalFilename", "fretora.exe"' \
                "VALUE \"FileVersion\", \"$version\"" "VALUE \"ProductVersion\", \"$version\"" \
                'requestedExecutionLevel level=""asInvoker""' '>PerMonitorV2</dpiAwareness>' \
                'supportedOS Id=""{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}""'; do
  grep -q "$expected" "$work/resources.rc" || fail "fretora.exe's resources lack: $expected"
done

installer="$(ls "$win"/fretora-*-setup.exe 2>/dev/null | head -n1)"
[ -n "$installer" ] || fail "no installer in $win (scripts/windows-build makes it)"
start_backoffice "$linux" --actions "$work/actions"

# An X display of its own, there before Wine starts: a Wine session keeps the display it
# started with.
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1400x900x24 -nolisten tcp >/dev/null 2>&1 &
display=$!
exec 3>&-
for _ in $(seq 1 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || fail "Xvfb did not start"
export DISPLAY=":$(cat "$work/display")"

# A fresh prefix, and the silent install into the user's own programs folder.
wine wineboot --init >/dev/null 2>&1 || fail "no Wine prefix"
wine "$installer" /S || fail "the installer failed"
installed="$(dirname "$(find "$WINEPREFIX/drive_c/users" -path '*/AppData/Local/Programs/Fretora/fretora.exe' | head -n1)")"
[ -f "$installed/fretora.exe" ] || fail "fretora.exe was not installed"
[ -n "$(find "$WINEPREFIX/drive_c/users" -name Fretora.lnk)" ] || fail "no Start-menu entry"

# window_of TITLE: the X window of the program's main window, once it is mapped.
window_of() {
  for _ in $(seq 1 240); do
    xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n1 && return 0
    sleep 0.25
  done
  return 1
}
# count ACTION: how many envelopes of that action reached the back office.
count() { grep -cx "$1" "$work/actions" 2>/dev/null || true; }

wine "$installed/fretora.exe" >"$work/run.log" 2>&1 &
app=$!
wid="$(window_of Fretora)" || fail "no window: $(cat "$work/run.log")"
# With no user remembered (a fresh prefix) the login page starts in the user name.
sleep 2
mkdir -p "$shots"
import -window root "$shots/wine-login.png" || fail "no screenshot"
xdotool windowfocus --sync "$wid"
xdotool type --delay 50 silva
xdotool key --delay 50 Tab
xdotool type --delay 50 demo7
xdotool key --delay 50 Return
for _ in $(seq 1 240); do
  [ "$(count Trans.Partner.History)" -ge 2 ] && [ "$(count Trans.Partner.Requests)" -ge 1 ] && break
  sleep 0.25
done
[ "$(count Entity.User.Login)" -eq 1 ] || fail "no sign-in reached the back office: $(cat "$work/actions")"
[ "$(count Trans.Partner.Check)" -eq 1 ] || fail "no partner check: $(cat "$work/actions")"
[ "$(count Trans.Partner.History)" -eq 2 ] && [ "$(count Trans.Partner.Requests)" -eq 1 ] ||
  fail "the dashboard's requests did not all reach the back office: $(cat "$work/actions")"
sleep 3 # the dashboard draws what came
import -window root "$shots/wine-dashboard.png" || fail "no screenshot"
xdotool windowfocus --sync "$wid"
xdotool key alt+F4
for _ in $(seq 1 120); do kill -0 "$app" 2>/dev/null || break; sleep 0.25; done
kill -0 "$app" 2>/dev/null && fail "the window did not close"
wait "$app"
code=$?
app=""
[ "$code" -eq 0 ] || fail "fretora.exe ended with $code: $(cat "$work/run.log")"

# Without data\app.so: 1, and no window.
mkdir -p "$work/alone"
cp -r "$installed/." "$work/alone/"
rm "$work/alone/data/app.so"
timeout 60 wine "$work/alone/fretora.exe" >"$work/alone.log" 2>&1
code=$?
[ "$code" -eq 1 ] || fail "without data\\app.so fretora.exe ended with $code"

# The uninstaller leaves nothing behind.
wine "$installed/uninstall.exe" /S || fail "the uninstaller failed"
for _ in $(seq 1 40); do [ -e "$installed" ] || break; sleep 0.25; done
[ -e "$installed" ] && fail "the uninstaller left $(ls "$installed")"
[ -z "$(find "$WINEPREFIX/drive_c/users" -name Fretora.lnk)" ] || fail "the Start-menu entry is left"
echo "PASS"
