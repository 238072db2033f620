"""The game's sound clips (resources/audio/*.ogg), as Ogg Vorbis.

Every clip is synthesised here from a seeded description (SOUNDS and SONGS below): noise bursts,
filtered noise, FM and plucked-string tones, simple melodies and drums. Each is rendered to 16-bit
mono PCM in memory and encoded by oggenc (vorbis-tools) with a stream serial taken from its name,
so one description always gives the same bytes with one encoder. Loops (the engine, the turbo and
the music) are rendered around a circle: whatever rings past the end is added at the start, and
their filters run twice round so their state at the end is their state at the start.

Another libvorbis encodes the same samples into other bytes, so the check compares sound, not
bytes (same_sound): a committed clip matches when it decodes to the tool's samples as closely as a
fresh encoding does.
"""
import array
import concurrent.futures
import io
import math
import os
import random
import shutil
import struct
import subprocess
import sys
import tempfile
import wave
import zlib

from . import generated

TAU = 2 * math.pi
FX_RATE = 44100     # short effects keep their highs
LOOP_RATE = 22050   # engine, turbo and music: nothing above 11 kHz that matters, half the size


# ---- building blocks: every one takes and returns plain lists of floats -----------------------

def white(rng, n):
    r = rng.random
    return [2 * r() - 1 for _ in range(n)]


def lowpass(x, cutoff, rate, loop=False):
    """One pole; `cutoff` is a number or one value per sample (a sweep)."""
    out = [0.0] * len(x)
    y = 0.0
    sweep = not isinstance(cutoff, (int, float))
    a = 1 - math.exp(-TAU * cutoff / rate) if not sweep else 0.0
    for _ in range(2 if loop else 1):
        if sweep:
            k = -TAU / rate
            for i, v in enumerate(x):
                y += (1 - math.exp(k * cutoff[i])) * (v - y)
                out[i] = y
        else:
            for i, v in enumerate(x):
                y += a * (v - y)
                out[i] = y
    return out


def highpass(x, cutoff, rate, loop=False):
    return [v - w for v, w in zip(x, lowpass(x, cutoff, rate, loop))]


def bandpass(x, freq, q, rate, loop=False):
    """State-variable band pass; `freq` is a number or one value per sample (formants move)."""
    out = [0.0] * len(x)
    low = band = 0.0
    damp = 1 / q
    sweep = not isinstance(freq, (int, float))
    f = 2 * math.sin(math.pi * min(freq, rate / 6) / rate) if not sweep else 0.0
    for _ in range(2 if loop else 1):
        for i, v in enumerate(x):
            if sweep:
                f = 2 * math.sin(math.pi * min(freq[i], rate / 6) / rate)
            low += f * band
            high = v - low - damp * band
            band += f * high
            out[i] = band
    return out


def decay(n, rate, tau, attack=0.0):
    """An envelope: a linear rise over `attack` seconds, then e^(-t/tau)."""
    k = math.exp(-1 / (tau * rate))
    rise = max(1, int(attack * rate))
    out = [0.0] * n
    e = 1.0
    for i in range(n):
        out[i] = e * (min(1.0, (i + 1) / rise) if attack else 1.0)
        e *= k
    return out


def sweep_tone(n, rate, f_from, f_to, tau_f, harmonics=(1.0,)):
    """A tone whose pitch glides from f_from towards f_to with time constant tau_f."""
    out = [0.0] * n
    phase = 0.0
    k = math.exp(-1 / (tau_f * rate))
    f = f_from - f_to
    for i in range(n):
        out[i] = sum(a * math.sin((h + 1) * phase) for h, a in enumerate(harmonics))
        phase += TAU * (f_to + f) / rate
        f *= k
    return out


def mul(*xs):
    return [math.prod(v) for v in zip(*xs)]


def add_at(out, buf, start, gain=1.0, loop=False):
    """Mixes buf into out from sample `start`; a loop wraps what runs past its end."""
    n = len(out)
    pos = 0
    i = start % n if loop else start
    while pos < len(buf) and i < n:
        take = min(len(buf) - pos, n - i)
        out[i:i + take] = [a + gain * b for a, b in zip(out[i:i + take], buf[pos:pos + take])]
        pos += take
        if not loop:
            break
        i = 0
    return out


def seconds(t, rate):
    return int(round(t * rate))


def fade_out(x, rate, t):
    n = min(len(x), seconds(t, rate))
    for k in range(n):
        x[len(x) - n + k] *= 1 - (k + 1) / n
    return x


def normalized(x, peak):
    top = max(abs(v) for v in x) or 1.0
    return [v * peak / top for v in x]


# ---- the effects ---------------------------------------------------------------------------

def engine_loop(rng, d):
    """Firing pulses of an engine at its idle, a whole number of them in the loop."""
    rate, f0 = d["rate"], d["firing"]
    n = seconds(d["seconds"], rate)
    period = n // int(round(f0 * d["seconds"]))
    out = [0.0] * n
    pulse_len = 3 * period
    for c in range(n // period):
        amp = 1 + d["jitter"] * (2 * rng.random() - 1)
        res = d["resonance"] * (1 + 0.05 * (2 * rng.random() - 1))
        pulse = [amp * math.exp(-k / (0.35 * period)) *
                 (math.sin(TAU * res * k / rate) + 0.6 * math.sin(TAU * 2.7 * res * k / rate + 0.5))
                 for k in range(pulse_len)]
        add_at(out, pulse, c * period, loop=True)
    rough = bandpass(white(rng, n), 900, 0.8, rate, loop=True)
    # The combustion noise breathes with the firing.
    throb = [0.5 + 0.5 * math.cos(TAU * f0 * i / rate) for i in range(n)]
    out = [v + 0.35 * r * t for v, r, t in zip(out, rough, throb)]
    return lowpass(out, 2200, rate, loop=True)


def turbo_loop(rng, d):
    """The turbine's whine with a slow waver, over the rush of its air."""
    rate = d["rate"]
    n = seconds(d["seconds"], rate)
    whine, wobble = d["whine"], d["wobble"]
    out = [0.0] * n
    phase = 0.0
    for i in range(n):
        # Whole cycles of both the whine and its waver fit the loop, so the phase comes round.
        out[i] = math.sin(phase) + 0.3 * math.sin(2 * phase) + 0.15 * math.sin(3.01 * phase)
        phase += TAU * (whine + 30 * math.sin(TAU * wobble * i / rate)) / rate
    air = bandpass(white(rng, n), d["air"], 1.2, rate, loop=True)
    rush = lowpass(white(rng, n), 700, rate, loop=True)
    return [0.45 * w + 0.8 * a + 0.9 * r for w, a, r in zip(out, air, rush)]


def click(rng, d):
    rate = d["rate"]
    n = seconds(0.07, rate)
    tick = mul(white(rng, n), decay(n, rate, 0.0012))
    body = mul([math.sin(TAU * d["tone"] * i / rate) for i in range(n)], decay(n, rate, 0.006))
    low = mul([math.sin(TAU * d["tone"] * 0.4 * i / rate) for i in range(n)], decay(n, rate, 0.012))
    return [0.5 * a + b + 0.5 * c for a, b, c in zip(tick, body, low)]


def gun_shot(rng, d):
    rate = d["rate"]
    n = seconds(0.6, rate)
    crack = mul(white(rng, n), decay(n, rate, 0.01))
    sweep = [600 + 7000 * math.exp(-i / (0.03 * rate)) for i in range(n)]
    blast = mul(lowpass(white(rng, n), sweep, rate), decay(n, rate, 0.07))
    thump = mul(sweep_tone(n, rate, d["thump"], 45, 0.04), decay(n, rate, 0.07))
    tail = mul(lowpass(white(rng, n), 500, rate), decay(n, rate, 0.22, attack=0.01))
    out = [0.6 * a + 1.6 * b + 0.9 * c + 0.5 * e for a, b, c, e in zip(crack, blast, thump, tail)]
    return fade_out(out, rate, 0.05)


def explosion(rng, d):
    rate = d["rate"]
    n = seconds(2.6, rate)
    crack = mul(white(rng, n), decay(n, rate, 0.02))
    boom = mul(sweep_tone(n, rate, 90, 28, 0.25, (1.0, 0.3)), decay(n, rate, 0.45, attack=0.004))
    sweep = [140 + 3500 * math.exp(-i / (0.25 * rate)) for i in range(n)]
    rumble = mul(lowpass(lowpass(white(rng, n), sweep, rate), sweep, rate), decay(n, rate, 0.6, attack=0.008))
    debris = [0.0] * n
    for _ in range(40):
        at = rng.random() ** 2 * 1.6
        size = 0.2 + 0.8 * rng.random()
        m = seconds(0.03, rate)
        bit = mul(bandpass(white(rng, m), 1200 + 2500 * rng.random(), 3, rate), decay(m, rate, 0.006))
        add_at(debris, bit, seconds(0.05 + at, rate), size * math.exp(-at / 0.8))
    out = [0.5 * a + 1.2 * b + 3.0 * c + 0.8 * e for a, b, c, e in zip(crack, boom, rumble, debris)]
    return fade_out(out, rate, 0.3)


def crate_break(rng, d):
    """Wood cracking in a few splits, then its pieces knocking down."""
    rate = d["rate"]
    n = seconds(0.7, rate)
    out = [0.0] * n
    at = 0.0
    for k in range(d["cracks"]):
        m = seconds(0.12, rate)
        split = mul(bandpass(white(rng, m), 700 + 1300 * rng.random(), 2.5, rate), decay(m, rate, 0.014))
        knock = mul([math.sin(TAU * (220 + 300 * rng.random()) * i / rate) for i in range(m)], decay(m, rate, 0.035))
        add_at(out, [2.5 * a + 0.8 * b for a, b in zip(split, knock)], seconds(at, rate), 1 / (1 + 0.3 * k))
        at += 0.012 + 0.05 * rng.random()
    for _ in range(d["pieces"]):
        t = 0.08 + 0.5 * rng.random()
        m = seconds(0.06, rate)
        f = 350 + 900 * rng.random()
        piece = mul([math.sin(TAU * f * i / rate) + 0.4 * math.sin(TAU * 2.3 * f * i / rate) for i in range(m)],
                    decay(m, rate, 0.012))
        add_at(out, piece, seconds(t, rate), 0.35 * math.exp(-t / 0.3))
    return fade_out(out, rate, 0.05)


def voice(rng, rate, n, pitch, formants, breath, growl):
    """A rough voice: a buzzing source with a jittery pitch through moving formants.

    pitch(t) and formants(t) -> [(freq, gain), ...] are functions of the time in 0..1."""
    src = [0.0] * n
    phase = 0.0
    jitter = 0.0
    for i in range(n):
        u = i / n
        jitter += 0.02 * (2 * rng.random() - 1) - 0.02 * jitter
        f = pitch(u) * (1 + 0.25 * jitter) * (1 + growl * math.sin(TAU * 27 * i / rate))
        phase = (phase + f / rate) % 1.0
        src[i] = 2 * phase - 1  # a sawtooth: every harmonic, as a throat gives
    air = white(rng, n)
    src = [s + breath * a for s, a in zip(src, air)]
    bands = list(zip(*[[formants(i / n)[k] for i in range(n)] for k in range(3)]))
    out = [0.0] * n
    for k in range(3):
        freqs = [b[k][0] for b in bands]
        gains = [b[k][1] for b in bands]
        filt = bandpass(src, freqs, 6, rate)
        out = [o + g * v for o, g, v in zip(out, gains, filt)]
    return out


def zombie_roar(rng, d):
    rate = d["rate"]
    n = seconds(d["seconds"], rate)
    base = d["pitch"]
    pitch = lambda u: base * (0.85 + 0.4 * math.sin(math.pi * min(1, u * 1.3)))
    # From a closed "oo" to a wide "aah".
    def formants(u):
        o = min(1.0, u * 2.5)
        return [(420 + 330 * o, 1.0), (800 + 450 * o, 0.7), (2400 + 200 * o, 0.25)]
    out = voice(rng, rate, n, pitch, formants, 0.6, d["growl"])
    env = [min(1.0, i / (0.15 * rate)) * (1 - (i / n) ** 3) for i in range(n)]
    return mul(out, env)


def zombie_death(rng, d):
    rate = d["rate"]
    n = seconds(d["seconds"], rate)
    high = d["pitch"]
    pitch = lambda u: 55 + (high - 55) * (1 - u) ** 1.5
    def formants(u):  # "aah" closing to "uh", then the breath goes out
        return [(700 - 250 * u, 1.0), (1150 - 350 * u, 0.6), (2500, 0.2)]
    out = voice(rng, rate, n, pitch, formants, 0.9, 0.12)
    gurgle = lowpass(white(rng, n), 14, rate)
    top = max(abs(v) for v in gurgle) or 1
    env = [min(1.0, i / (0.05 * rate)) * (1 - i / n) ** 1.2 * (0.6 + 0.4 * g / top) for i, g in enumerate(gurgle)]
    return mul(out, env)


def zombie_splat(rng, d):
    rate = d["rate"]
    n = seconds(0.55, rate)
    sweep = [250 + 3000 * math.exp(-i / (0.02 * rate)) for i in range(n)]
    slap = mul(lowpass(white(rng, n), sweep, rate), decay(n, rate, 0.05))
    thump = mul(sweep_tone(n, rate, 110, 40, 0.03), decay(n, rate, 0.06))
    out = [2.2 * a + 0.8 * b for a, b in zip(slap, thump)]
    for _ in range(5):  # the wet bits
        t = 0.03 + 0.3 * rng.random()
        m = seconds(0.07, rate)
        f = [300 + 600 * rng.random() - 200 * i / m for i in range(m)]
        bit = mul(bandpass(white(rng, m), f, 8, rate), decay(m, rate, 0.02))
        add_at(out, bit, seconds(t, rate), 1.5 * math.exp(-t / 0.2))
    return fade_out(out, rate, 0.05)


def coin_tick(rng, d):
    rate = d["rate"]
    n = seconds(0.14, rate)
    f = d["tone"]
    tone = [math.sin(TAU * f * i / rate) + 0.35 * math.sin(TAU * 2 * f * i / rate) for i in range(n)]
    return mul(tone, decay(n, rate, 0.03, attack=0.001))


def coin_reward(rng, d):
    """The two rising notes of a coin picked up."""
    rate = d["rate"]
    n = seconds(0.5, rate)
    out = [0.0] * n
    for at, f, length in ((0.0, 987.77, 0.075), (0.075, 1318.51, 0.42)):
        m = seconds(length, rate)
        note = [math.sin(TAU * f * i / rate) + 0.3 * math.sin(TAU * 3 * f * i / rate) for i in range(m)]
        add_at(out, mul(note, decay(m, rate, 0.14 if at else 0.5, attack=0.002)), seconds(at, rate))
    return fade_out(out, rate, 0.04)


def fm_bell(n, rate, f, ratio, index, tau):
    out = [0.0] * n
    wc, wm = TAU * f / rate, TAU * f * ratio / rate
    ki, ka = math.exp(-1 / (0.3 * tau * rate)), math.exp(-1 / (tau * rate))
    i_now, a_now = index, 1.0
    for i in range(n):
        out[i] = a_now * math.sin(wc * i + i_now * math.sin(wm * i))
        i_now *= ki
        a_now *= ka
    return out


def katching(rng, d):
    """A till: the clunk of its drawer, a rattle and its bell."""
    rate = d["rate"]
    n = seconds(1.0, rate)
    m = seconds(0.1, rate)
    clunk = mul(bandpass(white(rng, m), 1100, 2, rate), decay(m, rate, 0.02))
    knock = mul(sweep_tone(m, rate, 220, 150, 0.05), decay(m, rate, 0.04))
    out = add_at([0.0] * n, [1.8 * a + b for a, b in zip(clunk, knock)], 0)
    for _ in range(9):
        t = 0.02 + 0.16 * rng.random()
        k = seconds(0.015, rate)
        add_at(out, mul(bandpass(white(rng, k), 3000 + 2000 * rng.random(), 4, rate), decay(k, rate, 0.003)),
               seconds(t, rate), 0.6)
    bell = fm_bell(n - seconds(0.12, rate), rate, 2093.0, 1.41, 2.5, 0.35)
    return fade_out(add_at(out, bell, seconds(0.12, rate), 0.8), rate, 0.05)


def drill(rng, d):
    """A drill motor running up, biting and running down."""
    rate = d["rate"]
    n = seconds(0.9, rate)
    out = [0.0] * n
    phase = 0.0
    for i in range(n):
        t = i / rate
        spin = min(1.0, t / 0.12) * min(1.0, (0.9 - t) / 0.15)
        f = 40 + 200 * spin + 8 * math.sin(TAU * 11 * t)
        phase = (phase + f / rate) % 1.0
        out[i] = spin * (2 * phase - 1)
    grind = bandpass(white(rng, n), 2500, 1.5, rate)
    bite = [0.4 + 0.6 * min(1.0, max(0.0, (i / rate - 0.25) / 0.1)) for i in range(n)]
    out = lowpass([0.8 * v + 0.5 * g * b * abs(v) for v, g, b in zip(out, grind, bite)], 4000, rate)
    return fade_out(out, rate, 0.03)


# ---- the music -----------------------------------------------------------------------------

SCALES = {
    "major": [0, 2, 4, 5, 7, 9, 11],
    "minor": [0, 2, 3, 5, 7, 8, 10],
    "phrygian_dominant": [0, 1, 4, 5, 7, 8, 10],
    "dorian": [0, 2, 3, 5, 7, 9, 10],
}


def hz(midi):
    return 440.0 * 2 ** ((midi - 69) / 12)


def degree_note(song, degree, octave=0):
    """The MIDI note of a scale degree (0 = the root) counted up or down the scale."""
    scale = SCALES[song["scale"]]
    o, k = divmod(degree, len(scale))
    return song["root"] + 12 * (o + octave) + scale[k]


def pluck(rng, f, n, rate, ring, tone):
    """A plucked string (Karplus-Strong with a fractional delay, so it is in tune)."""
    delay_len = rate / f - 0.5
    k = int(delay_len)
    frac = delay_len - k
    g = 10 ** (-3 / (ring * f))  # 60 dB down after `ring` seconds
    burst = lowpass(white(rng, k + 2), tone, rate)
    out = [0.0] * n
    for i in range(min(n, k + 2)):
        out[i] = burst[i]
    a0, a1 = (1 - frac) * 0.5 * g, frac * 0.5 * g
    for i in range(k + 2, n):
        # The average of two neighbours k and k+1 back, each read between two samples.
        out[i] = a0 * (out[i - k] + out[i - k - 1]) + a1 * (out[i - k - 1] + out[i - k - 2])
    return out


def instrument(song, rng, name, f, n, rate):
    if name == "pluck":
        return mul(pluck(rng, f, n, rate, 1.2, 3500), decay(n, rate, 10, attack=0.002))
    if name == "twang":
        return pluck(rng, f, n, rate, 2.5, 6000)
    if name == "bell":
        return fm_bell(n, rate, f, 3.5, 1.6, 0.5)
    if name == "epiano":
        return mul(fm_bell(n, rate, f, 1.0, 1.2, 0.9), decay(n, rate, 100, attack=0.004))
    if name == "lead":  # a reedy square-ish lead with vibrato, for the hard stages
        out = [0.0] * n
        phase = 0.0
        for i in range(n):
            t = i / rate
            phase += TAU * f * (1 + 0.006 * math.sin(TAU * 5.5 * t) * min(1, t / 0.2)) / rate
            out[i] = math.sin(phase) + 0.3 * math.sin(3 * phase) + 0.12 * math.sin(5 * phase)
        return mul(out, decay(n, rate, 1.5, attack=0.01))
    if name == "pad":
        out = [0.0] * n
        for detune in (0.997, 1.003):
            w = TAU * f * detune / rate
            for i in range(n):
                out[i] += math.sin(w * i) + 0.25 * math.sin(2 * w * i) + 0.1 * math.sin(3 * w * i)
        rel = seconds(0.5, rate)
        return [v * min(1.0, i / (0.35 * rate)) * min(1.0, (n - i) / rel) for i, v in enumerate(out)]
    if name in ("bass", "sawbass"):
        harmonics = 2 if name == "bass" else 7
        out = [0.0] * n
        for h in range(1, harmonics + 1):
            w = TAU * f * h / rate
            env = decay(n, rate, 0.6 / h ** 0.7)
            amp = (1.0 if h == 1 else 0.6) / h
            for i in range(n):
                out[i] += amp * env[i] * math.sin(w * i)
        rel = seconds(0.02, rate)
        return [math.tanh(1.6 * v) * min(1.0, i / 30) * min(1.0, (n - i) / rel) for i, v in enumerate(out)]
    raise ValueError(name)


def drum(rng, name, rate):
    if name == "kick":
        n = seconds(0.35, rate)
        return mul(sweep_tone(n, rate, 160, 45, 0.035), decay(n, rate, 0.16, attack=0.001))
    if name == "snare":
        n = seconds(0.25, rate)
        rattle = mul(highpass(white(rng, n), 1500, rate), decay(n, rate, 0.06))
        skin = mul([math.sin(TAU * 190 * i / rate) for i in range(n)], decay(n, rate, 0.05))
        return [0.9 * a + 0.6 * b for a, b in zip(rattle, skin)]
    if name == "hat":
        n = seconds(0.06, rate)
        return mul(highpass(white(rng, n), 6000, rate), decay(n, rate, 0.012))
    if name == "openhat":
        n = seconds(0.25, rate)
        return mul(highpass(white(rng, n), 6000, rate), decay(n, rate, 0.07))
    if name == "shaker":
        n = seconds(0.08, rate)
        return mul(bandpass(white(rng, n), 5000, 2, rate), decay(n, rate, 0.025, attack=0.01))
    if name == "tom":
        n = seconds(0.4, rate)
        return mul(sweep_tone(n, rate, 210, 120, 0.08, (1.0, 0.2)), decay(n, rate, 0.16, attack=0.001))
    raise ValueError(name)


RHYTHMS = [  # one bar of a melody: (onset step, length in steps) over 16 steps
    [(0, 4), (4, 2), (6, 2), (8, 6), (14, 2)],
    [(0, 2), (2, 2), (4, 4), (10, 2), (12, 4)],
    [(0, 6), (6, 2), (8, 4), (12, 4)],
    [(0, 3), (3, 3), (6, 2), (8, 3), (11, 3), (14, 2)],
    [(2, 2), (4, 2), (6, 2), (8, 8)],
    [(0, 8), (8, 4), (12, 2), (14, 2)],
]


def melody_bar(song, rng, chord_degree, last):
    """Notes of one bar as (step, length, scale degree): chord tones on the strong steps, steps of
    the scale between them, never far from where the line was."""
    notes = []
    for step, length in rng.choice(RHYTHMS):
        tones = [chord_degree + t for t in (0, 2, 4, 7)]
        if step % 4 == 0:
            near = sorted(tones + [t - 7 for t in tones], key=lambda t: abs(t - last))
            last = near[0] if rng.random() < 0.7 else near[1]
        else:
            last += rng.choice([-2, -1, -1, 1, 1, 2])
        last = max(-2, min(9, last))
        notes.append((step, length, last))
    return notes, last


def song(rng, d):
    rate = d["rate"]
    step = int(round(rate * 60 / d["bpm"] / 4))
    bars = d["bars"]
    n = 16 * step * bars
    out = [0.0] * n
    cache = {}

    def play(inst, midi, at_step, steps, gain):
        # A note once rendered is mixed again wherever it recurs; its string noise is seeded by
        # the note itself so the song does not depend on the order of rendering.
        key = (inst, midi, steps)
        if key not in cache:
            note_rng = random.Random(hash_seed(d["seed"], inst, midi, steps))
            # Held for its steps, then let go over a quarter second: a note cut short clicks.
            note = instrument(d, note_rng, inst, hz(midi), steps * step + seconds(0.25, rate), rate)
            cache[key] = fade_out(note, rate, 0.25)
        add_at(out, cache[key], at_step * step, gain, loop=True)

    kit = {name: drum(random.Random(hash_seed(d["seed"], name)), name, rate) for name in d["drums"]}
    chords = d["chords"]
    # Phrases of four bars: A, A with a new ending, B, A.
    phrases = {}
    last = 4
    for p in range(bars // 4):
        kind = "ABAC"[p % 4] if d.get("form") == "ABAC" else "AABA"[p % 4]
        if kind not in phrases:
            bars_notes = []
            for b in range(4):
                notes, last = melody_bar(d, rng, chords[(p * 4 + b) % len(chords)], last)
                bars_notes.append(notes)
            phrases[kind] = bars_notes
        for b, notes in enumerate(phrases[kind]):
            bar = p * 4 + b
            if kind == "A" and p % 4 == 1 and b == 3:  # the second A ends on the root
                notes = [(0, 12, chords[bar % len(chords)])]
            for st, length, deg in notes:
                play(d["lead"], degree_note(d, deg, d["lead_octave"]), bar * 16 + st, length, d["lead_gain"])

    for bar in range(bars):
        ch = chords[bar % len(chords)]
        base = bar * 16
        for t in (0, 2, 4):
            if d.get("pad_gain"):
                play("pad", degree_note(d, ch + t, 0), base, 16, d["pad_gain"])
        for i, c in enumerate(d["bass_pattern"]):
            if c in "xo":
                note = degree_note(d, ch + (4 if c == "o" else 0), -1)
                length = 1
                while i + length < 16 and d["bass_pattern"][i + length] == "-":
                    length += 1
                play(d["bass"], note, base + i, length, d["bass_gain"])
        if d.get("arp"):
            inst, pattern, gain = d["arp"]
            tones = [ch, ch + 2, ch + 4, ch + 7]
            for i, c in enumerate(pattern):
                if c != ".":
                    play(inst, degree_note(d, tones[int(c)], 1), base + i, 2, gain)
        for name, pattern in d["drums"].items():
            for i, c in enumerate(pattern[bar % 2 * 16:][:16] if len(pattern) == 32 else pattern):
                if c != ".":
                    add_at(out, kit[name], (base + i) * step, d["drum_gain"] * (0.6 if c == "-" else 1.0), loop=True)
    return out


def hash_seed(*parts):
    return zlib.crc32(repr(parts).encode())


# ---- the descriptions ----------------------------------------------------------------------

# name: (maker, description, peak). Variants of one sound differ in their seed and a few values.
SOUNDS = {
    "engine": (engine_loop, {"seed": 101, "rate": LOOP_RATE, "seconds": 1.0, "firing": 45,
                             "resonance": 170, "jitter": 0.18}, 0.8),
    "turbo": (turbo_loop, {"seed": 102, "rate": LOOP_RATE, "seconds": 1.0, "whine": 2100, "wobble": 3,
                           "air": 3200}, 0.7),
    "click": (click, {"seed": 103, "rate": FX_RATE, "tone": 2400}, 0.8),
    "shot1": (gun_shot, {"seed": 104, "rate": FX_RATE, "thump": 150}, 0.9),
    "shot2": (gun_shot, {"seed": 105, "rate": FX_RATE, "thump": 120}, 0.9),
    "explosion": (explosion, {"seed": 106, "rate": FX_RATE}, 0.95),
    "crate_break1": (crate_break, {"seed": 107, "rate": FX_RATE, "cracks": 3, "pieces": 6}, 0.85),
    "crate_break2": (crate_break, {"seed": 108, "rate": FX_RATE, "cracks": 4, "pieces": 8}, 0.85),
    "crate_break3": (crate_break, {"seed": 109, "rate": FX_RATE, "cracks": 2, "pieces": 5}, 0.85),
    "zombie_roar1": (zombie_roar, {"seed": 110, "rate": FX_RATE, "seconds": 1.4, "pitch": 95, "growl": 0.15}, 0.85),
    "zombie_roar2": (zombie_roar, {"seed": 111, "rate": FX_RATE, "seconds": 1.7, "pitch": 72, "growl": 0.22}, 0.85),
    "zombie_death1": (zombie_death, {"seed": 112, "rate": FX_RATE, "seconds": 1.1, "pitch": 190}, 0.85),
    "zombie_death2": (zombie_death, {"seed": 113, "rate": FX_RATE, "seconds": 1.3, "pitch": 150}, 0.85),
    "zombie_splat": (zombie_splat, {"seed": 114, "rate": FX_RATE}, 0.9),
    "coin1": (coin_tick, {"seed": 115, "rate": FX_RATE, "tone": 2637}, 0.6),
    "coin2": (coin_reward, {"seed": 116, "rate": FX_RATE}, 0.6),
    "katching": (katching, {"seed": 117, "rate": FX_RATE}, 0.85),
    "drill": (drill, {"seed": 118, "rate": FX_RATE}, 0.8),
}

SONGS = {
    # The garage: easy, major, an electric piano over a soft beat.
    "music_menu": {"seed": 201, "rate": LOOP_RATE, "bpm": 96, "bars": 12, "root": 60, "scale": "major",
                   "chords": [0, 4, 5, 3], "lead": "epiano", "lead_octave": 1, "lead_gain": 0.5,
                   "pad_gain": 0.12, "bass": "bass", "bass_pattern": "x-----x-x-------", "bass_gain": 0.5,
                   "arp": ("bell", "0.1.2.3.2.1.0...", 0.12),
                   "drums": {"kick": "x.......x.x.....", "snare": "....x.......x...", "shaker": "..x...x...x...x."},
                   "drum_gain": 0.45},
    # Stage 1, the green hills: bright and bouncy.
    "music_stage1": {"seed": 202, "rate": LOOP_RATE, "bpm": 128, "bars": 16, "root": 55, "scale": "major",
                     "chords": [0, 3, 4, 3], "lead": "pluck", "lead_octave": 1, "lead_gain": 0.55,
                     "pad_gain": 0.07, "bass": "bass", "bass_pattern": "x-x-o-x-x-x-o-x-", "bass_gain": 0.55,
                     "drums": {"kick": "x.......x.......", "snare": "....x.......x...", "hat": "x.x.x.x.x.x.x.x-"},
                     "drum_gain": 0.5},
    # Stage 2, the desert: a twanging string in a Spanish mode over toms.
    "music_stage2": {"seed": 203, "rate": LOOP_RATE, "bpm": 112, "bars": 16, "root": 52,
                     "scale": "phrygian_dominant", "chords": [0, 1, 0, 6], "lead": "twang", "lead_octave": 1,
                     "lead_gain": 0.5, "pad_gain": 0.06, "bass": "bass", "bass_pattern": "x--x--x---x--x--",
                     "bass_gain": 0.55, "arp": ("pluck", "0..1..2...3..2..", 0.18),
                     "drums": {"kick": "x.....x...x.....", "tom": "...x.....x...x.x", "shaker": "x.-.x.-.x.-.x.-x"},
                     "drum_gain": 0.45, "form": "ABAC"},
    # Stage 3, dusk: minor arpeggios, a slow beat, something waiting.
    "music_stage3": {"seed": 204, "rate": LOOP_RATE, "bpm": 100, "bars": 12, "root": 50, "scale": "minor",
                     "chords": [0, 5, 2, 6], "lead": "bell", "lead_octave": 1, "lead_gain": 0.35,
                     "pad_gain": 0.14, "bass": "bass", "bass_pattern": "x-------x-----o-", "bass_gain": 0.6,
                     "arp": ("pluck", "0123012301230123", 0.22),
                     "drums": {"kick": "x.........x.....", "snare": "........x.......", "hat": "..x...x...x...x."},
                     "drum_gain": 0.4},
    # Stage 4, the dead city: fast, hard and dark.
    "music_stage4": {"seed": 205, "rate": LOOP_RATE, "bpm": 152, "bars": 20, "root": 48, "scale": "minor",
                     "chords": [0, 0, 5, 6], "lead": "lead", "lead_octave": 1, "lead_gain": 0.3,
                     "pad_gain": 0.0, "bass": "sawbass", "bass_pattern": "xxoxxxoxxxoxxxox", "bass_gain": 0.45,
                     "drums": {"kick": "x...x...x...x...", "snare": "....x.......x..x", "hat": "x-x-x-x-x-x-x-x-",
                               "openhat": "..............x."},
                     "drum_gain": 0.55},
}

# Vorbis quality per kind: loops and music are long, effects short and sharp.
QUALITY = {"effect": 3, "loop": 2, "music": 2}


def render(name):
    """(samples, rate, kind) of one clip."""
    if name in SONGS:
        d = SONGS[name]
        return normalized(song(random.Random(d["seed"]), d), 0.8), d["rate"], "music"
    maker, d, peak = SOUNDS[name]
    kind = "loop" if maker in (engine_loop, turbo_loop) else "effect"
    return normalized(maker(random.Random(d["seed"]), d), peak), d["rate"], kind


def pcm16(samples):
    """16-bit little-endian mono PCM of samples in -1..1."""
    return struct.pack(f"<{len(samples)}h", *(max(-32767, min(32767, int(round(v * 32767)))) for v in samples))


def wav_bytes(pcm, rate):
    buf = io.BytesIO()
    with wave.open(buf, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(pcm)
    return buf.getvalue()


class Clip(bytes):
    """An encoded clip that keeps the PCM it was encoded from, which its check measures against."""

    def __new__(cls, ogg, pcm, rate):
        clip = super().__new__(cls, ogg)
        clip.pcm, clip.rate = pcm, rate
        return clip

    def __getnewargs__(self):  # so a clip comes back whole from the worker that encoded it
        return bytes(self), self.pcm, self.rate


def encode_pcm(pcm, rate, quality, serial):
    done = subprocess.run(["oggenc", "-Q", "-q", str(quality), "-s", str(serial), "-"],
                          input=wav_bytes(pcm, rate), capture_output=True, check=True)
    return Clip(done.stdout, pcm, rate)


def encode(name):
    samples, rate, kind = render(name)
    return name, encode_pcm(pcm16(samples), rate, QUALITY[kind], zlib.crc32(name.encode()) & 0x7FFFFFFF)


def decode(ogg):
    """(channels, rate, 16-bit samples) of an Ogg Vorbis file, decoded by oggdec; None if it is not one."""
    with tempfile.TemporaryDirectory() as tmp:
        src, out = os.path.join(tmp, "clip.ogg"), os.path.join(tmp, "clip.wav")
        with open(src, "wb") as f:
            f.write(ogg)
        if subprocess.run(["oggdec", "-Q", "-o", out, src], capture_output=True).returncode != 0:
            return None
        try:
            with wave.open(out, "rb") as w:
                if w.getsampwidth() != 2:
                    return None
                samples = array.array("h", w.readframes(w.getnframes()))
                channels, rate = w.getnchannels(), w.getframerate()
        except (wave.Error, EOFError, FileNotFoundError):
            return None
    if sys.byteorder != "little":
        samples.byteswap()
    return channels, rate, samples


def squared_error(a, b):
    return sum((x - y) * (x - y) for x, y in zip(a, b))


def energy(a):
    return sum(x * x for x in a) or 1


# How far a committed clip may be from a fresh encoding of the tool's samples: its error against
# them at most twice the fresh one's (3 dB), its loudness within 0.5 dB of the fresh one's. This
# encoder one quality step up or down, a bigger change than between libvorbis releases, stays
# inside both over every clip here (1.6 dB and 0.23 dB at most).
ERROR_RATIO, LEVEL_DB = 2.0, 0.5


def same_sound(committed, made):
    """Whether the committed clip is the freshly encoded one in sound: mono at its rate, as many
    samples as the tool rendered, as close to them and as loud as the fresh encoding, within the
    bounds above. Encoders that code the same samples differently (another libvorbis, a
    neighbouring quality setting) meet them; other samples (another seed, pitch, tone, length or a
    level 10% off) do not. A change that hides under the codec's own noise (one more faint knock in
    a crate's break) can pass."""
    reference = array.array("h", made.pcm)
    if sys.byteorder != "little":
        reference.byteswap()
    fresh, old = decode(made), decode(committed)
    if fresh is None or old is None or old[:2] != (1, made.rate) or len(old[2]) != len(reference):
        return False
    if abs(10 * math.log10(energy(old[2]) / energy(fresh[2]))) > LEVEL_DB:
        return False
    return squared_error(reference, old[2]) <= ERROR_RATIO * squared_error(reference, fresh[2]) + len(reference)


def names():
    return list(SOUNDS) + list(SONGS)


def make():
    """Every clip this generator makes, by its path below resources/ (Clip bytes)."""
    for tool in ("oggenc", "oggdec"):
        if not shutil.which(tool):
            sys.exit(f"sounds: {tool} is missing; scripts/install-deps.sh installs vorbis-tools")
    with concurrent.futures.ProcessPoolExecutor(max_workers=os.cpu_count() or 2) as pool:
        return {f"audio/{name}.ogg": data for name, data in pool.map(encode, names())}


# Every .ogg under audio/ is this generator's: a recorded one would need a place of its own.
GENERATOR = generated.Generator("the sound clips", make, ["audio/**/*.ogg"], same=same_sound)
