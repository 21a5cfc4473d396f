#!/usr/bin/env python3
"""Draws one contact sheet per world of the puzzle's levels, each board with its solution's
pieces in their own colours, blocked cells dark and extra pieces listed as dots below, so that
the levels can be looked at side by side.

    tools/puzzle_level_sheet.py OUT_DIR [LEVELS_DIR]
"""
import json
import math
import os
import struct
import sys
import zlib

EDGE = 5.0  # pixels per cell edge
TILE_W, TILE_H = 150, 130
COLS, ROWS = 10, 6
PALETTE = [(239, 83, 80), (255, 167, 38), (255, 238, 88), (102, 187, 106), (38, 198, 218),
           (66, 165, 245), (126, 87, 194), (236, 64, 122), (141, 110, 99), (212, 225, 87),
           (255, 112, 67), (77, 182, 172), (149, 117, 205), (240, 98, 146), (174, 213, 129),
           (100, 181, 246), (255, 202, 40), (129, 199, 132)]


def write_png(path, width, height, pixels):
    raw = b"".join(b"\0" + bytes(pixels[y * width * 3:(y + 1) * width * 3]) for y in range(height))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(raw, 9)))
        f.write(chunk(b"IEND", b""))


def centre(col, row):
    return EDGE * (1 + 1.5 * col), EDGE * math.sqrt(3) * (row + (1.0 if col % 2 else 0.5))


def hexagon(pixels, width, cx, cy, colour):
    h = EDGE * math.sqrt(3) / 2 - 0.4
    for y in range(int(cy - h), int(cy + h) + 1):
        for x in range(int(cx - EDGE), int(cx + EDGE) + 1):
            dx, dy = abs(x + 0.5 - cx), abs(y + 0.5 - cy)
            if dy <= h and math.sqrt(3) * dx + dy <= math.sqrt(3) * (EDGE - 0.6):
                i = (y * width + x) * 3
                pixels[i:i + 3] = colour


def draw_level(pixels, width, ox, oy, level):
    cells = [p.split(",") for p in level["positions"].split("|")]
    pieces = [p.split("-") for p in level["pieces"].split("|")]
    colour_of = {}
    extras = 0
    for i, parts in enumerate(pieces):
        if parts[-1] == "r":
            extras += 1
            continue
        for part in parts[:-1]:
            colour_of[tuple(map(int, part.split(",")[:2]))] = PALETTE[i % len(PALETTE)]
    xs = [centre(int(c[0]), int(c[1]))[0] for c in cells]
    ys = [centre(int(c[0]), int(c[1]))[1] for c in cells]
    shift_x = ox + TILE_W / 2 - (min(xs) + max(xs)) / 2
    shift_y = oy + (TILE_H - 12) / 2 + (min(ys) + max(ys)) / 2  # y up on the board, down here
    for c in cells:
        cell = (int(c[0]), int(c[1]))
        x, y = centre(*cell)
        colour = (70, 70, 80) if len(c) > 2 else colour_of.get(cell, (255, 255, 255))
        hexagon(pixels, width, shift_x + x, shift_y - y, colour)
    for k in range(extras):
        hexagon(pixels, width, ox + 10 + 12 * k, oy + TILE_H - 8, (40, 40, 40))


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = sys.argv[1]
    levels = sys.argv[2] if len(sys.argv) > 2 else os.path.join(here, "..", "assets", "Levels")
    os.makedirs(out, exist_ok=True)
    width, height = TILE_W * COLS, TILE_H * ROWS
    for world in range(1, 5):
        pixels = bytearray([200, 230, 245] * (width * height))
        for n in range(COLS * ROWS):
            with open(os.path.join(levels, "World_%d" % world, "Level_%d.json" % (n + 1))) as f:
                draw_level(pixels, width, TILE_W * (n % COLS), TILE_H * (n // COLS), json.load(f))
        write_png(os.path.join(out, "puzzle_levels_world_%d.png" % world), width, height, pixels)


if __name__ == "__main__":
    main()
