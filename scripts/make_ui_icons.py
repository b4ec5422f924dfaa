#!/usr/bin/env python3
"""Draws the game's UI icons (assets/ui/*.png) from simple shapes, antialiased by supersampling.

Run again after changing a shape: python3 scripts/make_ui_icons.py
"""
import math
import os
import struct
import zlib

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "ui")
SS = 4  # samples per pixel along each axis

INK = (43, 45, 66)      # outline
WHITE = (255, 255, 255)


def write_png(path, width, height, rgba):
    raw = b"".join(b"\x00" + bytes(rgba[y * width * 4:(y + 1) * width * 4]) for y in range(height))

    def chunk(kind, data):
        c = struct.pack(">I", len(data)) + kind + data
        return c + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


# Signed distances (negative inside), in units of the image size.
def capsule(px, py, ax, ay, bx, by, r):
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy or 1e-9)))
    return math.hypot(px - ax - t * dx, py - ay - t * dy) - r


def rounded_box(px, py, cx, cy, hw, hh, r):
    qx, qy = abs(px - cx) - hw + r, abs(py - cy) - hh + r
    return math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0) - r


def polygon(px, py, pts):
    d = float("inf")
    inside = False
    n = len(pts)
    for i in range(n):
        ax, ay = pts[i]
        bx, by = pts[(i + 1) % n]
        d = min(d, capsule(px, py, ax, ay, bx, by, 0.0))
        if (ay > py) != (by > py) and px < (bx - ax) * (py - ay) / (by - ay) + ax:
            inside = not inside
    return -d if inside else d


def render(size, layers):
    """layers: (sdf, colour, alpha) drawn in order; each sdf(x, y) -> distance."""
    rgba = bytearray(size * size * 4)
    for y in range(size):
        for x in range(size):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in range(SS):
                for sx in range(SS):
                    u = (x + (sx + 0.5) / SS) / size
                    v = (y + (sy + 0.5) / SS) / size
                    col, a = None, 0.0
                    for sdf, c, alpha in layers:
                        if sdf(u, v) < 0:
                            col, a = c, alpha if col is None else alpha + a * (1 - alpha)
                            col = c
                    if col is not None:
                        for i in range(3):
                            acc[i] += col[i] * a
                        acc[3] += a
            n = SS * SS
            o = (y * size + x) * 4
            if acc[3] > 0:
                for i in range(3):
                    rgba[o + i] = min(255, int(acc[i] / acc[3] + 0.5))
            rgba[o + 3] = min(255, int(255 * acc[3] / n + 0.5))
    return rgba


def hand():
    # A pointing hand, index finger up, with a tap ripple over the fingertip.
    def shape(u, v):
        return min(
            rounded_box(u, v, 0.53, 0.66, 0.17, 0.15, 0.08),
            capsule(u, v, 0.45, 0.24, 0.45, 0.60, 0.062),    # index finger
            capsule(u, v, 0.555, 0.50, 0.555, 0.58, 0.058),  # folded fingers
            capsule(u, v, 0.645, 0.52, 0.645, 0.60, 0.054),
            capsule(u, v, 0.72, 0.56, 0.72, 0.63, 0.048),
            capsule(u, v, 0.37, 0.70, 0.30, 0.58, 0.058),    # thumb
        )

    def cuff(u, v):
        return rounded_box(u, v, 0.55, 0.88, 0.15, 0.055, 0.03)

    def ripple(u, v):
        return abs(math.hypot(u - 0.45, v - 0.17) - 0.11) - 0.014

    outline = 0.024
    return render(256, [
        (ripple, WHITE, 0.85),
        (lambda u, v: min(shape(u, v), cuff(u, v)) - outline, INK, 1.0),
        (shape, WHITE, 1.0),
        (cuff, (120, 170, 255), 1.0),
    ])


def arrows():
    # Four arrows pointing away from the centre: drag in any direction.
    def arrow(u, v, angle):
        c, s = math.cos(angle), math.sin(angle)

        def local(x, y):  # arrow along +x, from the centre
            return 0.5 + x * c - y * s, 0.5 + x * s + y * c

        head = [local(0.47, 0.0), local(0.33, -0.11), local(0.33, 0.11)]
        d_head = polygon(u, v, head)
        sx0, sy0 = local(0.22, 0.0)
        sx1, sy1 = local(0.35, 0.0)
        return min(d_head, capsule(u, v, sx0, sy0, sx1, sy1, 0.045))

    def all_arrows(u, v):
        return min(arrow(u, v, k * math.pi / 2) for k in range(4))

    return render(320, [
        (lambda u, v: all_arrows(u, v) - 0.02, INK, 0.9),
        (all_arrows, WHITE, 1.0),
    ])


def main():
    os.makedirs(OUT, exist_ok=True)
    write_png(os.path.join(OUT, "hand.png"), 256, 256, hand())
    write_png(os.path.join(OUT, "move_arrows.png"), 320, 320, arrows())


if __name__ == "__main__":
    main()
