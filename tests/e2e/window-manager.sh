#!/bin/sh
# Under a window manager, as on a desktop: the window comes up active with the
# focus on "次の歌" (Space draws a new question), and Alt+F4 and the system's
# close command each end the program with status 0.
set -eu
. "$(dirname "$0")/lib.sh"
turncheck=$2

start_helper "window manager" openbox --sm-disable
wait_for "the window manager did not start" wmctrl -m

question() { atspi turn | sed -n 1p; }

export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
start_program "$1"
wait_for_bus
active() { [ "$(xdotool getactivewindow)" = "$wid" ]; }
wait_for "the window did not become active" active
expect_new_question "Space on the active window drew no new question" xdotool key space
expect_legal_turn
xdotool key alt+F4
expect_exit_zero
echo "Alt+F4: status 0"

start_program "$1"
wait_for_bus
wmctrl -c Form1
expect_exit_zero
echo "system close command: status 0"
echo "PASS: active with the focus on 次の歌; Alt+F4 and the close command end the program"
