# Helpers for driving the real program in a display server with real input.

# Failures are told on the test's own standard error, also from inside a
# wait_for whose command's output is thrown away.
exec 9>&2
fail() {
    echo "FAIL: $*" >&9
    exit 1
}

# Cleanup, run however the test ends, last registered first.
cleanups=""
at_exit() { # shell command
    cleanups="$1${cleanups:+; $cleanups}"
    # shellcheck disable=SC2064
    trap "$cleanups" EXIT
}

# Waits up to ten seconds (or $wait_seconds) for a command to succeed, or
# fails saying what did not happen.
wait_for() { # what-failed command [arg...]
    what=$1
    shift
    deadline=$(($(date +%s) + ${wait_seconds:-10}))
    until "$@" >/dev/null 2>&1; do
        [ "$(date +%s)" -lt "$deadline" ] || fail "$what"
        sleep 0.1
    done
}

program_ended() { ! kill -0 "$pid" 2>/dev/null; }

# Ends the program started last, if it still runs.
stop_program() {
    if [ -n "${pid:-}" ] && kill -0 "$pid" 2>/dev/null; then
        kill "$pid" 2>/dev/null || true
        sleep 0.2
        kill -KILL "$pid" 2>/dev/null || true
    fi
}
at_exit stop_program

# Starts the program in the background; sets pid.
launch() {
    "$@" &
    pid=$!
}

# A program that ended while its window was awaited fails the test at once.
fail_if_ended() {
    if program_ended; then
        wait "$pid" && status=0 || status=$?
        fail "the program ended with status $status before its window appeared"
    fi
}

# Whether the program's window is up; sets wid.
window_shown() {
    fail_if_ended
    wid=$(xdotool search --onlyvisible --name '^Form1$' 2>/dev/null | head -n 1)
    [ -n "$wid" ]
}

# Starts the program and waits for its window; sets pid, wid and menu (the
# height of the menu bar above the 834 × 692 client area). With `scale` set,
# the window is expected that many times larger.
start_program() {
    launch "$@"
    wait_for "no window titled Form1 appeared within 10 s" window_shown
    eval "$(xdotool getwindowgeometry --shell "$wid")"
    width=$(awk "BEGIN { printf \"%d\", 834 * ${scale:-1} + 0.5 }")
    [ "$WIDTH" -eq "$width" ] || fail "window width $WIDTH, not $width"
    menu=$((HEIGHT - $(awk "BEGIN { printf \"%d\", 692 * ${scale:-1} + 0.5 }")))
    [ "$menu" -gt 0 ] || fail "no room for the menu bar in a window $HEIGHT high"
}

# A fingerprint of what the window shows in a client-area rectangle.
region() { # x y width height
    import -window "$wid" -crop "$3x$4+$1+$(($2 + menu))" +repage rgb:- | md5sum
}

# A real click at a point of the client area.
click_at() { # x y
    xdotool mousemove --window "$wid" "$1" "$(($2 + menu))" click 1
}

# Presses with a command until the caller's `question` shows something new;
# now and then the same poem comes again, so it presses up to five times.
expect_new_question() { # what-failed command [arg...]
    what=$1
    shift
    before=$(question)
    tries=0
    while [ "$(question)" = "$before" ]; do
        tries=$((tries + 1))
        [ $tries -le 5 ] || fail "$what"
        "$@"
        sleep 0.3
    done
}

# Waits for the program to end and checks that it ended with status 0.
expect_exit_zero() {
    wait_for "the program did not end" program_ended
    wait "$pid" && status=0 || status=$?
    [ "$status" -eq 0 ] || fail "exit status $status"
}

e2e_dir=$(cd "$(dirname "$0")" && pwd)

# What the window shows, read through the accessibility bus.
atspi() {
    /usr/bin/python3 "$e2e_dir/atspi.py" "$@"
}

# Checks that the window shows a turn the quiz could have drawn; $turncheck
# is the checker built with the tests.
expect_legal_turn() {
    atspi turn | "$turncheck" >/dev/null || fail "the window shows an illegal turn: $(atspi turn)"
}

# Waits for the window on the accessibility bus.
wait_for_bus() {
    wait_for "no window Form1 appeared on the accessibility bus within 10 s" window_on_bus
}
window_on_bus() {
    fail_if_ended
    atspi shown
}

# Finds a panel by its colour in a screenshot and reads the text on it; sets
# panel_x, panel_y, panel_w and panel_h (where its colour fills it), text
# (the colour standing out most from it) and ratio (their contrast).
measure_panel() { # screenshot #RRGGBB
    read -r panel_x panel_y panel_w panel_h _ <<MEASURED
$("$e2e_dir/pixels.py" box "$1" "$2")
MEASURED
    [ -n "$panel_x" ] || fail "no pixel of the panel's colour $2"
    read -r background text ratio <<MEASURED
$("$e2e_dir/pixels.py" contrast "$1" "$panel_x" "$panel_y" "$panel_w" "$panel_h")
MEASURED
    [ "$background" = "$2" ] || fail "the panel of $2 shows mostly $background"
}

# Whether a contrast ratio is at least the least allowed.
at_least() { # ratio least
    awk -v r="$1" -v least="$2" 'BEGIN { exit !(r >= least) }'
}

error_box_open() { [ -n "$(atspi alerts)" ]; }
error_box_closed() { [ -z "$(atspi alerts)" ]; }

# Waits for the error box, checks it, and answers it: with Enter, or with
# the command given.
answer_error_box() { # [command arg...]
    wait_for "no error box appeared" error_box_open
    seen=$(atspi alerts)
    [ "$seen" = "$(printf 'kotonami\tMCI デバイスがありません.')" ] || fail "error box: $seen"
    [ $# -gt 0 ] || set -- xdotool key Return
    "$@"
    wait_for "the error box did not close on $*" error_box_closed
}

# Kills a display server under the running program and checks that the
# program ends within 2 s, by itself rather than by a signal (so with no
# core dump); sets took to how long it took, in milliseconds.
expect_end_when_server_dies() { # name pid
    began=$(date +%s%N)
    kill -KILL "$2"
    wait_seconds=2 wait_for "the program still ran 2 s after the $1 died" program_ended
    took=$((($(date +%s%N) - began) / 1000000))
    wait "$pid" && status=0 || status=$?
    # The shell tells a death by signal N (at most 64) as status 128 + N.
    # Qt 6.8 on Wayland ends with exit(-1), which is status 255.
    if [ "$status" -gt 128 ] && [ "$status" -le 192 ]; then
        fail "the program died of signal $((status - 128)) when the $1 died"
    fi
}
