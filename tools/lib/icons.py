"""Renders the desktop's icons of the game (packaging/icons/hicolor/NxN/apps/hillwreck.png) from its
own SVG logo.

The logo is the round badge of the loading screens (resources/sprites/loading/emblem.svg, made by
sprites_splash): square, and without the splash's lettering, which no icon size could
read. The install rule puts that SVG itself in hicolor/scalable/. The PNGs are drawn by librsvg's
rsvg-convert, the library the game draws its sprites with; --check compares their pixels, so a
different zlib that packs the same picture into other bytes is no difference.
"""
import os
import struct
import subprocess
import sys
import zlib

from . import generated

LOGO = os.path.join(generated.RESOURCES, "sprites", "loading", "emblem.svg")
ICONS = os.path.join(generated.ROOT, "packaging", "icons")
SIZES = [16, 24, 32, 48, 64, 128, 256, 512]


def render(size):
    """The logo as PNG bytes, size x size pixels."""
    try:
        done = subprocess.run(["rsvg-convert", "--width", str(size), "--height", str(size), "--format", "png", LOGO],
                              check=True, capture_output=True)
    except FileNotFoundError:
        sys.exit("icons: rsvg-convert is missing (Debian package librsvg2-bin; scripts/install-deps.sh)")
    except subprocess.CalledProcessError as e:
        sys.exit(f"icons: rsvg-convert failed on {LOGO}: {e.stderr.decode(errors='replace').strip()}")
    return done.stdout


def pixels(png):
    """(width, height, RGBA rows as bytes) of an 8-bit, non-interlaced RGB or RGBA PNG; None otherwise."""
    if png[:8] != b"\x89PNG\r\n\x1a\n":
        return None
    pos, header, data = 8, None, []
    while pos + 8 <= len(png):
        length, kind = struct.unpack(">I4s", png[pos:pos + 8])
        body = png[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            data.append(body)
        elif kind == b"IEND":
            break
    if not header:
        return None
    width, height, depth, colour, _, _, interlace = header
    channels = {2: 3, 6: 4}.get(colour)
    if depth != 8 or not channels or interlace:
        return None
    try:
        raw = zlib.decompress(b"".join(data))
    except zlib.error:
        return None
    stride = width * channels
    if len(raw) != height * (stride + 1):
        return None
    rows, prev = [], bytearray(stride)
    for y in range(height):
        kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            left = line[i - channels] if i >= channels else 0
            up = prev[i]
            if kind == 1:
                line[i] = (line[i] + left) & 255
            elif kind == 2:
                line[i] = (line[i] + up) & 255
            elif kind == 3:
                line[i] = (line[i] + ((left + up) >> 1)) & 255
            elif kind == 4:
                corner = prev[i - channels] if i >= channels else 0
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                line[i] = (line[i] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 255
            elif kind != 0:
                return None
        rows.append(bytes(line) if channels == 4 else
                    b"".join(bytes(line[i:i + 3]) + b"\xff" for i in range(0, stride, 3)))
        prev = line
    return width, height, b"".join(rows)


def same_picture(committed, made):
    picture = pixels(committed)
    return picture is not None and picture == pixels(made)


def make():
    return {f"hicolor/{n}x{n}/apps/hillwreck.png": render(n) for n in SIZES}


GENERATOR = generated.Generator("the desktop's icons, drawn from the logo", make, ["hicolor/*/apps/*.png"],
                                root=ICONS, label="packaging/icons", same=same_picture)
