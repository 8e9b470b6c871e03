#!/bin/sh
# Under a dark desktop theme (GTK's Adwaita dark, through Qt's GTK platform
# theme, as on a GNOME desktop): the window follows the theme, and the verses
# still stand dark on their fixed panels, readable at 7:1 or better.
set -eu
. "$(dirname "$0")/lib.sh"

shot=$(mktemp --suffix=.png)
at_exit 'rm -f "$shot"'

QT_QPA_PLATFORMTHEME=gtk3 GTK_THEME=Adwaita:dark start_program "$1"
# The picture is taken once the first frame is done: a window's frame is
# drawn whole, so with the question on its panel the theme's colours are
# there too.
wait_drawn
import -window "$wid" "$shot"

# Each panel keeps its colour, and its verses read at 7:1 or better.
for panel in "question #FEF1D3" "answers #BBD2C6"; do
    # shellcheck disable=SC2086
    set -- $panel
    measure_panel "$shot" "$2"
    at_least "$ratio" 7 || fail "the $1 panel's text $text stands at $ratio:1 against $2"
    echo "$1 panel: text $text on $2, $ratio:1"
done

# The title stands on the theme's own dark background, in its light text.
read -r background text ratio <<MEASURED
$("$e2e_dir/pixels.py" contrast "$shot" 160 $((32 + menu)) 189 19)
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
