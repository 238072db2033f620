#!/usr/bin/env python3
"""Tests of the generators' check: what it names, and that it stays inside a generator's patterns."""
import contextlib
import io
import os
import tempfile
import unittest

from lib import generated


class Check(unittest.TestCase):
    def test_names_files_that_differ_are_missing_or_extra_and_nothing_else(self):
        with tempfile.TemporaryDirectory() as root:
            made = {"scenes/lvl_1_1.json": "one\n", "scenes/lvl_1_2.json": "two\n", "scenes/lvl_1_3.json": "three\n"}
            generated.write(made, root)
            self.assertEqual(generated.check_files(made, ["scenes/lvl_*.json"], root), [])

            with open(os.path.join(root, "scenes/lvl_1_2.json"), "w", newline="") as f:
                f.write("two\r\n")  # a line ending is a difference too
            os.remove(os.path.join(root, "scenes/lvl_1_3.json"))
            generated.write({"scenes/lvl_5_1.json": "old\n", "scenes/menu.json": "by hand\n"}, root)
            self.assertEqual(generated.check_files(made, ["scenes/lvl_*.json"], root),
                             ["differs: resources/scenes/lvl_1_2.json", "missing: resources/scenes/lvl_1_3.json",
                              "extra: resources/scenes/lvl_5_1.json (not made by its generator)"])

    def test_bytes_are_compared_byte_for_byte(self):
        with tempfile.TemporaryDirectory() as root:
            made = {"audio/click.ogg": b"OggS\x00\x02\r\n"}
            generated.write(made, root)
            self.assertEqual(generated.check_files(made, ["audio/*.ogg"], root), [])
            self.assertEqual(generated.check_files({"audio/click.ogg": b"OggS\x00\x02\n"}, ["audio/*.ogg"], root),
                             ["differs: resources/audio/click.ogg"])

    def test_check_writes_nothing_and_fails_when_out_of_date(self):
        with tempfile.TemporaryDirectory() as root, contextlib.redirect_stderr(io.StringIO()) as err, \
                contextlib.redirect_stdout(io.StringIO()):
            made = generated.Generator("a sprite", lambda: {"sprites/a/b.svg": "<svg/>\n"}, ["sprites/**/*.svg"], root)
            self.assertEqual(generated.run("art", made, check=True), 1)
            self.assertFalse(os.path.exists(os.path.join(root, "sprites/a/b.svg")))
            self.assertIn("art: missing: resources/sprites/a/b.svg", err.getvalue())
            self.assertEqual(generated.run("art", made), 0)
            self.assertEqual(generated.run("art", made, check=True), 0)

if __name__ == "__main__":
    unittest.main()
