#!/usr/bin/python3
"""Writes a UTF-8 text as a text that travels to Windows and Chromebooks
reads: with a byte-order mark, which older Notepad needs to tell UTF-8
from the local code page, and lines ended CR LF.

    windows-text.py IN OUT
"""
import sys

with open(sys.argv[1], encoding="utf-8") as f:
    text = f.read()
with open(sys.argv[2], "w", encoding="utf-8-sig", newline="\r\n") as f:
    f.write(text)
