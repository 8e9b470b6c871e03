#!/bin/sh
# The real program in a real X server: "次の歌" draws a new question, and
# "終了" ends the program with status 0.
set -eu
. "$(dirname "$0")/lib.sh"

start_program "$1"
wait_drawn

question() { region 56 90 601 64; }
expect_new_question "次の歌 drew no new question" click_at 766 180
kill -0 "$pid" || fail "the program ended after 次の歌"

click_at 766 260
expect_exit_zero
echo "PASS: 次の歌 drew a new question and 終了 ended the program"
