#!/bin/sh
# What real desktops do to a program, one row each: an environment emptied
# down to the display, no session bus, the C locale, the brush face missing,
# no Japanese face at all. In each the program starts and "終了" ends it with
# status 0. Last, the X server dies under it: it ends within 2 s, not by a
# signal (no core dump).
#     faults.sh PROGRAM WIDGET_TEST
set -eu
. "$(dirname "$0")/lib.sh"
program=$1
widget_test=$2

fonts=$(mktemp -d)
at_exit 'rm -rf "$fonts"'

# The system's fonts with the brush face that stands in for the question's
# and answers' family taken away.
cat >"$fonts/no-brush.conf" <<CONF
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <include ignore_missing="no">/etc/fonts/fonts.conf</include>
  <selectfont><rejectfont><pattern>
    <patelt name="family"><string>KouzanBrushFontGyousyo</string></patelt>
  </pattern></rejectfont></selectfont>
</fontconfig>
CONF
# Only DejaVu: no face on the system draws Japanese.
cat >"$fonts/latin-only.conf" <<CONF
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <dir>/usr/share/fonts/truetype/dejavu</dir>
  <cachedir>$fonts/cache</cachedir>
</fontconfig>
CONF
[ -z "$(FONTCONFIG_FILE="$fonts/no-brush.conf" fc-list KouzanBrushFontGyousyo)" ] \
    || fail "the brush face is not hidden"
[ -z "$(FONTCONFIG_FILE="$fonts/latin-only.conf" fc-list :lang=ja)" ] \
    || fail "a Japanese face is still there"

# Where the brush face is missing, the next face of its chain draws every
# character of the table, the questions and the window's own texts.
FONTCONFIG_FILE="$fonts/no-brush.conf" QT_QPA_PLATFORM=offscreen \
    "$widget_test" fontsHaveEveryGlyph >"$fonts/glyphs.log" 2>&1 \
    || fail "with the brush face missing, glyphs are missing: $(grep -A3 FAIL "$fonts/glyphs.log")"
echo "brush face missing: the next face of its chain draws every text"

# The sanitizers' settings, where the suite runs under them, pass even an
# emptied environment.
sanitizers=""
for name in ASAN_OPTIONS LSAN_OPTIONS UBSAN_OPTIONS; do
    eval "value=\${$name:-}"
    [ -z "$value" ] || sanitizers="$sanitizers $name=$value"
done

while IFS='|' read -r row environment; do
    # shellcheck disable=SC2086
    start_program env $environment "$program"
    wait_drawn
    click_at 766 260
    expect_exit_zero
    echo "$row: started, and 終了 ended it with status 0"
done <<ROWS
an empty environment but the display|-i DISPLAY=$DISPLAY$sanitizers
no session bus|-u DBUS_SESSION_BUS_ADDRESS -u AT_SPI_BUS_ADDRESS
the C locale|LANG=C LC_ALL=C LANGUAGE=
the brush face missing|FONTCONFIG_FILE=$fonts/no-brush.conf
no Japanese face at all|FONTCONFIG_FILE=$fonts/latin-only.conf
ROWS

# The X server dies under the running program.
start_program "$program"
wait_drawn
expect_end_when_server_dies "X server" "$XVFB_PID"
echo "X server died: the program ended $took ms later, status $status"
echo "PASS: every fault row"
