#!/usr/bin/env python3
"""Tests of the desktop's files in packaging/: the icons' --check, and what the menu entry and the
AppStream file promise (screenshots in the repository, every language of the game)."""
import os
import re
import struct
import unittest
import xml.etree.ElementTree as ET
import zlib

from lib import generated, icons

ROOT = generated.ROOT
PACKAGING = os.path.join(ROOT, "packaging")
DESKTOP = os.path.join(PACKAGING, "org.hillwreck.Hillwreck.desktop.in")
METAINFO = os.path.join(PACKAGING, "org.hillwreck.Hillwreck.metainfo.xml.in")
# The text resource's language tags, as the desktop and AppStream spell those languages.
LOCALES = {"de": "de", "es": "es", "fr": "fr", "it": "it", "pt": "pt_BR", "cn": "zh_CN"}


def png(width, height, rows, filters, level=9):
    """An RGBA PNG of the given rows (bytes), each row written with its filter type (0 to 4)."""
    channels, raw, prev = 4, b"", bytes(width * 4)
    for row, kind in zip(rows, filters):
        out = bytearray()
        for i, value in enumerate(row):
            left = row[i - channels] if i >= channels else 0
            up, corner = prev[i], prev[i - channels] if i >= channels else 0
            p = left + up - corner
            paeth = min((abs(p - left), 0, left), (abs(p - up), 1, up), (abs(p - corner), 2, corner))[2]
            out.append((value - [0, left, up, (left + up) >> 1, paeth][kind]) & 255)
        raw += bytes([kind]) + bytes(out)
        prev = row

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, level)) + chunk(b"IEND", b""))


class IconCheck(unittest.TestCase):
    # Six rows of a gradient with a hard edge, so that every filter predicts something.
    ROWS = [bytes(((x * 37 + y * 11) ^ (200 if x > 2 else 0)) & 255 for x in range(24)) for y in range(6)]

    def test_the_same_pixels_in_other_bytes_are_the_same_picture(self):
        plain = png(6, 6, self.ROWS, [0] * 6)
        for filters in ([1] * 6, [2] * 6, [3] * 6, [4] * 6, [0, 1, 2, 3, 4, 4]):
            other = png(6, 6, self.ROWS, filters, level=1)
            self.assertNotEqual(plain, other)
            self.assertTrue(icons.same_picture(plain, other), filters)

    def test_one_pixel_changed_is_another_picture(self):
        changed = [bytearray(r) for r in self.ROWS]
        changed[4][13] ^= 1
        self.assertFalse(icons.same_picture(png(6, 6, self.ROWS, [4] * 6),
                                                 png(6, 6, [bytes(r) for r in changed], [4] * 6)))
        self.assertFalse(icons.same_picture(b"not a picture", png(6, 6, self.ROWS, [0] * 6)))


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    return struct.unpack(">II", head[16:24])


class DesktopFiles(unittest.TestCase):
    def test_every_screenshot_is_in_the_repository_at_its_size(self):
        tree = ET.parse(METAINFO)
        images = tree.findall("./screenshots/screenshot/image")
        self.assertGreaterEqual(len(images), 1)
        self.assertEqual(len(tree.findall("./screenshots/screenshot[@type='default']")), 1)
        for image in images:
            path = image.text.removeprefix("@HILLWRECK_SOURCE_URL@/")
            self.assertNotEqual(path, image.text, "a screenshot is addressed by its path in the repository")
            file = os.path.join(ROOT, path)
            self.assertTrue(os.path.isfile(file), path)
            self.assertEqual(png_size(file), (int(image.get("width")), int(image.get("height"))), path)

    def test_name_and_summary_come_in_every_language_of_the_game(self):
        with open(os.path.join(ROOT, "resources", "localized_texts", "text.xml"), encoding="utf-8") as f:
            tags = set(re.findall(r"<([a-z]{2})>", f.read())) - {"en"}
        self.assertEqual(tags, set(LOCALES), "a language of the game has no desktop locale here")
        lang = "{http://www.w3.org/XML/1998/namespace}lang"
        tree = ET.parse(METAINFO)
        for field in ("name", "summary"):
            have = {e.get(lang) for e in tree.findall(field) if e.get(lang)}
            self.assertEqual(have, set(LOCALES.values()), field)
        with open(DESKTOP, encoding="utf-8") as f:
            entry = f.read()
        for key in ("GenericName", "Comment", "Keywords"):
            self.assertEqual(set(re.findall(rf"^{key}\[([A-Za-z_]+)\]=", entry, re.M)), set(LOCALES.values()), key)


if __name__ == "__main__":
    unittest.main()
