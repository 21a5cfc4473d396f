#!/usr/bin/env python3
"""CPU the desktop game uses when left alone, against the bare SDL window, under Xvfb.

    tools/idle_cpu.py BUILD_DIR [--runs 3] [--seconds 20] [--state focused|unfocused|hidden]
                      [-- extra meadowby arguments]

Each program is started RUNS times, alternating, with SDL_RENDER_DRIVER passed through (set it to
"software" for the software renderer). After its first frame and two seconds to settle, the
window is put in STATE (focused: given the keyboard focus; unfocused: the focus goes to another
bare window; hidden: unmapped) and the process's CPU time (user + system, all threads) is read
from /proc over SECONDS. Prints the medians in percent of one core and the ratio game / bare.
"""
import argparse
import os
import signal
import statistics
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from desktop_startup import (game_and_bare, measuring_env, split_extra,  # noqa: E402
                             wait_first_frame, xvfb_session)


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def window_of(pid, display):
    env = dict(os.environ, DISPLAY=display)
    for _ in range(100):
        out = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(pid)], env=env,
                             capture_output=True, text=True).stdout.split()
        if out:
            return out[-1]
        time.sleep(0.1)
    sys.exit(f"no window for process {pid}")


def measure(argv, env, display, state, seconds, bare):
    proc = subprocess.Popen(argv, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    thief = None
    try:
        wait_first_frame(proc, argv[0])
        # Keeps the pipe from filling while the program logs.
        drain = subprocess.Popen(["cat"], stdin=proc.stderr, stdout=subprocess.DEVNULL)
        xenv = dict(os.environ, DISPLAY=display)
        window = window_of(proc.pid, display)
        if state == "hidden":
            subprocess.run(["xdotool", "windowunmap", "--sync", window], env=xenv, check=True)
        elif state == "unfocused":
            thief = subprocess.Popen([bare], env=env, stdout=subprocess.DEVNULL,
                                     stderr=subprocess.DEVNULL)
            other = window_of(thief.pid, display)
            subprocess.run(["xdotool", "windowsize", other, "20", "20"], env=xenv, check=True)
            subprocess.run(["xdotool", "windowfocus", "--sync", other], env=xenv, check=True)
        else:
            subprocess.run(["xdotool", "windowfocus", "--sync", window], env=xenv, check=True)
        time.sleep(2)
        before = cpu_seconds(proc.pid)
        time.sleep(seconds)
        used = cpu_seconds(proc.pid) - before
        return used / seconds * 100
    finally:
        if thief:
            thief.terminate()
            thief.wait(10)
        proc.send_signal(signal.SIGTERM)
        try:
            proc.wait(10)
        except subprocess.TimeoutExpired:
            proc.kill()
            proc.wait()


def main():
    own, extra = split_extra(sys.argv[1:])
    parser = argparse.ArgumentParser()
    parser.add_argument("build_dir")
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--seconds", type=float, default=20)
    parser.add_argument("--state", choices=["focused", "unfocused", "hidden"], default="focused")
    args = parser.parse_args(own)
    game, bare = game_and_bare(args.build_dir)

    with xvfb_session("mb-idle-") as (display, data):
        env = measuring_env(display)
        runs = {"game": [], "bare": []}
        for _ in range(args.runs):
            runs["game"].append(measure([game, "--data-dir", data, "--size", "540x960"] + extra,
                                        env, display, args.state, args.seconds, bare))
            runs["bare"].append(measure([bare], env, display, args.state, args.seconds, bare))
        med = {k: statistics.median(v) for k, v in runs.items()}
        driver = env.get("SDL_RENDER_DRIVER", "default")
        for k, v in runs.items():
            print(f"{k} ({driver}, {args.state}): {med[k]:.1f} % of a core "
                  f"(runs: {', '.join(f'{x:.1f}' for x in v)})")
        print(f"ratio game/bare: {med['game'] / med['bare']:.2f}x" if med["bare"] > 0 else
              "bare used no CPU")


if __name__ == "__main__":
    main()
