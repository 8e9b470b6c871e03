#!/bin/sh
# The window starts and draws at several screen scale factors, at that many
# times its size, without a word on standard error, and "終了" still ends it.
set -eu
. "$(dirname "$0")/lib.sh"

for scale in 1 1.25 1.5 2; do
    QT_SCALE_FACTOR=$scale start_program "$1"
    # The question panel's own colour is drawn where the panel stands.
    at() { awk "BEGIN { printf \"%d\", $1 * $scale }"; }
    panel_drawn() {
        colour=$(import -window "$wid" -crop "1x1+$(at 300)+$(($(at 95) + menu))" -depth 8 +repage txt:- \
            | grep -o '#[0-9A-F]\{6\}' | head -n 1)
        [ "$colour" = "#FEF1D3" ]
    }
    wait_for "scale $scale: the question panel is not drawn" panel_drawn
    xdotool mousemove --window "$wid" "$(at 766)" $(($(at 260) + menu)) click 1
    expect_exit_zero
    [ ! -s "$program_errors" ] || fail "scale $scale: $(cat "$program_errors")"
    echo "scale $scale: ${WIDTH}x${HEIGHT}, drawn, ended with status 0"
done
echo "PASS: scales 1, 1.25, 1.5 and 2"
