#!/usr/bin/env python3
"""Draws the home overlay's sound toggle icons (assets/ui/sound/*.png), white with a dark outline.

music.png  a pair of quavers: the music
sound.png  a speaker with two sound waves: the effects
off.png    a slanted bar laid over either icon while its sound is off

Run again after changing a shape: python3 scripts/make_sound_icons.py
"""
import math
import os

from make_ui_icons import INK, WHITE, capsule, polygon, render, rounded_box, write_png

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "ui", "sound")
SIZE = 96
OUTLINE = 0.035


def outlined(shape):
    return render(SIZE, [(lambda u, v: shape(u, v) - OUTLINE, INK, 0.9), (shape, WHITE, 1.0)])


def music(u, v):
    heads = min(math.hypot((u - 0.30) / 1.25, v - 0.72) - 0.085, math.hypot((u - 0.66) / 1.25, v - 0.64) - 0.085)
    stems = min(capsule(u, v, 0.385, 0.70, 0.385, 0.26, 0.03), capsule(u, v, 0.745, 0.62, 0.745, 0.18, 0.03))
    beam = polygon(u, v, [(0.355, 0.22), (0.775, 0.14), (0.775, 0.25), (0.355, 0.33)])
    return min(heads, stems, beam)


def sound(u, v):
    box = rounded_box(u, v, 0.24, 0.5, 0.08, 0.11, 0.02)
    cone = polygon(u, v, [(0.28, 0.39), (0.50, 0.22), (0.50, 0.78), (0.28, 0.61)])
    waves = float("inf")
    for r in (0.17, 0.30):
        ring = abs(math.hypot(u - 0.50, v - 0.5) - r) - 0.03
        # Only the arc inside a wedge opening to the right.
        waves = min(waves, max(ring, abs(v - 0.5) - (u - 0.50) * 1.1))
    return min(box, cone, waves)


def off(u, v):
    return capsule(u, v, 0.18, 0.18, 0.82, 0.82, 0.045)


def main():
    os.makedirs(OUT, exist_ok=True)
    write_png(os.path.join(OUT, "music.png"), SIZE, SIZE, outlined(music))
    write_png(os.path.join(OUT, "sound.png"), SIZE, SIZE, outlined(sound))
    write_png(os.path.join(OUT, "off.png"), SIZE, SIZE,
              render(SIZE, [(lambda u, v: off(u, v) - OUTLINE, WHITE, 1.0), (off, (230, 60, 60), 1.0)]))


if __name__ == "__main__":
    main()
