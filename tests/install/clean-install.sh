#!/bin/sh
# The .deb on a machine that has never seen kotonami: a minimal Debian root
# made by mmdebstrap from this machine's own apt sources. There it installs
# with apt-get, which brings what it depends on; the program starts from its
# desktop entry's Exec line under an Xvfb inside the root (where ImageMagick
# sees when it has drawn its question), with its three
# faces resolved; "終了" ends it with status 0; and a purge leaves nothing of
# it behind.
#     clean-install.sh DEB
set -eu
here=$(cd "$(dirname "$0")" && pwd)
deb=$(realpath "$1")

if [ "$(id -u)" -ne 0 ]; then
    exec sudo "$0" "$@"
fi

# This machine's own sources, as they are: every list apt itself reads.
sources=""
for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources; do
    [ -f "$file" ] && grep -q '^[^#[:space:]]' "$file" && sources="$sources $file"
done
[ -n "$sources" ] || { echo "clean-install: this machine has no apt sources" >&2; exit 1; }
. /etc/os-release

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$deb" "$work/kotonami.deb"
cp "$here/in-clean-root.sh" "$here/../e2e/lib.sh" "$work/"

# The whole check runs as mmdebstrap's last hook, where the root has /proc,
# /sys and /dev and its package lists; what the root holds afterwards is
# thrown away.
# shellcheck disable=SC2086
mmdebstrap --variant=apt --quiet \
    --include=xvfb,xauth,xdotool,x11-utils,fontconfig,imagemagick \
    --customize-hook="cp '$work/kotonami.deb' '$work/in-clean-root.sh' '$work/lib.sh' \"\$1/tmp/\"" \
    --customize-hook='chroot "$1" sh /tmp/in-clean-root.sh' \
    "$VERSION_CODENAME" "$work/root" $sources
echo "PASS: installed on a clean $VERSION_CODENAME root, ran, ended with status 0, purged"
