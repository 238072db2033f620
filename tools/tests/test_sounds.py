"""Tests of the sound clips' check: the same samples coded differently match, other samples do not."""
import random
import shutil
import unittest

from lib import sounds

CRATE = {"seed": 107, "rate": sounds.FX_RATE, "cracks": 3, "pieces": 6}
COIN = {"seed": 115, "rate": sounds.FX_RATE, "tone": 2637}


def samples(maker, description, peak=0.85, **changes):
    d = dict(description, **changes)
    return sounds.normalized(maker(random.Random(d["seed"]), d), peak)


def clip(values, quality=3, serial=1, rate=sounds.FX_RATE):
    return sounds.encode_pcm(sounds.pcm16(values), rate, quality, serial)


@unittest.skipUnless(shutil.which("oggenc") and shutil.which("oggdec"), "needs vorbis-tools")
class SameSound(unittest.TestCase):
    def test_other_codings_of_the_same_samples_match_and_other_samples_do_not(self):
        crate, coin = samples(sounds.crate_break, CRATE), samples(sounds.coin_tick, COIN)
        cases = [
            # (what, fresh encoding made now, the committed clip, whether they match)
            ("crate, another serial", clip(crate), clip(crate, serial=2), True),
            ("crate, a quality step down", clip(crate), clip(crate, quality=2), True),
            ("crate, a quality step up", clip(crate), clip(crate, quality=4), True),
            ("coin, a quality step down", clip(coin), clip(coin, quality=2), True),
            ("coin, a quality step up", clip(coin), clip(coin, quality=4), True),
            ("crate, another seed as loud", clip(crate), clip(samples(sounds.crate_break, CRATE, seed=110)), False),
            ("coin, another tone", clip(coin), clip(samples(sounds.coin_tick, COIN, tone=2800)), False),
            ("crate, 10% quieter", clip(crate), clip(samples(sounds.crate_break, CRATE, peak=0.765)), False),
            ("coin, 10% quieter", clip(coin), clip(samples(sounds.coin_tick, COIN, peak=0.765)), False),
            ("coin, one sample short", clip(coin), clip(coin[:-1]), False),
            ("coin, another rate", clip(coin), clip(coin, rate=sounds.LOOP_RATE), False),
            ("coin, not Ogg at all", clip(coin), b"OggS but not really", False),
        ]
        for what, made, committed, match in cases:
            with self.subTest(what):
                self.assertNotEqual(bytes(committed), bytes(made))
                self.assertEqual(sounds.same_sound(committed, made), match)


if __name__ == "__main__":
    unittest.main()
