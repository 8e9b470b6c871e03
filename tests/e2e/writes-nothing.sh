#!/bin/sh
# The program writes nothing: under strace, through start, several turns, a
# strip error and "終了", it creates, writes, renames or deletes no file and
# connects to nothing but its display and the session's buses.
set -eu
. "$(dirname "$0")/lib.sh"

log=$(mktemp)
at_exit 'rm -f "$log"'

# With a screen reader's bus in use, as the error box is read through it.
QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 start_program strace -f -qq -o "$log" -e trace=%file,%network "$1"
wait_for_bus
wait_drawn
# Five clicks, a tenth of a second apart so that none is a double click.
xdotool mousemove --window "$wid" 766 $((180 + menu)) click --repeat 5 --delay 100 1
click_at 445 14
answer_error_box
click_at 766 260
expect_exit_zero

# Every call that changed the file system, or that opened a file for writing,
# and succeeded. /dev/null takes what is written to it and keeps nothing.
changed=$(grep -a -E '(open(at|at2)?|creat)\(.*(O_WRONLY|O_RDWR|O_CREAT|O_TRUNC|O_APPEND)' "$log" \
    | grep -a -v '"/dev/null"' | grep -a -v ' = -1 ' || true)
changed="$changed$(grep -a -E '\b(mkdir|mkdirat|rename|renameat2?|unlink|unlinkat|rmdir|link|linkat|symlink|symlinkat|truncate|mknod|mknodat|chmod|fchmodat|chown|fchownat|utimensat)\(' "$log" \
    | grep -a -v ' = -1 ' || true)"
[ -z "$changed" ] || fail "the program changed files:
$changed"

# Connections: the X display, and the session bus with the accessibility bus
# behind it; no network address at all.
connects=$(grep -a -E '\b(connect|sendto|sendmsg|bind)\(' "$log" | grep -a -v ' = -1 ' || true)
network=$(echo "$connects" | grep -a -E 'AF_INET|AF_INET6|AF_PACKET|AF_NETLINK' || true)
[ -z "$network" ] || fail "the program used the network:
$network"
bus=${DBUS_SESSION_BUS_ADDRESS#unix:path=}
bus=${bus%%,*}
others=$(echo "$connects" | grep -a 'sun_path' \
    | grep -a -v -E "sun_path=@?\"/tmp/\.X11-unix/X[0-9]+\"" \
    | grep -a -v -F "\"$bus\"" \
    | grep -a -v -E "sun_path=@?\"($XDG_RUNTIME_DIR/at-spi/bus[^\"]*|/tmp/dbus-[^\"]*)\"" || true)
[ -z "$others" ] || fail "the program connected elsewhere:
$others"

echo "PASS: no file written, created, renamed or deleted; connections:"
echo "$connects" | grep -a -o 'sun_path=[^}]*' | sort -u
