# Run inside the clean root by clean-install.sh, with the .deb and the
# end-to-end helpers in /tmp.
set -eu
cd /tmp
. /tmp/lib.sh
app=io.github.kotonami.Kotonami
export DEBIAN_FRONTEND=noninteractive

echo "in the clean root: apt-get install ./kotonami.deb"
apt-get install -y -q --no-install-recommends ./kotonami.deb >/tmp/install.log 2>&1 \
    || { cat /tmp/install.log; fail "apt-get could not install the package"; }
dpkg-query -W -f='${Status}\n' kotonami | grep -q "install ok installed" || fail "not installed"

# The faces the window's families stand in for resolve to themselves.
for face in KouzanBrushFontGyousyo IPAMincho "DejaVu Sans" IPAPGothic; do
    found=$(fc-match -f '%{family}' "$face")
    case ",$found," in
        *",$face,"*) echo "fc-match $face: $found" ;;
        *) fail "fc-match $face gives $found" ;;
    esac
done

# An X server of the root's own.
Xvfb -displayfd 3 -nolisten tcp -noreset -screen 0 1280x1024x24 3>/tmp/display 2>/tmp/xvfb.log &
xvfb=$!
at_exit "kill $xvfb 2>/dev/null || true"
xvfb_up() { [ -s /tmp/display ]; }
wait_for "Xvfb did not start in the root" xvfb_up
DISPLAY=:$(cat /tmp/display)
export DISPLAY

command=$(sed -n 's/^Exec=//p' "/usr/share/applications/$app.desktop")
[ -n "$command" ] || fail "the desktop entry has no Exec line"
echo "starting the desktop entry's Exec line: $command"
# shellcheck disable=SC2086
start_program $command
wait_drawn
click_at 766 260
expect_exit_zero
echo "the window appeared; 終了 ended it with status 0"

files=$(dpkg-query -L kotonami | while read -r path; do [ -d "$path" ] || echo "$path"; done)
apt-get purge -y -q kotonami >/tmp/purge.log 2>&1 || { cat /tmp/purge.log; fail "purge"; }
[ -z "$(dpkg-query -W -f='${Status}' kotonami 2>/dev/null | grep -v not-installed)" ] \
    || fail "dpkg still knows kotonami: $(dpkg-query -W -f='${Status}' kotonami)"
for path in $files; do
    [ ! -e "$path" ] || fail "$path is left after the purge"
done
left=$(find / -xdev \( -path /proc -o -path /sys -o -path /dev -o -path /tmp \) -prune -o \
    -iname '*kotonami*' -print | grep -v -E '^/var/(log|cache/apt|lib/apt)/' || true)
[ -z "$left" ] || fail "left after the purge: $left"
echo "purged: none of its $(echo "$files" | wc -l) files, and nothing named after it, is left"
