#!/bin/sh
# What a Windows screen reader is handed, as far as Wine shows it: the
# program from the zip in a new Wine prefix, and a UI Automation client of
# the test's own (uia_listen.exe), which asks for the window and registers
# for its notification events as NVDA and Narrator do. Each turn is to be
# handed on once, as a notification of the question and the eight answers,
# a line each: the first once the window has the focus and the client has
# asked (not before), each later one on "次の歌" (Space, with the focus on
# it). Where Wine delivers notifications to the client, the client's are
# checked; where it does not (Wine 10 returns E_NOTIMPL from
# AddNotificationEventHandler, and its UiaRaiseNotificationEvent delivers
# nothing), the calls the program made to UiaRaiseNotificationEvent are
# read from Wine's own log of that stub, which shows the first characters
# of each text. Either way, each verse is handed on as it is recited: in
# kana, the question keeping its word 問題.
#     screen-reader.sh BUILD
set -eu
. "$(dirname "$0")/../e2e/lib.sh"
. "$(dirname "$0")/wine.sh"
build=$(realpath "$1")
# Whether standard input, past the word 問題, is verses as they are recited:
# kana, ideographic spaces and line breaks (or the " | " that stands for
# them) alone, where a verse as written has kanji and historical kana.
recited() {
    python3 -c '
import re, sys
text = sys.stdin.read().replace(" | ", "\n")
sys.exit(0 if re.fullmatch("[\u3041-\u3096\u30a1-\u30f6\u3000\n]+", text) else 1)'
}
unzip_program "$build"
new_prefix screen-reader

# The program, with Wine's log of UI Automation on its standard error,
# until its window is up. (The root this runs in has no ImageMagick to see
# the question drawn, and Wine with no window manager tells X no focus.)
launch env WINEDEBUG=-all,fixme+uiautomation wine "$program"
wait_seconds=30 wait_for "no window titled Form1 appeared within 30 s" window_shown
raised() { grep -c 'UiaRaiseNotificationEvent' "$program_errors" || true; }
# Nothing is handed on while no client has asked: not on showing, nor in
# the two seconds after, watched by the clock (a check that nothing
# happens needs a time; it starts once the window is up).
began=$(date +%s%N)
while [ $(($(date +%s%N) - began)) -lt 2000000000 ]; do
    [ "$(raised)" -eq 0 ] || fail "a turn was handed on before any screen reader asked"
    sleep 0.1
done

listened="$wine_work/listened.txt"
wine "$build/tests/uia_listen.exe" 12 >"$listened" 2>/dev/null &
client=$!
at_exit "kill $client 2>/dev/null || true"
wait_for "the client did not register for notifications" grep -q '^AddNotificationEventHandler' "$listened"
handed() { [ "$(raised)" -eq "$1" ] || [ "$(grep -c '^notification' "$listened")" -eq "$1" ]; }
wait_for "the first turn was not handed on once the client asked" handed 1
for turn in 2 3; do
    xdotool key --window "$wid" space
    wait_for "次の歌 handed on no turn $turn" handed "$turn"
done
# Whatever the client heard, and whatever more the program handed on, in
# the whole time the client listened.
wait_seconds=30 wait_for "the client did not end" gone "$client"

registered=$(sed -n 's/^AddNotificationEventHandler: //p' "$listened" | tr -d '\r')
if [ "$registered" = 0x00000000 ]; then
    # Delivered: three notifications, each a question and eight answers.
    tr -d '\r' <"$listened" | grep '^notification' >"$wine_work/told"
    [ "$(wc -l <"$wine_work/told")" -eq 3 ] || fail "the client heard $(cat "$wine_work/told")"
    while IFS= read -r line; do
        text=${line#*: }
        case "$text" in 問題　　　*) ;; *) fail "a notification did not begin with the question: $text" ;; esac
        [ "$(printf '%s\n' "$text" | awk -F ' [|] ' '{ print NF }')" -eq 9 ] \
            || fail "a notification was not the question and eight answers: $text"
        printf '%s\n' "${text#問題　　　}" | recited \
            || fail "a notification held a verse as it is written, not as it is recited: $text"
    done <"$wine_work/told"
    echo "the client heard three turns: $(head -n 1 "$wine_work/told")"
else
    echo "Wine $(wine --version) gives a UI Automation client no notification" \
        "(AddNotificationEventHandler: $registered); the program's calls, from Wine's log:"
    # Wine logs each text's first characters, with \XXXX for each letter
    # beyond ASCII and \n for each new line.
    grep 'UiaRaiseNotificationEvent' "$program_errors" >"$wine_work/raised"
    [ "$(wc -l <"$wine_work/raised")" -eq 3 ] || fail "three turns made these calls: $(cat "$wine_work/raised")"
    while IFS= read -r line; do
        printf '%s\n' "$line" | python3 -c '
import re, sys
line = sys.stdin.read()
kind, processing, text = re.search(r"\(\w+, (\d+), (\d+), L\"(.*?)\"(\.\.\.)?, ", line).groups()[:3]
text = re.sub(r"\\([0-9a-f]{4})", lambda m: chr(int(m.group(1), 16)), text).replace("\\n", "\n")
print(f"    kind {kind}, processing {processing}: " + text.replace("\n", " | ") + " …")
# NotificationKind_Other, NotificationProcessing_All: told as it comes,
# after what the reader is saying.
sys.exit(0 if (kind, processing) == ("4", "2") and text.startswith("問題\u3000\u3000\u3000")
         and "\n" in text else 1)' || fail "a call was not a polite notification of a turn: $line"
        printf '%s\n' "$line" | python3 -c '
import re, sys
text = re.search(r"L\"(.*?)\"(\.\.\.)?, ", sys.stdin.read()).group(1)
print(re.sub(r"\\([0-9a-f]{4})", lambda m: chr(int(m.group(1), 16)), text)
      .replace("\\n", "\n").removeprefix("問題\u3000\u3000\u3000"))' | recited \
            || fail "a call held a verse as it is written, not as it is recited: $line"
    done <"$wine_work/raised"
fi

# Where each verse is drawn, what a client finds there, as a screen reader
# exploring by touch or with the pointer asks: the verse's own label, named
# with its reading, offering no other text for review.
pointed="$wine_work/pointed.txt"
wine "$build/tests/uia_listen.exe" points 2>/dev/null | tr -d '\r' >"$pointed" || true
verses=0
pointed_note=""
while IFS="$(printf '\t')" read -r name kind found text; do
    # A verse: in kana, each phrase ending in an ideographic space.
    case "$name" in *　) ;; *) continue ;; esac
    printf '%s\n' "${name#問題　　　}" | recited || continue
    verses=$((verses + 1))
    case "$kind" in
    ElementFromPoint:*) continue ;;
    esac
    [ "$found" = "$name" ] || fail "at the verse $name a client finds $found (control type $kind)"
    [ "$text" = - ] || [ "$text" = "$name" ] \
        || fail "at the verse $name a client is offered $text for review"
done <"$pointed"
if [ "$verses" -eq 0 ] && grep -q -e '^no text elements' -e '^RawViewWalker: none' "$pointed"; then
    echo "Wine $(wine --version) shows a UI Automation client none of the window's texts" \
        "($(head -n 1 "$pointed")): what is found where each verse is drawn is tested on Linux" \
        "(e2e_screen_reader)"
elif [ "$verses" -ne 9 ]; then
    fail "the client found $verses verses among the window's texts: $(tr '\t\n' ' |' <"$pointed")"
elif grep -q 'ElementFromPoint:' "$pointed"; then
    echo "Wine $(wine --version) finds no element at a point for a UI Automation client" \
        "($(grep -o 'ElementFromPoint: 0x[0-9a-f]*' "$pointed" | sort -u | tr '\n' ' '))"
else
    echo "at each verse's centre, a client finds its label, named with its reading"
    pointed_note=" and each verse found where it is drawn,"
fi

# (Wine's log of the program has told what it had to.)
: >"$program_errors"
echo "PASS: each turn handed to UI Automation once, the first once a client asked,$pointed_note" \
    "under Wine $(wine --version)"
