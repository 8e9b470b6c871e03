#!/bin/sh
# The Windows build under Wine, in the X server that with-xvfb starts, twice:
# in a Wine prefix that sees this machine's faces, and in one that sees none
# of them (fontconfig given no folder), as a Windows without Japanese faces,
# where only Wine's own faces and those the program brings can draw, and
# in Windows 11's style. Each prefix is new, and removed afterwards. First,
# the zip is to carry Qt 6.8 or later and the Windows 11 style. In each:
#   - the quiz's unit tests and the window tests, built as .exe, pass on
#     Windows' platform plugin, in the style of the prefix, which they say
#     (the window tests load the faces the program brings, as it does, check
#     that every text is drawn, in faces the program names, and that each
#     turn is one announcement to UI Automation);
#   - the real program from the zip: its window at the layout's client size,
#     both panels at the layout's sizes and places, in their colours, with
#     dark verses on them (from a screenshot, kept as
#     BUILD/wine-screenshot.png and BUILD/wine-screenshot-no-faces.png); a
#     click on "次の歌" draws a new question; a click on the media strip's
#     first button shows the error box, which OK closes; "終了" ends it
#     with status 0.
#     under-wine.sh BUILD
set -eu
. "$(dirname "$0")/../e2e/lib.sh"
. "$(dirname "$0")/wine.sh"
build=$(realpath "$1")
work=$wine_work

# The tests, built as .exe, run by CTest through Wine (the toolchain file's
# emulator), find the Qt and runtime DLLs on this Wine PATH.
qt=$(sed -n 's/^Qt6_DIR:PATH=//p' "$build/CMakeCache.txt")
qt_bin=$(realpath "$qt/../../../bin")
runtime=$(sed -n 's/^KOTONAMI_WINDOWS_RUNTIME:INTERNAL=//p' "$build/CMakeCache.txt" \
    | tr ';' '\n' | xargs -n 1 dirname | sort -u | sed 's/^/Z:/' | tr '\n' ';')
tests_path="Z:$qt_bin;$runtime"

# The real program, from the zip; both prefixes run the same copy.
unzip_program "$build"

# The zip carries Qt 6.8 or later, whose UI Automation bridge tells screen
# readers an announcement, and its styles, the Windows 11 style among them.
qt_version=$(strings -el "$(dirname "$program")/Qt6Core.dll" | sed -n '/^ProductVersion$/{n;p;q}')
case "$qt_version" in
    6.[89].* | 6.[1-9][0-9].* | [7-9].*) ;;
    *) fail "the zip carries Qt ${qt_version:-of no version}, not 6.8 or later" ;;
esac
[ -f "$(dirname "$program")/styles/qmodernwindowsstyle.dll" ] \
    || fail "the zip has no Windows 11 style: $(ls "$(dirname "$program")/styles")"
echo "the zip carries Qt $qt_version, and the style plugins $(ls "$(dirname "$program")/styles" | tr '\n' ' ')"

# Every part's licence travels with it: the program's, Qt's with the LGPL
# and the GPL in full, the runtime DLLs' packages' and the faces'; and a
# readme, Japanese first, that Notepad reads (a byte-order mark, CR LF).
app=$(dirname "$program")
for file in LICENSE.txt README.txt licenses/qt6-base-copyright.txt licenses/LGPL-3.0.txt \
        licenses/GPL-3.0.txt; do
    [ -s "$app/$file" ] || fail "the zip has no $file"
done
grep -q "MIT License" "$app/LICENSE.txt" || fail "LICENSE.txt is not the MIT licence"
grep -q "GNU LESSER GENERAL PUBLIC LICENSE" "$app/licenses/LGPL-3.0.txt" || fail "no LGPL in LGPL-3.0.txt"
grep -q "LGPL-3" "$app/licenses/qt6-base-copyright.txt" || fail "Qt's copyright file names no LGPL-3"
runtime_licences=$(ls "$app/licenses" | grep -v -e '^qt6-base-' -e 'GPL-3.0.txt$' | wc -l)
[ "$runtime_licences" -gt 0 ] || fail "no licence of the runtime DLLs: $(ls "$app/licenses")"
grep -l -q "GCC Runtime Library Exception" "$app"/licenses/*-copyright.txt \
    || fail "no runtime DLL's licence has the GCC Runtime Library Exception"
[ "$(ls "$app"/fonts/*-copyright.txt | wc -l)" -eq 3 ] || fail "the faces' licences: $(ls "$app/fonts")"
[ "$(head -c 3 "$app/README.txt" | od -An -tx1 | tr -d ' ')" = efbbbf ] \
    || fail "README.txt has no byte-order mark"
[ "$(tr -d '\r' <"$app/README.txt" | wc -l)" -eq "$(grep -c "$(printf '\r')\$" "$app/README.txt")" ] \
    || fail "README.txt has lines not ended CR LF"
japanese=$(grep -n "Windows の警告について" "$app/README.txt" | cut -d: -f1)
english=$(grep -n "kotonami for Windows" "$app/README.txt" | cut -d: -f1)
[ -n "$japanese" ] && [ -n "$english" ] && [ "$japanese" -lt "$english" ] \
    || fail "README.txt does not say what SmartScreen's warning means in Japanese, then English"
echo "the zip carries the licences of the program, Qt, $runtime_licences runtime packages and" \
    "the three faces, and README.txt in Japanese and English"

# The faces that Wine takes from this machine, by their names in its list
# of external faces.
external_faces() {
    wine reg query 'HKCU\Software\Wine\Fonts\External Fonts' 2>/dev/null | tr -d '\r'
}

# The checks, in a new prefix of the name given: linux-faces, which sees
# this machine's faces, or no-faces, which must see none.
check_in_prefix() { # linux-faces|no-faces [ctest option...]
    name=$1
    shift
    new_prefix "$name"
    case "$name" in
        linux-faces)
            shot="$build/wine-screenshot.png"
            external_faces | grep -q IPAMincho || fail "$name: the prefix saw no Linux face: $(external_faces)"
            ;;
        *)
            shot="$build/wine-screenshot-$name.png"
            [ -z "$(external_faces | grep -v -e '^HKEY' -e '^$')" ] \
                || fail "$name: the prefix saw these Linux faces: $(external_faces)"
            ;;
    esac

    (cd "$build" && WINEPATH=$tests_path ctest --output-on-failure -j 1 "$@") \
        || fail "$name: the tests under Wine"
    # (Its report goes to a file: a test's standard output does not come
    # through Wine here.)
    WINEPATH=$tests_path wine "$build/tests/widget_layout.exe" clientArea -o "$work/ran.txt,txt" \
        >/dev/null 2>&1 || fail "$name: the window test that says what it ran with"
    ran=$(tr -d '\r' <"$work/ran.txt" | sed -n 's/^QINFO.*initTestCase() //p')
    echo "$name: the window tests ran with $ran"
    case "$ran" in
        *"in the ${WINEQT_STYLE_OVERRIDE:-windowsvista} style") ;;
        *) fail "$name: the window tests did not run in the ${WINEQT_STYLE_OVERRIDE:-windowsvista} style" ;;
    esac

    start_under_wine wine "$program"
    eval "$(xdotool getwindowgeometry --shell "$wid")"
    [ "$WIDTH" -eq 834 ] && [ "$HEIGHT" -gt 692 ] \
        || fail "the window is ${WIDTH}x$HEIGHT, not 834 wide over a client area 692 high and its menu bar"
    echo "window ${WIDTH}x$HEIGHT: the client area 834x692 and a menu bar $((HEIGHT - 692)) high"

    # (start_under_wine measured the question panel.)
    [ "${panel_w}x${panel_h}" = 599x62 ] || fail "the question panel is ${panel_w}x${panel_h}, not 599x62"
    at_least "$ratio" 7 || fail "question text $text on the panel at only $ratio:1"
    echo "question panel ${panel_w}x${panel_h} of #FEF1D3; text $text at $ratio:1"
    measure_panel "$shot" '#BBD2C6'
    [ "${panel_w}x${panel_h}" = 335x447 ] || fail "the answer panel is ${panel_w}x${panel_h}, not 335x447"
    [ "$panel_x" -eq $((left + 94)) ] && [ "$panel_y" -eq $((top + 161)) ] \
        || fail "the answer panel is at $panel_x,$panel_y, not where the layout puts it"
    at_least "$ratio" 7 || fail "answer text $text on the panel at only $ratio:1"
    echo "answer panel ${panel_w}x${panel_h} of #BBD2C6; text $text at $ratio:1"

    question() { import -window root -crop "599x62+$((left + 57))+$((top + 91))" +repage rgb:- | md5sum; }
    expect_new_question "次の歌 drew no new question under Wine" click 766 180
    echo "次の歌 drew a new question"

    box_open() { xdotool search --onlyvisible --name '^kotonami$' >/dev/null 2>&1; }
    box_closed() { ! box_open; }
    click 445 14
    wait_for "the media strip's button showed no error box" box_open
    xdotool key --window "$(xdotool search --onlyvisible --name '^kotonami$' | head -n 1)" Return
    wait_for "OK did not close the error box" box_closed
    kill -0 "$pid" || fail "the program ended after the error box"
    echo "the error box showed and OK closed it"

    quit_under_wine
    echo "$name: the tests and the program from $(basename "$zip") passed"
    settle
}

# With this machine's faces, which Wine takes through fontconfig.
check_in_prefix linux-faces

# As a Windows without Japanese faces: fontconfig that knows no folder, and
# keeps its cache to itself, from the prefix's making on.
cat >"$work/no-faces.conf" <<CONF
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig><cachedir>$work/fontconfig-cache</cachedir></fontconfig>
CONF
export FONTCONFIG_FILE="$work/no-faces.conf"
# And in Windows 11's own style, which Qt picks there (Wine 8 cannot pass
# for Windows 11, so it is asked for by name).
export WINEQT_STYLE_OVERRIDE=windows11
# (The window tests at the other scales draw in the same faces.)
check_in_prefix no-faces -E _scale_
echo "PASS: the tests and the program from $(basename "$zip") under Wine $(wine --version)," \
    "with this machine's faces and with none"
