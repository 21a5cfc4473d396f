#!/usr/bin/env python3
"""Makes the hexagon puzzle's 240 levels: four worlds of sixty, boards of growing size and shape
cut into pieces, written as assets/Levels/World_W/Level_L.json in the game's level text form.

    tools/puzzle_levels.py [OUT_DIR]      (default: assets/Levels of this tree)
    tools/puzzle_levels.py --check        exit 1 if the files differ from what it would write

The same seed gives the same levels, so the files only change when this script does. Every board
is cut from its own cells, so it is solvable by construction; tests/puzzle proves it again with
the game's own parser and rules.
"""
import json
import math
import os
import random
import sys

WORLDS = 4
LEVELS = 60
SEED = 20261224

EDGE = 42.0
HEIGHT = 72.744

# Per world: slot counts from the first to the last level, piece sizes, blocked cells, extra
# pieces. Later worlds: bigger boards, bigger and more pieces, then blocked cells and decoys.
WORLD_RULES = {
    1: dict(slots=(9, 26), sizes=(2, 4), blocked=(0, 0), extra=(0, 0)),
    2: dict(slots=(22, 40), sizes=(3, 5), blocked=(0, 2), extra=(0, 0)),
    3: dict(slots=(34, 52), sizes=(3, 6), blocked=(1, 4), extra=(0, 1)),
    4: dict(slots=(46, 66), sizes=(4, 6), blocked=(2, 6), extra=(1, 2)),
}

# The tray: pieces drawn at half size, packed in reading order into rows no wider than the
# canvas, each tile kept well apart from the tiles of other pieces.
TRAY_SCALE = 0.5
TRAY_LEFT, TRAY_RIGHT = 60.0, 1020.0
TRAY_GAP = 1.7 * HEIGHT * TRAY_SCALE  # between tile centres of two pieces


def centre(col, row):
    """The cell-centre formula of the board (y up, odd columns half a cell higher)."""
    x = EDGE * (1 + 1.5 * col)
    y = HEIGHT * (row + (1.0 if col % 2 else 0.5))
    return x, y


def nearest_cell(x, y):
    col = max(0, round((x / EDGE - 1) / 1.5))
    row = max(0, round(y / HEIGHT - (1.0 if col % 2 else 0.5)))
    return col, row


def neighbours(cell):
    c, r = cell
    side = (r - 1, r) if c % 2 == 0 else (r, r + 1)
    out = [(c, r - 1), (c, r + 1)]
    for dc in (-1, 1):
        out += [(c + dc, side[0]), (c + dc, side[1])]
    return out


# --- Board shapes: a test on a point (x, y) in units of the board's radius ---

def hexagon(x, y):
    return abs(y) <= 0.87 and abs(x) * 0.87 + abs(y) * 0.5 <= 0.87


def circle(x, y):
    return x * x + y * y <= 1.0


def rectangle(x, y):
    return abs(x) <= 1.0 and abs(y) <= 0.8


def diamond(x, y):
    return abs(x) * 0.8 + abs(y) <= 1.0


def triangle(x, y):
    return y >= -0.75 and y <= 1.0 - 1.7 * abs(x) * 0.95


def heart(x, y):
    x, y = x * 1.15, y * 1.15 + 0.15
    return (x * x + y * y - 1) ** 3 - x * x * y ** 3 <= 0


def ring(x, y):
    return 0.3 <= x * x + y * y <= 1.0


def cross(x, y):
    return (abs(x) <= 0.4 and abs(y) <= 1.0) or (abs(y) <= 0.4 and abs(x) <= 1.0)


def hourglass(x, y):
    return abs(y) <= 0.95 and abs(x) <= 0.45 + 0.6 * abs(y)


def wide_hexagon(x, y):
    return hexagon(x * 0.8, y)


# Compact shapes for every board; the shapes with arms or a hole only once a board is big enough
# for them to read as a shape.
COMPACT = [hexagon, circle, rectangle, diamond, heart, triangle, wide_hexagon]
OPEN = [hourglass, cross, ring]
OPEN_FROM = 30


def connected(cells):
    cells = set(cells)
    if not cells:
        return True
    start = next(iter(cells))
    seen = {start}
    todo = [start]
    while todo:
        for n in neighbours(todo.pop()):
            if n in cells and n not in seen:
                seen.add(n)
                todo.append(n)
    return len(seen) == len(cells)


def largest_part(cells):
    cells = set(cells)
    best = set()
    while cells:
        start = cells.pop()
        part = {start}
        todo = [start]
        while todo:
            for n in neighbours(todo.pop()):
                if n in cells:
                    cells.remove(n)
                    part.add(n)
                    todo.append(n)
        if len(part) > len(best):
            best = part
    return best


def board_cells(shape, count, mirror):
    """The cells of `shape` (mirrored left to right if asked), grown until it has at least
    `count` cells, moved to start at 0."""
    grid = [(c, r) for c in range(-12, 13) for r in range(-12, 13)]
    radius = 60.0
    while True:
        cells = largest_part(
            cell for cell in grid
            if shape(mirror * (centre(*cell)[0] - centre(0, 0)[0]) / radius,
                     (centre(*cell)[1] - centre(0, 0)[1]) / radius))
        if len(cells) >= count:
            break
        radius += 4.0
    # Columns move by an even number only: an odd move would change the shape.
    min_col = min(c for c, _ in cells)
    min_col -= min_col % 2
    min_row = min(r for _, r in cells)
    return {(c - min_col, r - min_row) for c, r in cells}


def block_cells(cells, count, rng):
    """Blocks up to `count` inner cells whose loss leaves the free cells in one piece."""
    free = set(cells)
    blocked = set()
    inner = sorted(c for c in cells if all(n in cells for n in neighbours(c)))
    rng.shuffle(inner)
    for cell in inner:
        if len(blocked) == count:
            break
        if any(n in blocked for n in neighbours(cell)):
            continue
        if connected(free - {cell}):
            free.remove(cell)
            blocked.add(cell)
    return free, blocked


def free_degree(cell, free):
    return sum(n in free for n in neighbours(cell))


def cut(free, sizes, rng):
    """Cuts the free cells into connected pieces of sizes within `sizes` (as far as it can)."""
    smin, smax = sizes
    for _ in range(200):
        left = set(free)
        pieces = []
        while left:
            # Start where the cells are tightest, so no cell is left alone.
            low = min(free_degree(c, left) for c in left)
            start = rng.choice(sorted(c for c in left if free_degree(c, left) == low))
            size = rng.randint(smin, smax)
            piece = [start]
            left.remove(start)
            while len(piece) < size:
                options = sorted({n for c in piece for n in neighbours(c) if n in left})
                if not options:
                    break
                low = min(free_degree(c, left) for c in options)
                pick = rng.choice([c for c in options if free_degree(c, left) <= low + 1])
                piece.append(pick)
                left.remove(pick)
            pieces.append(piece)
        pieces = merge_small(pieces, smin, smax)
        if all(len(p) >= min(2, smin) for p in pieces):
            return pieces
    raise RuntimeError("cannot cut the board")


def merge_small(pieces, smin, smax):
    """Joins pieces smaller than `smin` to a neighbouring piece while it stays near `smax`."""
    changed = True
    while changed:
        changed = False
        for small in sorted(pieces, key=len):
            if len(small) >= smin:
                break
            cells = set(small)
            touching = [p for p in pieces if p is not small and
                        any(n in cells for c in p for n in neighbours(c))]
            touching = [p for p in touching if len(p) + len(small) <= smax + 1]
            if not touching:
                continue
            target = min(touching, key=len)
            target.extend(small)
            pieces.remove(small)
            changed = True
            break
    return pieces


def ordered(piece):
    """The piece's cells with its leftmost (then lowest) cell first: every other tile then lies
    in a column at or right of the first, which keeps the shape when the piece is moved."""
    return sorted(piece)


def extra_piece(free, sizes, rng):
    """A decoy: a piece of a shape cut from somewhere on the board."""
    start = rng.choice(sorted(free))
    piece = [start]
    size = rng.randint(*sizes)
    while len(piece) < size:
        options = sorted({n for c in piece for n in neighbours(c) if n in free and n not in piece})
        if not options:
            break
        piece.append(rng.choice(options))
    return piece


def tray_places(pieces):
    """Each piece's tray cell: the first place, row by row from the top and left to right, where
    its half-size tiles keep their distance from the pieces placed before."""
    placed = []  # (min x, max x, min y, max y, tiles) of each placed piece
    places = []
    top = 60
    for piece in pieces:
        first = centre(*piece[0])
        offsets = [((centre(*c)[0] - first[0]) * TRAY_SCALE, (centre(*c)[1] - first[1]) * TRAY_SCALE)
                   for c in piece]
        place = None
        for row in range(top, -200, -1):
            for col in range(0, 24):
                nx, ny = centre(col, row)
                tiles = [(nx + dx, ny + dy) for dx, dy in offsets]
                if min(x for x, _ in tiles) < TRAY_LEFT or max(x for x, _ in tiles) > TRAY_RIGHT:
                    continue
                if all(clear(tiles, other) for other in placed):
                    place = (col, row)
                    break
            if place:
                break
        xs = [x for x, _ in tiles]
        ys = [y for _, y in tiles]
        placed.append((min(xs), max(xs), min(ys), max(ys), tiles))
        places.append(place)
    # Rows move freely (every column moves alike); start at row 0.
    low = min(r for _, r in places)
    return [(c, r - low) for c, r in places]


def clear(tiles, other):
    x0, x1, y0, y1, other_tiles = other
    xs = [x for x, _ in tiles]
    ys = [y for _, y in tiles]
    if min(xs) > x1 + TRAY_GAP or max(xs) < x0 - TRAY_GAP or min(ys) > y1 + TRAY_GAP or \
            max(ys) < y0 - TRAY_GAP:
        return True
    return all((ax - bx) ** 2 + (ay - by) ** 2 >= TRAY_GAP ** 2
               for ax, ay in tiles for bx, by in other_tiles)


def cell_text(cell):
    return "%d,%d" % cell


def make_level(world, level, rng, previous):
    rules = WORLD_RULES[world]
    t = (level - 1) / (LEVELS - 1)
    lo, hi = rules["slots"]
    slots = round(lo + (hi - lo) * t) + rng.randint(-1, 1)
    blocked_count = round(rules["blocked"][0] + (rules["blocked"][1] - rules["blocked"][0]) * t)
    extra_count = round(rules["extra"][0] + (rules["extra"][1] - rules["extra"][0]) * t)
    shapes = COMPACT + (OPEN if slots >= OPEN_FROM else [])
    shape = rng.choice([s for s in shapes if s is not previous[0]])
    previous[0] = shape
    cells = board_cells(shape, slots + blocked_count, rng.choice((-1, 1)))
    free, blocked = block_cells(cells, blocked_count, rng)
    pieces = [ordered(p) for p in cut(free, rules["sizes"], rng)]
    extras = [ordered(extra_piece(free, rules["sizes"], rng)) for _ in range(extra_count)]

    # The tray holds the pieces in a shuffled order, the decoys among them.
    tray = [(p, False) for p in pieces] + [(p, True) for p in extras]
    rng.shuffle(tray)
    places = tray_places([p for p, _ in tray])

    positions = [cell_text(c) + (",1" if c in blocked else "") for c in sorted(cells)]
    texts = []
    for (piece, is_extra), place in zip(tray, places):
        parts = [cell_text(c) for c in piece] + [cell_text(place)]
        if is_extra:
            parts.append("r")
        texts.append("-".join(parts))
    return {"positions": "|".join(positions), "pieces": "|".join(texts)}


def level_files():
    """(relative path, file text) of every level, in order."""
    rng = random.Random(SEED)
    previous = [None]  # the shape of the level before, so that two in a row differ
    for world in range(1, WORLDS + 1):
        for level in range(1, LEVELS + 1):
            data = make_level(world, level, rng, previous)
            yield (os.path.join("World_%d" % world, "Level_%d.json" % level),
                   json.dumps(data, indent=1) + "\n")


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    default = os.path.join(here, "..", "assets", "Levels")
    if sys.argv[1:] == ["--check"]:
        stale = []
        for name, text in level_files():
            path = os.path.join(default, name)
            if not os.path.exists(path) or open(path).read() != text:
                stale.append(name)
        for name in stale:
            print("differs from the generator: " + name)
        sys.exit(1 if stale else 0)
    out = sys.argv[1] if len(sys.argv) > 1 else default
    for name, text in level_files():
        os.makedirs(os.path.dirname(os.path.join(out, name)), exist_ok=True)
        with open(os.path.join(out, name), "w") as f:
            f.write(text)
    print("wrote %d levels to %s" % (WORLDS * LEVELS, os.path.normpath(out)))


if __name__ == "__main__":
    main()
