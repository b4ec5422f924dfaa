#!/usr/bin/env python3
"""Draws the rewarded button's icons (assets/ui/ads/*.png), antialiased by supersampling.

video.png   a play sign on a film frame: a video is ready to watch
waiting.png eight dots fading round a circle: turned in 45 degree steps, it reads as loading

Run again after changing a shape: python3 scripts/make_ad_icons.py
"""
import math
import os

from make_ui_icons import rounded_box, write_png

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "ui", "ads")
SIZE = 128
SS = 4  # samples per pixel along each axis


def triangle(px, py, a, b, c):
    # Inside when on the same side of all three edges (counter-clockwise corners).
    def side(p0, p1):
        return (p1[0] - p0[0]) * (py - p0[1]) - (p1[1] - p0[1]) * (px - p0[0])
    return side(a, b) >= 0 and side(b, c) >= 0 and side(c, a) >= 0


def video(px, py):
    """White film frame with a dark play sign cut out of it; (alpha, grey)."""
    if triangle(px, py, (0.42, 0.32), (0.70, 0.5), (0.42, 0.68)):
        return 0.0, 255
    return (1.0 if rounded_box(px, py, 0.5, 0.5, 0.36, 0.28, 0.08) <= 0 else 0.0), 255


def waiting(px, py):
    """Eight dots round the centre, the one at the top opaque and the others fading clockwise."""
    for i in range(8):
        a = math.radians(90 - 45 * i)
        cx, cy = 0.5 + 0.32 * math.cos(a), 0.5 - 0.32 * math.sin(a)
        if math.hypot(px - cx, py - cy) <= 0.085:
            return 1.0 - i * 0.11, 255
    return 0.0, 255


def draw(shape):
    rgba = bytearray(SIZE * SIZE * 4)
    for y in range(SIZE):
        for x in range(SIZE):
            alpha = 0.0
            for sy in range(SS):
                for sx in range(SS):
                    a, _ = shape((x + (sx + 0.5) / SS) / SIZE, (y + (sy + 0.5) / SS) / SIZE)
                    alpha += a
            alpha /= SS * SS
            o = (y * SIZE + x) * 4
            rgba[o:o + 4] = bytes((255, 255, 255, int(round(alpha * 255))))
    return rgba


if __name__ == "__main__":
    os.makedirs(OUT, exist_ok=True)
    for name, shape in (("video.png", video), ("waiting.png", waiting)):
        write_png(os.path.join(OUT, name), SIZE, SIZE, draw(shape))
