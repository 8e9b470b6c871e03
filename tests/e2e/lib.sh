# Helpers for driving the real program in an X server with real input.

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# Starts the program and waits for its window; sets pid, wid and menu (the
# height of the menu bar above the 834 × 692 client area). With `scale` set,
# the window is expected that many times larger.
start_program() {
    "$@" &
    pid=$!
    wid=$(timeout 20 xdotool search --sync --onlyvisible --name '^Form1$' | head -n 1) \
        || fail "no window titled Form1 appeared"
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

# Waits for the program to end and checks that it ended with status 0.
expect_exit_zero() {
    tries=0
    while kill -0 "$pid" 2>/dev/null; do
        tries=$((tries + 1))
        [ $tries -le 100 ] || fail "the program did not end"
        sleep 0.1
    done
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

# Waits for the error box, checks it, and answers it with Enter.
answer_error_box() {
    tries=0
    until [ -n "$(atspi alerts)" ]; do
        tries=$((tries + 1))
        [ $tries -le 50 ] || fail "no error box appeared"
        sleep 0.1
    done
    seen=$(atspi alerts)
    [ "$seen" = "$(printf 'kotonami\tMCI デバイスがありません.')" ] || fail "error box: $seen"
    xdotool key Return
    tries=0
    while [ -n "$(atspi alerts)" ]; do
        tries=$((tries + 1))
        [ $tries -le 50 ] || fail "the error box did not close on Enter"
        sleep 0.1
    done
}
