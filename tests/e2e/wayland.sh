#!/bin/sh
# The real program on a real Wayland compositor (headless weston, at the
# output scale WESTON_SCALE), driven and read through the accessibility bus
# as there is no xdotool on Wayland: a legal turn, "次の歌" draws a new legal
# one, both panels in their colours at their sizes and sharp text, a strip
# button's error box closed by OK, "終了" ends it with status 0, and the
# program ends when the compositor dies under it.
set -eu
. "$(dirname "$0")/lib.sh"
program=$1
turncheck=$2
scale=${WESTON_SCALE:-1}
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1

[ -z "${DISPLAY:-}" ] || fail "an X display is set; the test would not show Wayland alone"

shots=$(mktemp -d)
at_exit 'rm -rf "$shots"'

# A picture of the whole output, through the compositor; sets shot.
screenshot() {
    rm -f "$shots"/*.png
    (cd "$shots" && weston-screenshooter) || fail "weston-screenshooter failed"
    shot=$(ls "$shots"/*.png)
}

question() { atspi turn | sed -n 1p; }

launch "$program"
wait_for_bus
expect_legal_turn
expect_new_question "次の歌 drew no new question" atspi press 次の歌
expect_legal_turn
echo "scale $scale: a legal turn, and 次の歌 drew a new legal one"

# A picture of the output once both panels stand in their colours with
# dark text on them: the new question's frame is drawn.
panels_drawn() {
    screenshot
    panel_has_text "$shot" '#FEF1D3' && panel_has_text "$shot" '#BBD2C6'
}
wait_for "scale $scale: the panels were not drawn with text on them" panels_drawn

# Each panel's own colour fills it inside its bevel, at the panel's size
# times the scale: drawn at the output's scale, not scaled up by the
# compositor, which would blur the bevel into the panel's colour.
for panel in "question #FEF1D3 601 64" "answer #BBD2C6 337 449"; do
    # shellcheck disable=SC2086
    set -- $panel
    measure_panel "$shot" "$2"
    want_w=$((($3 - 2) * scale))
    want_h=$((($4 - 2) * scale))
    [ "$panel_w" -eq "$want_w" ] && [ "$panel_h" -eq "$want_h" ] \
        || fail "scale $scale: the $1 panel's colour fills ${panel_w}x$panel_h, not ${want_w}x$want_h"
    # The verses on it: dark, and sharp enough to reach full contrast.
    [ "$text" = "#000000" ] && at_least "$ratio" 7 \
        || fail "scale $scale: the $1 panel's darkest text is $text, at $ratio:1"
    echo "scale $scale: $1 panel ${panel_w}x$panel_h of $2 at $panel_x,$panel_y; text $text at $ratio:1"
    if [ "$scale" -eq 2 ]; then
        # Drawn at twice the detail, not scaled up from once: hard edges, and
        # detail finer than 2 × 2 pixels.
        read -r edge blocks <<MEASURED
$("$e2e_dir/pixels.py" sharpness "$shot" "$panel_x" "$panel_y" "$panel_w" "$panel_h")
MEASURED
        awk -v e="$edge" -v b="$blocks" 'BEGIN { exit !(e >= 0.8 && b >= 0.5) }' \
            || fail "scale 2: the $1 panel's text is not sharp (edges $edge, fine blocks $blocks)"
        echo "scale 2: $1 panel text sharp (edges $edge, fine blocks $blocks)"
    fi
done

# A strip button pressed through its accessible action: the error box, which
# its own OK button closes.
atspi press 再生
answer_error_box atspi press OK
kill -0 "$pid" || fail "the program ended after the error box"

atspi press 終了
expect_exit_zero
echo "scale $scale: the error box closed on OK; 終了 ended the program with status 0"

# The compositor dies under the running program: it ends, and soon.
launch "$program"
wait_for_bus
expect_end_when_server_dies compositor "$WESTON_PID"
echo "scale $scale: the compositor died; the program ended $took ms later, status $status"
echo "PASS: Wayland at scale $scale"
