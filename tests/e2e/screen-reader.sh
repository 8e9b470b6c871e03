#!/bin/sh
# With Debian's screen reader, Orca, listening on the session's accessibility
# bus: once the window has the focus, Orca speaks the first question and its
# eight answers; Space on "次の歌" draws a new turn, and Orca speaks that
# question and its eight answers, in slot order, each verse as it is
# recited: the reading that the turn's checker ($2) finds to be that turn's
# own, not the written text the labels show; then, while the bar fills to
# 100, Orca says nothing more, so the bar never cuts into the reading. What
# Orca speaks is read from its debug log.
set -eu
. "$(dirname "$0")/lib.sh"
turncheck=$2

home=$(mktemp -d)
at_exit 'rm -rf "$home"'
# Orca's settings of its own, as on a first start.
export HOME="$home" XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" \
    XDG_CACHE_HOME="$home/cache"
log="$home/orca.log"
"$(dirname "$0")/null-voice" "$HOME" "$XDG_CONFIG_HOME"
# The speech server Orca speaks through, as a helper of the test's own: one
# that Orca started would put itself in the background, out of the test's
# reach, and stay on after it.
start_helper --errors "$home/speech.err" "speech server (speech-dispatcher)" \
    speech-dispatcher --run-single --timeout 0
speech_socket="$XDG_RUNTIME_DIR/speech-dispatcher/speechd.sock"
wait_for "the speech server did not start within 10 s" test -S "$speech_socket"

# Orca before 51 holds back what it writes to a debug file, but writes a
# terminal's line by line; so its debug file is the terminal that script(1)
# gives it, and script writes each line on to the log at once. Orca's own
# standard error goes where script's does; script ends as Orca does (-e).
errors="$home/orca.err"
# What ends an Orca that nothing here told to end: another Orca started with
# --replace, which ends every Orca it can see. A test run in a process
# namespace of its own (make test-release) cannot see the host's Orca, but
# the host's sees it.
orca_killed() {
    others=$(pgrep -a -x orca 2>/dev/null | grep -v -e "--debug-file=/dev/tty" || true)
    printf '%s' "most likely another Orca was started with --replace on this machine, which ends every Orca it can see (one in a process namespace of its own too, as make test-release runs it)"
    [ -z "$others" ] || printf '; Orca running now: %s' "$(echo "$others" | tr '\n' ';')"
}
start_helper --errors "$errors" --if-killed orca_killed "screen reader (orca, in script)" \
    script -q -f -e -c "exec orca --replace --debug-file=/dev/tty 2>>'$errors'" "$log"
at_exit "pkill -KILL -P $started 2>/dev/null || true"
# The last lines of what Orca spoke, when something failed; or, where it
# spoke nothing, the last lines it logged.
orca_last() {
    if [ "$("$e2e_dir/speech.py" count "$log" 0)" -gt 0 ]; then
        echo "Orca spoke last:"
        "$e2e_dir/speech.py" said "$log" 0 | tail -n 12
    else
        echo "Orca spoke nothing; the last lines of its log ($(wc -l <"$log") lines):"
        tr -d '\r' <"$log" | tail -n 12 | sed 's/^/  /'
    fi
}
at_exit '[ ! -s "$log" ] || orca_last >&2'

speech() { "$e2e_dir/speech.py" "$@"; }
orca_spoke() { [ "$(speech count "$log" 0)" -gt 0 ]; }
wait_seconds=30 wait_for "Orca did not start speaking within 30 s" orca_spoke

# The turn as a screen reader reads it from the window: the question, then
# the answers in slot order, each verse by its name, which is its reading
# (the last field of each line), once the checker has found the names to
# be the readings of the turn that the labels show.
shown_turn() {
    expect_legal_turn
    atspi turn | awk -F '\t' '{ print $NF }'
}
# What a screen reader finds where each verse is drawn, exploring by touch or
# with the pointer (Orca's mouse review): the verse's own label, named with
# its reading, and offering for review no text but that reading. Where not,
# what it found is in $home/pointed.
verses_found_where_drawn() {
    atspi turn >"$home/turn"
    atspi pointed >"$home/pointed"
    awk -F '\t' 'NR == FNR { name[FNR] = $NF; verses = FNR; next }
        $1 != "label" || $2 != name[FNR] || ($3 != "" && $3 != $2) { wrong = wrong " " FNR }
        END { exit (wrong != "" || FNR != verses) }' "$home/turn" "$home/pointed"
}
pointed_fault() {
    printf 'the object at the centre of a verse is not its label named with its reading: %s' \
        "$(tr '\t\n' ' |' <"$home/pointed")"
}

# Where Orca has not, what it left out of the turn is in $home/unspoken.
spoke_turn() { shown_turn | speech heard "$log" "$1" >"$home/heard" 2>"$home/unspoken"; }

start_program "$1"
wait_for_bus
before_focus=$(wc -c <"$log")
xdotool windowfocus --sync "$wid"
# What is spoken is not what is shown: the verses are recited, not read
# letter by letter (poem 2's てふ, 天の原's 天).
[ "$(atspi turn | awk -F '\t' '{ print $(NF - 1) }')" != "$(shown_turn)" ] \
    || fail "each verse is named as it is written, not as it is recited"
wait_until spoke_turn "$before_focus" ||
    give_up "Orca did not speak the first turn once the window had the focus: it left out $(cat "$home/unspoken")"
echo "first turn, once the window had the focus: $(cat "$home/heard")"
verses_found_where_drawn || fail "$(pointed_fault)"
echo "at each verse's centre, its label named with its reading, with nothing else to review"

first=$(shown_turn)
before_key=$(wc -c <"$log")
xdotool key space
changed() { [ "$(shown_turn)" != "$first" ]; }
wait_for "Space on 次の歌 drew no new turn" changed
wait_until spoke_turn "$before_key" ||
    give_up "Orca did not speak the new turn: it left out $(cat "$home/unspoken")"
echo "after Space: $(cat "$home/heard")"
verses_found_where_drawn || fail "after Space, $(pointed_fault)"

# Everything after the turn's reading, while the bar fills.
after_turn=$(wc -c <"$log")
# The bar fills in 9.9 s from Space, and the turn's speech came first.
full() { [ "$(atspi bar)" -eq "$(atspi full)" ]; }
wait_seconds=30 wait_for "the bar did not fill within 30 s" full
# Orca takes the window's events in the order they come, so once it speaks
# the focus moving on to 終了, it has taken every tick of the bar before:
# all it may have said since the turn is its echo of the key and that.
xdotool key Tab
spoke_focus() { speech said "$log" "$after_turn" | grep -q 終了; }
wait_for "Orca did not speak the focus on 終了 after Tab" spoke_focus
said=$(speech said "$log" "$after_turn" | sed '/終了/q')
[ -z "$(printf '%s\n' "$said" | grep -v -x -e 'tab *' -e '.*終了.*')" ] \
    || fail "Orca spoke while the bar filled: $(printf '%s\n' "$said" | tr '\n' '|')"
echo "while the bar filled to 100: nothing; then Tab: $(printf '%s\n' "$said" | tr '\n' '|')"

click_at 766 260
expect_exit_zero
# Orca asked the window nothing that it wrote a warning of (Qt's bridge to
# AT-SPI answers neither a value's text nor a bus of the program's own,
# which Orca 51 asks for and does without).
! grep -q 'does not implement' "$program_errors" \
    || fail "the program wrote that it does not answer what Orca asked:$(grep 'does not implement' "$program_errors" | sort | uniq -c | head -n 5)"
echo "PASS: Orca spoke the first turn on focus and the next one after Space, each verse as it is recited, found each where it is drawn, and the bar kept quiet"
