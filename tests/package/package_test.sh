#!/usr/bin/env bash
# The Debian package as a user's machine gets it: made by CPack from the build tree,
# unpacked with dpkg -x into a scratch folder, its desktop entry and AppStream metadata
# validated, and the unpacked program started against the demo back office far enough
# to sign in.
#   package_test.sh <build dir> <version text> [<test driver library>]
# The sign-in is driven by the end-to-end test's driver (tests/e2e), loaded into the
# unpacked program from outside.
set -uo pipefail
build="$1"
version="$2"
driver="${3:-}"
work="$(mktemp -d)"
office=""
cleanup() { [ -n "$office" ] && kill "$office" 2>/dev/null; rm -rf "$work"; }
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
source "$(dirname "$0")/../support/backoffice.sh"
cpack="${CPACK:-cpack}"
for tool in "$cpack" dpkg-deb desktop-file-validate appstreamcli lintian strings; do
  command -v "$tool" >/dev/null || fail "$tool is missing (scripts/setup installs it)"
done

# The package, made once from what is already built.
(cd "$build" && "$cpack" -G DEB -B "$work/cpack") >"$work/cpack.log" 2>&1 || fail "cpack: $(cat "$work/cpack.log")"
debs=("$work"/cpack/fretora_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "no single .deb: $(ls "$work/cpack")"
deb="${debs[0]}"
field() { dpkg-deb --field "$deb" "$1"; }

# Control fields: the one version, dependencies worked out from the binaries, the
# keyring backend recommended and not required.
[ "$(field Package)" = fretora ] || fail "Package is $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version is $(field Version), not $version"
[ "$(basename "$deb")" = "fretora_${version}_$(dpkg --print-architecture).deb" ] || fail "file name $(basename "$deb")"
depends="$(field Depends)"
for lib in libc6 libqt6core6 libqt6widgets6 libqt6network6 libqt6keychain1; do
  grep -qE "(^|, )$lib( |,|$)" <<<"$depends" || fail "Depends lacks $lib: $depends"
done
grep -q libsecret <<<"$depends" && fail "libsecret is required: $depends"
grep -qE "(^|, )libsecret-1-0( |,|$)" <<<"$(field Recommends)" || fail "libsecret-1-0 not recommended: $(field Recommends)"

# Debian's checks: no errors and no warnings (notes are shown by scripts/package).
lintian --fail-on error,warning "$deb" >"$work/lintian.log" 2>&1 || fail "lintian: $(cat "$work/lintian.log")"

root="$work/root"
dpkg -x "$deb" "$root" || fail "dpkg -x"

# The layout: one private folder, a launcher on the PATH, no build paths left in.
exe="$root/usr/lib/fretora/fretora"
[ -x "$exe" ] || fail "no executable at usr/lib/fretora/fretora"
[ -f "$root/usr/lib/fretora/data/app.so" ] || fail "no usr/lib/fretora/data/app.so"
[ -L "$root/usr/bin/fretora" ] || fail "usr/bin/fretora is not a link"
[ "$(readlink "$root/usr/bin/fretora")" = ../lib/fretora/fretora ] || fail "usr/bin/fretora -> $(readlink "$root/usr/bin/fretora")"
grep -rqF "$build" "$root" && fail "the build folder is named inside the package: $(grep -rlF "$build" "$root")"

# Icons: each hicolor size holds a picture of that size.
app_id=pt.norvela.Fretora
for size in 16 22 24 32 48 64 128 256; do
  icon="$root/usr/share/icons/hicolor/${size}x${size}/apps/$app_id.png"
  [ -f "$icon" ] || fail "no ${size}x${size} icon"
  read -r w h < <(od -An -tu1 -j16 -N8 "$icon" | awk '{print $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8}')
  [ "$w" = "$size" ] && [ "$h" = "$size" ] || fail "the ${size}x${size} icon is ${w}x${h}"
done

# Menu entry and AppStream metadata, as validators and software centres read them.
desktop="$root/usr/share/applications/$app_id.desktop"
metainfo="$root/usr/share/metainfo/$app_id.metainfo.xml"
desktop-file-validate "$desktop" >"$work/desktop.log" 2>&1 || fail "desktop-file-validate: $(cat "$work/desktop.log")"
[ -s "$work/desktop.log" ] && fail "desktop-file-validate: $(cat "$work/desktop.log")"
for lang in en_GB es gl eu ca fr de it nl ga sv da fi nb; do
  grep -q "^Comment\[$lang\]=" "$desktop" || fail "no Comment[$lang]"
  grep -q "<summary xml:lang=\"$lang\">" "$metainfo" || fail "no summary in $lang"
  [ "$(grep -c "<p xml:lang=\"$lang\">" "$metainfo")" = "$(grep -c "<p>" "$metainfo")" ] || fail "description not whole in $lang"
done
appstreamcli validate --no-net --explain "$metainfo" >"$work/metainfo.log" 2>&1 || fail "appstreamcli validate: $(cat "$work/metainfo.log")"
grep -qE '^(E|W):' "$work/metainfo.log" && fail "appstreamcli validate: $(cat "$work/metainfo.log")"
appstreamcli validate-tree --no-net "$root" >"$work/tree.log" 2>&1 || fail "appstreamcli validate-tree: $(cat "$work/tree.log")"
grep -q "<release version=\"$version\" date=\"" "$metainfo" || fail "no release $version in the metainfo"
grep -q "^Exec=fretora$" "$desktop" || fail "the menu entry does not start fretora"

# The login page's version text (a UTF-16 literal in the library) is the package's.
strings -el "$root/usr/lib/fretora/data/app.so" >"$work/app.strings"
grep -qxF "$version" "$work/app.strings" || fail "app.so does not carry the version text $version"

# The unpacked program, started through its launcher as a user would, against the demo
# back office: it finds data/app.so in its own folder and signs in.
start_backoffice "$build"
FRETORA_DRIVE="signin:silva:demo7" LD_PRELOAD="$driver" timeout 120 "$root/usr/bin/fretora" >"$work/run.log" 2>&1
code=$?
[ "$code" -eq 0 ] || fail "the unpacked fretora exited $code: $(cat "$work/run.log")"
grep -q '^shell-shown' "$work/run.log" || fail "the shell was not shown: $(cat "$work/run.log")"
grep -rq 'silva' "$work/settings" || fail "user name not stored"

echo "PASS"
