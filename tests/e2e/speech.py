#!/usr/bin/python3
"""Reads what Orca spoke from its debug log (orca --debug-file=LOG, or a
terminal's record of it), where each utterance is a "SPEECH OUTPUT: '...'"
record, its further lines indented.

    speech.py said LOG FROM     the utterances logged after byte FROM, one
                                a line, line breaks inside them shown as " / "
    speech.py count LOG FROM    how many utterances were logged after FROM
    speech.py heard LOG FROM    whether one utterance after FROM holds the
                                lines of standard input, in their order, each
                                whole; prints that utterance, or else, on
                                standard error, the lines that the utterance
                                holding the most of them leaves out
"""
import re
import sys

RECORD = re.compile(r"SPEECH OUTPUT: '(.*?)'[ \t]*(?:\{|$)", re.DOTALL | re.MULTILINE)


def utterances(log, start):
    with open(log, "rb") as f:
        f.seek(start)
        text = f.read().decode("utf-8", errors="replace").replace("\r\n", "\n")
    # A record's further lines are indented with ASCII spaces; the verses'
    # own ideographic spaces stay.
    return [re.sub(r"\n +", "\n", m.group(1)) for m in RECORD.finditer(text)]


def holds_in_order(utterance, lines):
    at = 0
    for line in lines:
        found = utterance.find(line, at)
        if found < 0:
            return False
        at = found + len(line)
    return True


def unspoken(said, lines):
    """The lines of a text that went unspoken: those that the utterance
    holding the most of them leaves out."""
    best = max(said, key=lambda u: sum(line in u for line in lines), default="")
    return [line for line in lines if line not in best]


def main(argv):
    if len(argv) != 4 or argv[1] not in ("said", "count", "heard"):
        print(__doc__, file=sys.stderr)
        return 2
    said = utterances(argv[2], int(argv[3]))
    if argv[1] == "said":
        for utterance in said:
            print(utterance.replace("\n", " / "))
        return 0
    if argv[1] == "count":
        print(len(said))
        return 0
    lines = [line for line in sys.stdin.read().split("\n") if line]
    for utterance in said:
        if holds_in_order(utterance, lines):
            print(utterance.replace("\n", " / "))
            return 0
    print(" / ".join(unspoken(said, lines)), file=sys.stderr)
    return 1


if __name__ == "__main__":
    sys.exit(main(sys.argv))
