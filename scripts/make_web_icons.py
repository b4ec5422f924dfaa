#!/usr/bin/env python3
"""Draws the page's home-screen icons into a folder: a storage unit with its orange door on the
yard's grass. icon-192.png and icon-512.png keep a margin of grass around the unit; the maskable
icon keeps the unit inside the middle 80 %, which a phone's mask leaves visible."""
import sys

from PIL import Image, ImageDraw

GRASS = (143, 209, 106)
WALL = (61, 123, 217)
ROOF = (41, 92, 170)
DOOR = (245, 160, 40)
SLAT = (214, 128, 22)
FENCE = (255, 255, 255)


def draw(size, inner, rounded):
    scale = 4  # drawn large, then scaled down for smooth edges
    s = size * scale
    image = Image.new("RGBA", (s, s), (0, 0, 0, 0))
    d = ImageDraw.Draw(image)
    radius = int(s * 0.22) if rounded else 0
    d.rounded_rectangle([0, 0, s - 1, s - 1], radius=radius, fill=GRASS)
    m = (1 - inner) / 2 * s
    w = s - 2 * m

    def box(x0, y0, x1, y1, colour):
        d.rectangle([m + x0 * w, m + y0 * w, m + x1 * w, m + y1 * w], fill=colour)

    box(0.10, 0.30, 0.90, 0.86, WALL)
    box(0.06, 0.22, 0.94, 0.32, ROOF)
    box(0.24, 0.44, 0.76, 0.86, DOOR)
    for i in range(5):
        y = 0.50 + i * 0.07
        box(0.24, y, 0.76, y + 0.015, SLAT)
    box(0.02, 0.86, 0.98, 0.90, FENCE)
    return image.resize((size, size), Image.LANCZOS)


def main(folder):
    draw(192, 0.78, True).save(f"{folder}/icon-192.png")
    draw(512, 0.78, True).save(f"{folder}/icon-512.png")
    draw(512, 0.62, False).save(f"{folder}/icon-maskable-512.png")


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit("usage: make_web_icons.py FOLDER")
    main(sys.argv[1])
