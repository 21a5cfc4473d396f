#!/usr/bin/env python3
"""The include graph of the source folders, read from the build's own dependency lists.

usage: tools/include_graph.py [BUILD_DIR]   (default: build; needs a Ninja build)

For every object file compiled from src/, ninja records each header the compiler opened. This
prints one line per pair of folders: the folder of the source file, the folder of a header it
reached (directly or through other headers), and how many source files do so. A line marked
"UP" runs against the layers below; there should be none.
"""
import collections
import os
import subprocess
import sys

# Lower layers first; a folder may reach its own layer's earlier folders and every lower layer.
LAYERS = [
    ["platform/engine"],
    ["platform/store", "platform/net", "platform/ads", "platform/notify"],
    ["platform/runner"],
    ["platform/sdl"],
    ["core"],
    ["outreach", "ui", "cow", "shop", "switcher"],
    # Side games: on core and ui only; the ads on core and ui too, reached by the yard.
    ["xo", "farm", "coop", "walk", "egg", "ads"],
    ["yard"],
    ["app"],
]
ORDER = [folder for layer in LAYERS for folder in layer]


def folder_of(path, root):
    path = os.path.realpath(path)
    src = os.path.join(root, "src") + os.sep
    if not path.startswith(src):
        return None
    parts = os.path.relpath(path, src).split(os.sep)
    folder = "/".join(parts[:2]) if parts[0] == "platform" else parts[0]
    return folder if folder in ORDER else None


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else "build"
    root = os.path.dirname(os.path.dirname(os.path.realpath(__file__)))
    text = subprocess.run(["ninja", "-C", build, "-t", "deps"], capture_output=True, text=True,
                          check=True).stdout
    edges = collections.defaultdict(set)
    source = None
    for line in text.splitlines():
        if not line.startswith(" "):
            source = None
            continue
        path = line.strip()
        if source is None:
            source = path if folder_of(path, root) else ""
            continue
        if not source:
            continue
        a, b = folder_of(source, root), folder_of(path, root)
        if b and a != b:
            edges[(a, b)].add(source)
    up = 0
    for (a, b) in sorted(edges, key=lambda e: (ORDER.index(e[0]), ORDER.index(e[1]))):
        against = ORDER.index(b) > ORDER.index(a)
        up += against
        print(f"{a:16} -> {b:16} {len(edges[(a, b)]):3} files{'  UP' if against else ''}")
    return 1 if up else 0


if __name__ == "__main__":
    sys.exit(main())
