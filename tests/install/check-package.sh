#!/bin/sh
# Builds the .deb and checks its control fields and contents.
set -eu
build=$1
app=$2

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
(cd "$build" && cpack -G DEB -B "$out" >/dev/null)

fail() { echo "FAIL: $*" >&2; exit 1; }

deb=$(ls "$out"/kotonami_*.deb)
[ "$(dpkg-deb -f "$deb" Package)" = kotonami ] || fail "Package"
[ "$(dpkg-deb -f "$deb" Architecture)" = "$(dpkg --print-architecture)" ] || fail "Architecture"
[ -n "$(dpkg-deb -f "$deb" Version)" ] || fail "Version"
dpkg-deb -f "$deb" Maintainer | grep -q '^[^<>]* <[^<>@ ]*@[^<>@ ]*>$' || fail "Maintainer has no address"
[ "$(dpkg-deb -f "$deb" Section)" = education ] || fail "Section"
[ -n "$(dpkg-deb -f "$deb" Description)" ] || fail "Description"

depends=$(dpkg-deb -f "$deb" Depends)
depends_on() { echo "$depends" | tr ',' '\n' | grep -q "^ *$1\( \|$\)"; }
for needed in fonts-kouzan-mouhitsu fonts-ipafont-mincho fonts-ipafont-gothic fonts-dejavu-core; do
    depends_on "$needed" || fail "Depends lacks $needed: $depends"
done
# Each Qt library the program loads comes from whichever package holds it on
# this release: libqt6core6 on Debian 12, libqt6core6t64 on Debian 13.
for library in libQt6Core.so.6 libQt6Gui.so.6 libQt6Widgets.so.6; do
    path=$(ldd "$build/window/kotonami" | awk -v l="$library" '$1 == l { print $3 }')
    [ -n "$path" ] || fail "the program does not load $library"
    package=$(dpkg -S "$(realpath "$path")" | sed 's/:.*//')
    depends_on "$package" || fail "Depends lacks $package, which holds $library: $depends"
done

recommends=$(dpkg-deb -f "$deb" Recommends)
echo "$recommends" | tr ',' '\n' | grep -q "^ *qt6-wayland\( \|$\)" || fail "Recommends lacks qt6-wayland"
case "$depends" in *qt6-wayland*) fail "qt6-wayland is a Depends, not a Recommends" ;; esac

contents=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print $6}' | LC_ALL=C sort)
expected="./usr/bin/kotonami
./usr/share/applications/$app.desktop
./usr/share/doc/kotonami/changelog.gz
./usr/share/doc/kotonami/copyright
./usr/share/icons/hicolor/48x48/apps/$app.png
./usr/share/icons/hicolor/scalable/apps/$app.svg
./usr/share/man/ja/man1/kotonami.1.gz
./usr/share/man/man1/kotonami.1.gz
./usr/share/metainfo/$app.metainfo.xml"
[ "$contents" = "$expected" ] || fail "package contents differ:
$contents"

# What a distribution checks first: lintian, with no error and no warning.
lintian --fail-on error,warning --display-level '>=warning' "$deb" >"$out/lintian" 2>&1 \
    || fail "lintian:
$(cat "$out/lintian")"

echo "PASS: $(basename "$deb"): $depends; lintian clean"
