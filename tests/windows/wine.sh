# Helpers for the tests under Wine, sourced after ../e2e/lib.sh: new Wine
# prefixes that go when the test ends, and the real program driven in one.

export WINEARCH=win64 WINEDEBUG=-all
# Wine would give each Start-menu shortcut a menu entry and icons in the
# user's own Linux desktop, outside the prefix.
export WINEDLLOVERRIDES="winemenubuilder.exe=d"
# Wine hands its programs the caller's environment: nothing of this
# session's Qt settings, meant for the Linux program, reaches Windows Qt.
unset QT_QPA_PLATFORM

# (lib.sh's helpers run from ../e2e.)
e2e_dir=$(cd "$(dirname "$0")/../e2e" && pwd)

wine_work=$(mktemp -d)
at_exit 'rm -rf "$wine_work"'

# The real program from BUILD's zip, unzipped as a user unzips it; it writes
# nothing there, so every prefix can run the same copy. Sets zip and program.
unzip_program() { # build
    zip=$(ls "$1"/kotonami-*-win64.zip)
    mkdir "$wine_work/user"
    (cd "$wine_work/user" && cmake -E tar xf "$zip")
    program=$(ls "$wine_work"/user/*/kotonami.exe)
}

# Makes a new prefix in $wine_work, named NAME, and makes it this shell's;
# wineserver, which outlives the programs it serves, is ended and waited
# for before the prefix goes.
new_prefix() { # name
    export WINEPREFIX="$wine_work/$1"
    at_exit "WINEPREFIX='$WINEPREFIX' wineserver -k 2>/dev/null || true; WINEPREFIX='$WINEPREFIX' wineserver -w 2>/dev/null || true"
    began=$(date +%s)
    wineboot --init >"$wine_work/wineboot.log" 2>&1 || { cat "$wine_work/wineboot.log" >&2; fail "wineboot"; }
    wineserver -w
    echo "$1: a new Wine prefix in $(($(date +%s) - began)) s"
}

# Ends what runs in the prefix and waits until wineserver has written the
# registry out.
settle() {
    wineserver -k 2>/dev/null || true
    wineserver -w 2>/dev/null || true
}

# Starts the real program, with a command that runs it under Wine, and
# waits until its question panel is drawn; sets pid, wid, shot (the
# screenshot it was seen in, BUILD/wine-screenshot-SUFFIX.png or else a
# scratch file) and left and top, the screen position of its client area.
start_under_wine() { # command [arg...]
    shot=${shot:-$wine_work/screenshot.png}
    launch "$@"
    wait_seconds=30 wait_for "no window titled Form1 appeared within 30 s" window_shown
    # Drawn: the panel's colour is on the screen, with dark text on it.
    panel_shown() {
        import -window root "$shot" 2>/dev/null
        panel_has_text "$shot" '#FEF1D3'
    }
    wait_seconds=30 wait_for "the question panel was not drawn with text on it within 30 s" panel_shown
    measure_panel "$shot" '#FEF1D3'
    # The question panel stands at 56, 90 of the client area, inside a
    # bevel of 1.
    left=$((panel_x - 57)) top=$((panel_y - 91))
}

# A real click at a point of the client area.
click() { xdotool mousemove $((left + $1)) $((top + $2)) click 1; }

# Ends the program with "終了" and checks that it ended with status 0.
quit_under_wine() {
    click 766 260
    wait_seconds=20 expect_exit_zero
}
