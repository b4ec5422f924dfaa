#!/usr/bin/env python3
"""Draws the tutorial hand's pictures and its ring (assets/ui/tutorial_hand/*.png) from simple
shapes, antialiased by supersampling. The fingertip of every hand is at the same point, so the
overlay's offsets fit them all.

Run again after changing a shape: python3 scripts/make_tutorial_hands.py
"""
import math
import os

from make_ui_icons import capsule, render, rounded_box, write_png

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "ui", "tutorial_hand")
SIZE = 256
TIP = (0.45, 0.07)  # the fingertip, in fractions of the picture from its top-left corner
OUTLINE = 0.026


def hand_shape(u, v):
    # Index finger up, the other three folded, thumb across; the fingertip is at TIP.
    return min(
        rounded_box(u, v, 0.54, 0.58, 0.175, 0.155, 0.085),   # palm
        capsule(u, v, 0.45, 0.135, 0.45, 0.50, 0.064),         # index finger
        capsule(u, v, 0.56, 0.41, 0.56, 0.49, 0.060),          # folded fingers
        capsule(u, v, 0.655, 0.43, 0.655, 0.51, 0.056),
        capsule(u, v, 0.735, 0.47, 0.735, 0.55, 0.050),
        capsule(u, v, 0.37, 0.62, 0.295, 0.50, 0.060),         # thumb
    )


def creases(u, v):
    # Short lines between the folded fingers, drawn in the outline's colour.
    return min(
        capsule(u, v, 0.607, 0.44, 0.607, 0.50, 0.008),
        capsule(u, v, 0.697, 0.47, 0.697, 0.53, 0.008),
    )


def nail(u, v):
    return rounded_box(u, v, 0.45, 0.14, 0.032, 0.038, 0.03)


def cuff(u, v):
    return rounded_box(u, v, 0.56, 0.80, 0.16, 0.06, 0.03)


def hand(skin, ink, cuff_colour, nail_colour):
    return render(SIZE, [
        (lambda u, v: min(hand_shape(u, v), cuff(u, v)) - OUTLINE, ink, 1.0),
        (hand_shape, skin, 1.0),
        (nail, nail_colour, 1.0),
        (creases, ink, 1.0),
        (cuff, cuff_colour, 1.0),
        (lambda u, v: abs(cuff(u, v)) - 0.006, ink, 1.0),
    ])


def ring():
    # A bright ring with a dark rim, so it reads on grass and on white alike.
    radius, width = 0.40, 0.045

    def band(u, v):
        return abs(math.hypot(u - 0.5, v - 0.5) - radius) - width

    return render(SIZE, [
        (lambda u, v: band(u, v) - 0.02, (43, 45, 66), 0.55),
        (band, (255, 255, 255), 1.0),
    ])


def main():
    os.makedirs(OUT, exist_ok=True)
    pictures = {
        "hand_white.png": ((255, 255, 255), (43, 45, 66), (120, 170, 255), (236, 238, 246)),
        "hand_skin.png": ((247, 200, 160), (92, 52, 36), (255, 255, 255), (255, 226, 204)),
        "hand_dark.png": ((52, 56, 84), (255, 255, 255), (255, 196, 64), (92, 98, 132)),
    }
    for name, colours in pictures.items():
        write_png(os.path.join(OUT, name), SIZE, SIZE, hand(*colours))
    write_png(os.path.join(OUT, "ring.png"), SIZE, SIZE, ring())


if __name__ == "__main__":
    main()
