#!/usr/bin/python3
"""Packs PNG images into one Windows icon file, each image as it is (PNG
inside an icon is what Windows has read since Vista).

    pack-ico.py OUT.ico IMAGE.png...
"""
import struct
import sys


def size(png):
    # The IHDR chunk, first in every PNG, holds width and height.
    return struct.unpack(">II", png[16:24])


def main(out, images):
    pngs = [open(path, "rb").read() for path in images]
    offset = 6 + 16 * len(pngs)
    header = struct.pack("<HHH", 0, 1, len(pngs))
    entries = b""
    for png in pngs:
        width, height = size(png)
        entries += struct.pack("<BBBBHHII", width % 256, height % 256, 0, 0, 1, 32, len(png),
                               offset)
        offset += len(png)
    with open(out, "wb") as f:
        f.write(header + entries + b"".join(pngs))


if __name__ == "__main__":
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    main(sys.argv[1], sys.argv[2:])
