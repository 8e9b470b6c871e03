#!/bin/sh
# The window starts and draws at several screen scale factors, at that many
# times its size, without a word on standard error, and "終了" still ends it.
set -eu
. "$(dirname "$0")/lib.sh"

for scale in 1 1.25 1.5 2; do
    QT_SCALE_FACTOR=$scale start_program "$1"
    # The question panel is drawn where it stands, in its own colour, with
    # the question on it.
    wait_drawn
    xdotool mousemove --window "$wid" "$(at_scale 766)" $(($(at_scale 260) + menu)) click 1
    expect_exit_zero
    [ ! -s "$program_errors" ] || fail "scale $scale: $(cat "$program_errors")"
    echo "scale $scale: ${WIDTH}x${HEIGHT}, drawn, ended with status 0"
done
echo "PASS: scales 1, 1.25, 1.5 and 2"
