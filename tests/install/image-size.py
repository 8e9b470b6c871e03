#!/usr/bin/python3
"""Prints "FORMAT WIDTH HEIGHT" of a PNG or JPEG XL image, read from its
header, or fails saying what the file is not.

    image-size.py FILE

AppStream's composer caches icons as PNG, and from 1.2 on as JPEG XL; no
decoder of either is needed to tell an image's size.
"""
import struct
import sys

PNG = b"\x89PNG\r\n\x1a\n"
JXL_CODESTREAM = b"\xff\x0a"
JXL_CONTAINER = b"\x00\x00\x00\x0cJXL \r\n\x87\n"


def png_size(data):
    # The first chunk is IHDR: width and height, big-endian.
    if data[12:16] != b"IHDR":
        raise ValueError("a PNG without IHDR first")
    return struct.unpack(">II", data[16:24])


def jxl_codestream(data):
    """The start of the codestream inside a JPEG XL container's boxes."""
    at = len(JXL_CONTAINER)
    while at + 8 <= len(data):
        size, kind = struct.unpack(">I4s", data[at:at + 8])
        header = 8
        if size == 1:
            size = struct.unpack(">Q", data[at + 8:at + 16])[0]
            header = 16
        if kind == b"jxlc":
            return data[at + header:]
        if kind == b"jxlp":
            # A partial codestream: a four-byte index, then its part.
            return data[at + header + 4:]
        if size == 0:
            break
        at += size
    raise ValueError("a JPEG XL container without a codestream")


class Bits:
    """Reads a JPEG XL codestream's bits, least significant first."""

    def __init__(self, data):
        self.data = data
        self.at = 0

    def u(self, count):
        value = 0
        for i in range(count):
            byte = self.data[(self.at + i) // 8]
            value |= ((byte >> ((self.at + i) % 8)) & 1) << i
        self.at += count
        return value

    def u32(self, *distributions):
        # A two-bit selector picks one of four (offset, bits) distributions.
        offset, bits = distributions[self.u(2)]
        return offset + self.u(bits)


def jxl_dimension(bits, small):
    if small:
        return (bits.u(5) + 1) * 8
    return bits.u32((1, 9), (1, 13), (1, 18), (1, 30))


# Width as a fraction of height, by the SizeHeader's ratio field.
RATIOS = {1: (1, 1), 2: (12, 10), 3: (4, 3), 4: (3, 2), 5: (16, 9), 6: (5, 4), 7: (2, 1)}


def jxl_size(codestream):
    if codestream[:2] != JXL_CODESTREAM:
        raise ValueError("not a JPEG XL codestream")
    bits = Bits(codestream[2:])
    small = bits.u(1)
    height = jxl_dimension(bits, small)
    ratio = bits.u(3)
    if ratio:
        numerator, denominator = RATIOS[ratio]
        width = height * numerator // denominator
    else:
        width = jxl_dimension(bits, small)
    return width, height


def size(data):
    if data.startswith(PNG):
        return ("png",) + png_size(data)
    if data.startswith(JXL_CODESTREAM):
        return ("jxl",) + jxl_size(data)
    if data.startswith(JXL_CONTAINER):
        return ("jxl",) + jxl_size(jxl_codestream(data))
    raise ValueError("neither a PNG nor a JPEG XL image")


def main(argv):
    if len(argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    with open(argv[1], "rb") as f:
        data = f.read()
    try:
        kind, width, height = size(data)
    except (ValueError, IndexError, struct.error, KeyError) as e:
        print(f"{argv[1]}: {e}", file=sys.stderr)
        return 1
    print(kind, width, height)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
