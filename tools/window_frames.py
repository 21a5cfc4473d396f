#!/usr/bin/env python3
"""Frame times of a play script shown in a real window under Xvfb.

    tools/window_frames.py BUILD_DIR [--script tools/window_play_60s.play] [--runs 3]

Runs `meadowby --script SCRIPT --stats CSV` in a 540 x 960 window RUNS times (SDL_RENDER_DRIVER
is passed through: "software" for the software renderer) and prints, per run and as medians, the
median, 99th percentile and worst frame time (a frame's game step, drawing and present), from the
second frame on.
"""
import argparse
import csv
import os
import statistics
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from desktop_startup import xvfb_session  # noqa: E402


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser()
    parser.add_argument("build_dir")
    parser.add_argument("--script", default=os.path.join(here, "window_play_60s.play"))
    parser.add_argument("--runs", type=int, default=3)
    args = parser.parse_args()
    game = os.path.join(args.build_dir, "meadowby")
    with xvfb_session("mb-frames-") as (display, work):
        env = dict(os.environ, DISPLAY=display, SDL_AUDIODRIVER="dummy", MEADOWBY_QUIET_LOG="1")
        results = []
        for run in range(args.runs):
            out = os.path.join(work, f"frames{run}.csv")
            done = subprocess.run([game, "--script", args.script, "--size", "540x960",
                                   "--stats", out], env=env, capture_output=True, text=True)
            if done.returncode != 0:
                sys.exit(f"run {run}: exit {done.returncode}\n{done.stderr}")
            with open(out) as f:
                # The first frame is start-up (tools/desktop_startup.py), not an interval of play.
                times = sorted(float(row["frame_ms"]) for row in csv.DictReader(f)
                               if row["frame"] != "1")
            p99 = times[min(len(times) - 1, int(len(times) * 0.99))]
            results.append((statistics.median(times), p99, times[-1], len(times)))
            print(f"run {run}: {len(times)} frames, median {results[-1][0]:.2f} ms, "
                  f"p99 {p99:.2f} ms, worst {times[-1]:.2f} ms")
        med = [statistics.median(r[i] for r in results) for i in range(3)]
        driver = env.get("SDL_RENDER_DRIVER", "default")
        print(f"medians ({driver}): frame {med[0]:.2f} ms, p99 {med[1]:.2f} ms, "
              f"worst {med[2]:.2f} ms")


if __name__ == "__main__":
    main()
