# What with-xvfb and with-weston share: a clean environment for the session,
# and running the command in it so that nothing it started outlives it.

# Drops whatever the caller's desktop would hand the program: its display
# servers, Qt's platform, scale, style and theme, GTK's theme, its locale.
clean_session_environment() {
    unset DISPLAY WAYLAND_DISPLAY WAYLAND_SOCKET XAUTHORITY \
        QT_QPA_PLATFORM QT_QPA_PLATFORMTHEME QT_QPA_GENERIC_PLUGINS QT_STYLE_OVERRIDE \
        QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS QT_AUTO_SCREEN_SCALE_FACTOR \
        QT_ENABLE_HIGHDPI_SCALING QT_SCALE_FACTOR_ROUNDING_POLICY QT_FONT_DPI \
        QT_WAYLAND_DECORATION QT_WAYLAND_DISABLE_WINDOWDECORATION QT_WAYLAND_SHELL_INTEGRATION \
        QT_ACCESSIBILITY QT_LINUX_ACCESSIBILITY_ALWAYS_ON GTK_THEME GDK_BACKEND GDK_SCALE \
        GDK_DPI_SCALE \
        DBUS_SESSION_BUS_ADDRESS XDG_SESSION_TYPE XDG_CURRENT_DESKTOP 2>/dev/null || true
    # A UTF-8 locale, the same whatever the caller has or lacks: with none,
    # Qt 6.8 tells on standard error that it switched to C.UTF-8 itself.
    for variable in $(env | sed -n 's/^\(LC_[A-Z_]*\)=.*/\1/p'); do
        unset "$variable"
    done
    unset LANGUAGE
    LANG=C.UTF-8
    export LANG
}

# Waits up to ten seconds for a display server to be ready, or says why not
# and exits.
wait_for_server() { # name pid log test-arg...
    name=$1 server=$2 log=$3
    shift 3
    tries=0
    until test "$@"; do
        tries=$((tries + 1))
        if [ $tries -gt 100 ] || ! kill -0 "$server" 2>/dev/null; then
            echo "the $name did not start" >&2
            cat "$log" >&2
            exit 1
        fi
        sleep 0.1
    done
}

# Runs the command on a session bus of its own, in a process group of its
# own; whatever of the group is left when it ends, or when we are stopped,
# is killed. The command's status is ours.
run_session() {
    set +e
    setsid dbus-run-session -- "$@" &
    session=$!
    trap 'kill -TERM -- -$session 2>/dev/null; exit 143' INT TERM HUP
    wait $session
    status=$?
    kill -KILL -- -$session 2>/dev/null
    trap - INT TERM HUP
    set -e
    return $status
}
