#!/usr/bin/env python3
"""Writes data/Resource/PopFilter.wav, the short sound played when a popup is blocked.

    scripts/make-sound.py

Two falling tones with a quick decay, 8-bit mono PCM at 11025 Hz (about 0.2 s).
"""
import math
import os
import struct

RATE = 11025
ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def tone(frequency, seconds, volume):
    n = int(RATE * seconds)
    for i in range(n):
        t = i / RATE
        envelope = math.exp(-t * 28.0) * min(1.0, i / 40.0)
        yield volume * envelope * math.sin(2 * math.pi * frequency * t)


def main():
    samples = list(tone(1320.0, 0.09, 0.8)) + list(tone(880.0, 0.11, 0.8))
    data = bytes(max(0, min(255, int(round(128 + 127 * s)))) for s in samples)
    header = b"RIFF" + struct.pack("<I", 36 + len(data)) + b"WAVE"
    fmt = b"fmt " + struct.pack("<IHHIIHH", 16, 1, 1, RATE, RATE, 1, 8)
    path = os.path.join(ROOT, "data", "Resource", "PopFilter.wav")
    with open(path, "wb") as f:
        f.write(header + fmt + b"data" + struct.pack("<I", len(data)) + data)
    print("wrote", os.path.relpath(path, ROOT), len(data), "samples")


if __name__ == "__main__":
    main()
