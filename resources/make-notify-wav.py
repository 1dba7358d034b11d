#!/usr/bin/env python3
"""Writes notify.wav, Nachtwerk's alarm chime: two soft bell tones, a major
third apart, 16-bit PCM mono at 44.1 kHz, about 1.5 seconds long.

Usage: make-notify-wav.py [output file]   (default: notify.wav beside this script)
The output is deterministic, so the committed file can be regenerated exactly.
"""

import math
import os
import struct
import sys
import wave

RATE = 44100
LENGTH_SECONDS = 1.5
PEAK = 0.55  # of full scale: loud enough to wake, with headroom for the overlap

# (start in seconds, fundamental in Hz): E5, then C5.
TONES = [(0.0, 659.25), (0.38, 523.25)]
# Bell-like partials: (multiple of the fundamental, relative level, decay per second).
PARTIALS = [(1.0, 1.0, 3.2), (2.0, 0.35, 5.0), (3.0, 0.12, 7.5)]
ATTACK_SECONDS = 0.012  # a raised-cosine onset; an instant start would click
FADE_OUT_SECONDS = 0.12  # brings the tail to exactly zero before the file ends


def tone_sample(t, frequency):
    if t < 0.0:
        return 0.0
    value = 0.0
    for multiple, level, decay in PARTIALS:
        value += level * math.exp(-decay * t) * math.sin(2.0 * math.pi * frequency * multiple * t)
    if t < ATTACK_SECONDS:
        value *= 0.5 - 0.5 * math.cos(math.pi * t / ATTACK_SECONDS)
    return value


def chime():
    count = int(RATE * LENGTH_SECONDS)
    normaliser = sum(level for _, level, _ in PARTIALS)
    samples = []
    for index in range(count):
        t = index / RATE
        value = sum(tone_sample(t - start, frequency) for start, frequency in TONES) / normaliser
        remaining = (count - 1 - index) / RATE
        if remaining < FADE_OUT_SECONDS:
            value *= 0.5 - 0.5 * math.cos(math.pi * remaining / FADE_OUT_SECONDS)
        samples.append(value)
    loudest = max(abs(value) for value in samples)
    return [round(value / loudest * PEAK * 32767) for value in samples]


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    target = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "notify.wav")
    samples = chime()
    with wave.open(target, "wb") as output:
        output.setnchannels(1)
        output.setsampwidth(2)
        output.setframerate(RATE)
        output.writeframes(struct.pack("<%dh" % len(samples), *samples))


if __name__ == "__main__":
    main()
