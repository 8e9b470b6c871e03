#!/bin/sh
# Under a dark desktop theme (GTK's Adwaita dark, through Qt's GTK platform
# theme, as on a GNOME desktop): the window follows the theme, and the verses
# still stand dark on their fixed panels, readable at 7:1 or better.
set -eu
. "$(dirname "$0")/lib.sh"

shot=$(mktemp --suffix=.png)
at_exit 'rm -f "$shot"'

QT_QPA_PLATFORMTHEME=gtk3 GTK_THEME=Adwaita:dark start_program "$1"
# The first paint, and a bar that has moved on, so the window is drawn.
sleep 1
import -window "$wid" "$shot"

# Contrast in a client-area rectangle: "BACKGROUND TEXT RATIO".
contrast() { # x y width height
    "$e2e_dir/pixels.py" contrast "$shot" "$1" $(($2 + menu)) "$3" "$4"
}
# Whether RATIO is at least the least allowed.
at_least() { awk -v r="$1" -v least="$2" 'BEGIN { exit !(r >= least) }'; }

# Inside the bevels of the question panel and the answer panel.
for panel in "question 57 91 599 62 #FEF1D3" "answers 94 161 335 447 #BBD2C6"; do
    # shellcheck disable=SC2086
    set -- $panel
    read -r background text ratio <<MEASURED
$(contrast "$2" "$3" "$4" "$5")
MEASURED
    [ "$background" = "$6" ] || fail "the $1 panel is $background, not $6"
    at_least "$ratio" 7 || fail "the $1 panel's text $text stands at $ratio:1 against $background"
    echo "$1 panel: text $text on $background, $ratio:1"
done

# The title stands on the theme's own dark background, in its light text.
read -r background text ratio <<MEASURED
$(contrast 160 32 189 19)
MEASURED
case "$background$text" in
    \#[0-5]?????\#[C-F]?????) ;;
    *) fail "the title is $text on $background, not light on dark" ;;
esac
at_least "$ratio" 7 || fail "the title stands at $ratio:1"
echo "title: $text on $background, $ratio:1"

click_at 766 260
expect_exit_zero
echo "PASS: under Adwaita dark the verses are dark on their panels and the window follows the theme"
