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
for needed in libqt6core6 libqt6gui6 libqt6widgets6 \
    fonts-kouzan-mouhitsu fonts-ipafont-mincho fonts-ipafont-gothic fonts-dejavu-core; do
    echo "$depends" | tr ',' '\n' | grep -q "^ *$needed\( \|$\)" || fail "Depends lacks $needed: $depends"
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
./usr/share/man/man1/kotonami.1.gz
./usr/share/metainfo/$app.metainfo.xml"
[ "$contents" = "$expected" ] || fail "package contents differ:
$contents"

# What a distribution checks first: lintian, with no error and no warning.
lintian --fail-on error,warning --display-level '>=warning' "$deb" >"$out/lintian" 2>&1 \
    || fail "lintian:
$(cat "$out/lintian")"

echo "PASS: $(basename "$deb"): $depends; lintian clean"
