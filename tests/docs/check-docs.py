#!/usr/bin/python3
"""Keeps the READMEs and the guides true to the tree: every target the
Makefile defines appears in the building guide as `make TARGET`, every
relative link in README.md, README.ja.md, docs/*.md and docs/ja/*.md leads
to a file or folder that exists (and, with an #anchor, to a heading
there), and each README links the other.

    check-docs.py SOURCE_DIR
"""
import glob
import os
import re
import sys

top = sys.argv[1]
problems = []

with open(os.path.join(top, "Makefile"), encoding="utf-8") as f:
    targets = sorted({m.group(1) for m in re.finditer(r"^([a-z][a-z0-9-]*):", f.read(), re.M)})
with open(os.path.join(top, "docs", "building.md"), encoding="utf-8") as f:
    building = f.read()
for target in targets:
    if f"`make {target}" not in building:
        problems.append(f"docs/building.md does not name make {target}")


def anchors(path):
    """GitHub's anchors for a Markdown file's headings."""
    with open(path, encoding="utf-8") as f:
        headings = re.findall(r"^#+\s+(.*)$", f.read(), re.M)
    return {re.sub(r"[^\w\- ]", "", h.strip().lower()).replace(" ", "-") for h in headings}


pages = ([os.path.join(top, "README.md"), os.path.join(top, "README.ja.md")]
         + sorted(glob.glob(os.path.join(top, "docs", "*.md")))
         + sorted(glob.glob(os.path.join(top, "docs", "ja", "*.md"))))
links = 0
for page in pages:
    with open(page, encoding="utf-8") as f:
        text = re.sub(r"```.*?```", "", f.read(), flags=re.S)
    for target in re.findall(r"\]\(([^)\s]+)\)", text):
        if re.match(r"[a-z]+:", target):
            continue  # an address elsewhere, not the tree's
        links += 1
        path, _, anchor = target.partition("#")
        resolved = os.path.normpath(os.path.join(os.path.dirname(page), path)) if path else page
        where = os.path.relpath(page, top)
        if not os.path.exists(resolved):
            problems.append(f"{where} links to {target}, which does not exist")
        elif anchor and resolved.endswith(".md") and anchor not in anchors(resolved):
            problems.append(f"{where} links to {target}, a heading that does not exist")

for page, other in (("README.md", "README.ja.md"), ("README.ja.md", "README.md")):
    with open(os.path.join(top, page), encoding="utf-8") as f:
        opening = "".join(f.readlines()[:5])
    if f"]({other})" not in opening:
        problems.append(f"{page} does not link {other} in its first lines")

for problem in problems:
    print(f"FAIL: {problem}")
print(f"docs: {len(targets)} make targets named, {links} links followed; "
      f"{len(problems)} problems")
sys.exit(1 if problems else 0)
