#!/usr/bin/env python3
"""Writes the game's small generated sound effects and menu loop into content/Sounds.

The clips are 16-bit mono PCM at 8 kHz and a few KB each; run again to regenerate them.
"""
import math
import os
import random
import struct
import wave

RATE = 8000
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content", "Sounds")


def write(name, samples):
    path = os.path.join(OUT, name + ".wav")
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", max(-32767, min(32767, int(s * 32767)))) for s in samples))


def envelope(i, n, attack=0.01):
    t = i / n
    a = min(1.0, t / attack) if attack > 0 else 1.0
    return a * (1.0 - t) ** 2


def tone(freq, seconds, volume=0.5):
    n = int(RATE * seconds)
    return [volume * envelope(i, n) * math.sin(2 * math.pi * freq * i / RATE) for i in range(n)]


def noise(seconds, volume, seed, lowpass):
    rnd = random.Random(seed)
    n = int(RATE * seconds)
    out, last = [], 0.0
    for i in range(n):
        last += lowpass * (rnd.uniform(-1, 1) - last)
        out.append(volume * envelope(i, n, 0.002) * last)
    return out


def music(seconds):
    # A short arpeggio that loops cleanly: whole periods of every note.
    notes = [220.0, 277.18, 329.63, 440.0]
    n = int(RATE * seconds)
    per = n // len(notes)
    out = []
    for k, f in enumerate(notes):
        for i in range(per):
            fade = min(1.0, i / 200, (per - i) / 200)
            out.append(0.25 * fade * math.sin(2 * math.pi * f * i / RATE))
    return out


def sweep(f0, f1, seconds, volume):
    n = int(RATE * seconds)
    out, phase = [], 0.0
    for i in range(n):
        phase += 2 * math.pi * (f0 + (f1 - f0) * i / n) / RATE
        out.append(volume * envelope(i, n, 0.05) * math.sin(phase))
    return out


def mixed(*tracks):
    n = max(len(t) for t in tracks)
    return [sum(t[i] for t in tracks if i < len(t)) for i in range(n)]


def silence(seconds):
    return [0.0] * int(RATE * seconds)


# Each enemy kind is known by its sound: the Grunt's single dull shot, the Soldier's three-round
# burst, the Hunter's blade swish, the Brute's low cannon boom, the Sniper's sharp crack with its
# echo; and a cry when it falls, pitched to its build.
def enemy_sounds():
    write("grunt_attack", noise(0.18, 0.7, 11, 0.3))
    burst = []
    for k in range(3):
        burst += noise(0.06, 0.75, 20 + k, 0.55) + silence(0.03)
    write("soldier_attack", burst)
    write("hunter_attack", mixed(noise(0.22, 0.5, 31, 0.9), sweep(1800, 500, 0.22, 0.15)))
    write("brute_attack", mixed(noise(0.4, 0.9, 41, 0.08), tone(70, 0.4, 0.5)))
    write("sniper_attack", noise(0.08, 0.95, 51, 0.8) + [0.35 * v for v in noise(0.3, 1.0, 52, 0.2)])
    for name, pitch in [("grunt", 260), ("soldier", 220), ("hunter", 420), ("brute", 110), ("sniper", 300)]:
        write(name + "_death", mixed(sweep(pitch, pitch * 0.5, 0.45, 0.45), noise(0.45, 0.15, pitch, 0.2)))


def main():
    os.makedirs(OUT, exist_ok=True)
    write("click", tone(1200, 0.05, 0.4))
    write("shotgun1", noise(0.25, 0.9, 1, 0.5))
    write("shotgun2", noise(0.28, 0.9, 2, 0.35))
    write("reload", tone(600, 0.08, 0.3) + tone(900, 0.08, 0.3))
    write("slam", noise(0.15, 0.8, 3, 0.15))
    write("menu_music", music(0.6))
    enemy_sounds()


if __name__ == "__main__":
    main()
