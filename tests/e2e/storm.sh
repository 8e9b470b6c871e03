#!/bin/sh
# Input storms through real input: a thousand clicks on "次の歌", Enter held
# down, Tab cycling, every menu item chosen, every strip button pressed.
# The program keeps drawing legal turns and ends with status 0 by "終了".
set -eu
. "$(dirname "$0")/lib.sh"
turncheck=$2

# A question was just drawn: the bar is near its start (it fills in ten
# seconds; this allows two, for a slow machine) and the turn is legal.
expect_fresh_turn() {
    bar=$(atspi bar)
    [ "$bar" -le 20 ] || fail "the bar stands at $bar just after a new question"
    expect_legal_turn
}

QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 start_program "$1"
wait_for_bus
expect_legal_turn

echo "storm: 1000 clicks on 次の歌"
xdotool mousemove --window "$wid" 766 $((180 + menu)) click --repeat 1000 --delay 1 1
expect_fresh_turn

echo "storm: Enter held down on 次の歌 for two seconds"
xdotool windowfocus --sync "$wid"
xdotool keydown Return
sleep 1.5
# The key repeats: every repeat draws anew, so the bar never gets far.
held=$(atspi bar)
sleep 0.5
xdotool keyup Return
[ "$held" -le 5 ] || fail "the bar stood at $held with Enter held down"
expect_fresh_turn

echo "storm: Tab round the tab stops 30 times"
xdotool key --delay 10 --repeat 90 Tab
expect_legal_turn

echo "storm: every menu item by its access key"
for keys in "alt+x w" "alt+x x" "alt+x y" "alt+x z" \
    "alt+y x" "alt+y y" "alt+y 5" "alt+y z" "alt+z"; do
    # shellcheck disable=SC2086
    xdotool key --delay 100 $keys
    # Still there and answering: the bus is served by the same event loop
    # that took the keys.
    atspi shown >/dev/null 2>&1 || { describe "$pid"; fail "after $keys the program $how and did not answer"; }
done
xdotool key Escape Escape

echo "storm: every button of the media-player strip"
for i in 0 1 2 3 4 5 6 7 8; do
    click_at $((431 + 28 * i + 14)) 14
    answer_error_box
done
kill -0 "$pid" || fail "the program ended in the storm"

# Still responsive: a new question, and the bar starts again from the bottom
# and fills.
click_at 766 180
expect_fresh_turn
after=$(atspi bar)
moved_on() { [ "$(atspi bar)" -gt "$after" ]; }
wait_for "the bar stood still at $after" moved_on

click_at 766 260
expect_exit_zero
echo "PASS: storms survived; the last turn is legal; exit status 0"
