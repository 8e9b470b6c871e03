#!/usr/bin/python3
"""Reads colours off a screenshot (any image ImageMagick's convert reads).

    pixels.py contrast IMAGE X Y W H
        in that rectangle, the commonest colour (the background), the colour
        that stands out most from it, and WCAG's contrast ratio of the two:
        "#RRGGBB #RRGGBB RATIO"
    pixels.py sharpness IMAGE X Y W H
        how sharp the text on a plain background is, for an image drawn at a
        scale of 2: "EDGE BLOCKS". EDGE is the steepest step between two
        neighbouring pixels as a share of the step from background to the
        darkest pixel (a blurred upscale halves it); BLOCKS is the share of
        the aligned 2 x 2 blocks touching the text whose pixels are not all
        alike (a blocky upscale has none)
    pixels.py box IMAGE #RRGGBB
        the bounding box of the pixels of exactly that colour, and how many
        there are: "X Y W H COUNT" (nothing when there are none)
"""
import collections
import subprocess
import sys


def read(image, crop=None):
    """The pixels as (width, height, bytes), three bytes a pixel."""
    command = ["convert", image]
    if crop:
        command += ["-crop", crop, "+repage"]
    command += ["-depth", "8", "ppm:-"]
    data = subprocess.run(command, check=True, capture_output=True).stdout
    fields = []
    at = 0
    while len(fields) < 4:  # P6, width, height, maximum, each after white space
        while data[at : at + 1].isspace():
            at += 1
        start = at
        while not data[at : at + 1].isspace():
            at += 1
        fields.append(data[start:at])
    width, height = int(fields[1]), int(fields[2])
    return width, height, data[at + 1 :]


def luminance(rgb):
    def linear(v):
        v /= 255
        return v / 12.92 if v <= 0.03928 else ((v + 0.055) / 1.055) ** 2.4

    r, g, b = rgb
    return 0.2126 * linear(r) + 0.7152 * linear(g) + 0.0722 * linear(b)


def ratio(a, b):
    la, lb = luminance(a), luminance(b)
    return (max(la, lb) + 0.05) / (min(la, lb) + 0.05)


def name(rgb):
    return "#%02X%02X%02X" % tuple(rgb)


def contrast(image, x, y, w, h):
    _, _, data = read(image, f"{w}x{h}+{x}+{y}")
    colours = collections.Counter(data[i : i + 3] for i in range(0, len(data), 3))
    background = tuple(colours.most_common(1)[0][0])
    text = max((tuple(c) for c in colours), key=lambda c: ratio(c, background))
    print(f"{name(background)} {name(text)} {ratio(text, background):.2f}")
    return 0


def sharpness(image, x, y, w, h):
    width, height, data = read(image, f"{w}x{h}+{x}+{y}")
    grey = [luminance(data[i : i + 3]) for i in range(0, len(data), 3)]
    background = collections.Counter(grey).most_common(1)[0][0]
    darkest = min(grey)
    if background - darkest <= 0:
        print("0 0")
        return 0
    steepest = max(
        abs(grey[r * width + c] - grey[r * width + c + 1])
        for r in range(height)
        for c in range(width - 1)
    )
    touching = uneven = 0
    for r in range(y % 2, height - 1, 2):
        for c in range(x % 2, width - 1, 2):
            block = (grey[r * width + c], grey[r * width + c + 1],
                     grey[(r + 1) * width + c], grey[(r + 1) * width + c + 1])
            if any(v != background for v in block):
                touching += 1
                uneven += max(block) != min(block)
    share = uneven / touching if touching else 0
    print(f"{steepest / (background - darkest):.2f} {share:.2f}")
    return 0


def box(image, colour):
    wanted = bytes.fromhex(colour.lstrip("#"))
    width, _, data = read(image)
    xs, ys, count = [], [], 0
    for i in range(0, len(data), 3):
        if data[i : i + 3] == wanted:
            pixel = i // 3
            xs.append(pixel % width)
            ys.append(pixel // width)
            count += 1
    if count:
        print(f"{min(xs)} {min(ys)} {max(xs) - min(xs) + 1} {max(ys) - min(ys) + 1} {count}")
    return 0


if __name__ == "__main__":
    if len(sys.argv) == 7 and sys.argv[1] in ("contrast", "sharpness"):
        command = contrast if sys.argv[1] == "contrast" else sharpness
        sys.exit(command(sys.argv[2], *map(int, sys.argv[3:])))
    if len(sys.argv) == 4 and sys.argv[1] == "box":
        sys.exit(box(sys.argv[2], sys.argv[3]))
    print(__doc__, file=sys.stderr)
    sys.exit(2)
