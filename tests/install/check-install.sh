#!/bin/sh
# Installs the build into a scratch DESTDIR and checks that every file lands
# where a desktop looks for it, and that the desktop entry and the metainfo
# pass their validators.
set -eu
build=$1
app=$2

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
DESTDIR="$root" cmake --install "$build" --prefix /usr >/dev/null

fail() { echo "FAIL: $*" >&2; exit 1; }

expected="usr/bin/kotonami
usr/share/applications/$app.desktop
usr/share/icons/hicolor/48x48/apps/$app.png
usr/share/icons/hicolor/scalable/apps/$app.svg
usr/share/metainfo/$app.metainfo.xml"
installed=$(cd "$root" && find . -type f | sed 's|^\./||' | LC_ALL=C sort)
[ "$installed" = "$expected" ] || fail "installed files differ:
$installed"

[ -x "$root/usr/bin/kotonami" ] || fail "the program is not executable"

desktop="$root/usr/share/applications/$app.desktop"
desktop-file-validate "$desktop" || fail "desktop-file-validate"
grep -qx "Exec=kotonami" "$desktop" || fail "Exec does not start the installed program"
grep -qx "Icon=$app" "$desktop" || fail "Icon is not the installed icon's name"

appstreamcli validate --no-net "$root/usr/share/metainfo/$app.metainfo.xml" \
    || fail "appstreamcli validate"
grep -q "<launchable type=\"desktop-id\">$app.desktop</launchable>" \
    "$root/usr/share/metainfo/$app.metainfo.xml" || fail "metainfo does not launch the entry"

# The PNG really is 48 × 48: its IHDR holds width and height.
size=$(od -An -tx1 -j16 -N8 "$root/usr/share/icons/hicolor/48x48/apps/$app.png" | tr -d ' \n')
[ "$size" = "0000003000000030" ] || fail "the PNG icon is not 48 × 48 ($size)"

echo "PASS: install layout, desktop entry and metainfo"
