#!/usr/bin/env python3
"""Start-up time and peak memory of the desktop game against a bare SDL window, under Xvfb.

    tools/desktop_startup.py BUILD_DIR [--runs 5] [-- extra meadowby arguments]

Each program is started RUNS times, alternating. Start-up is the time from starting the process
to its "first frame presented" line on stderr; the process then runs one more second, is asked to
quit (SIGTERM, which SDL turns into a quit) and its peak resident memory is read from wait4().
Prints the medians and the ratios game / bare.
"""
import argparse
import contextlib
import os
import select
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

MARKER = b"first frame presented"


def start_xvfb():
    read_end, write_end = os.pipe()
    xvfb = subprocess.Popen(
        ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "600x1000x24", "-nolisten", "tcp",
         "-noreset"],
        pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_end)
    number = b""
    deadline = time.monotonic() + 10
    while not number.endswith(b"\n") and time.monotonic() < deadline:
        ready, _, _ = select.select([read_end], [], [], 0.1)
        if ready:
            chunk = os.read(read_end, 32)
            if not chunk:
                break
            number += chunk
    os.close(read_end)
    if not number.endswith(b"\n"):
        xvfb.kill()
        sys.exit("Xvfb did not start")
    return xvfb, ":" + number.decode().strip()


@contextlib.contextmanager
def xvfb_session(prefix):
    """A private Xvfb display and a scratch folder, both gone afterwards: (display, folder)."""
    xvfb, display = start_xvfb()
    folder = tempfile.mkdtemp(prefix=prefix)
    try:
        yield display, folder
    finally:
        xvfb.terminate()
        xvfb.wait(5)
        shutil.rmtree(folder, ignore_errors=True)


def split_extra(argv):
    """The tool's own arguments and those after "--", for the game."""
    if "--" not in argv:
        return argv, []
    return argv[:argv.index("--")], argv[argv.index("--") + 1:]


def measuring_env(display):
    """The programs' environment: the private display, no sound device, the game's log on (the
    first-frame line is read from it)."""
    env = dict(os.environ, DISPLAY=display, SDL_AUDIODRIVER="dummy")
    env.pop("MEADOWBY_QUIET_LOG", None)
    return env


def wait_first_frame(proc, name):
    """Reads the process's stderr until its first-frame line; exits the tool after 20 s."""
    seen = b""
    deadline = time.monotonic() + 20
    while time.monotonic() < deadline:
        ready, _, _ = select.select([proc.stderr], [], [], 0.05)
        if ready:
            chunk = os.read(proc.stderr.fileno(), 4096)
            if not chunk:
                break
            seen += chunk
            if MARKER in seen:
                return
    proc.kill()
    os.wait4(proc.pid, 0)
    sys.exit(f"{name}: no first frame within 20 s:\n{seen.decode(errors='replace')}")


def measure(argv, env):
    """Returns (seconds to first frame, peak RSS in MiB, exit code)."""
    started = time.monotonic()
    proc = subprocess.Popen(argv, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    wait_first_frame(proc, argv[0])
    first = time.monotonic() - started
    time.sleep(1.0)
    proc.send_signal(signal.SIGTERM)
    # Drain stderr so the process cannot block on a full pipe while it shuts down.
    end = time.monotonic() + 10
    while time.monotonic() < end:
        ready, _, _ = select.select([proc.stderr], [], [], 0.05)
        if ready and not os.read(proc.stderr.fileno(), 4096):
            break
    _, status, usage = os.wait4(proc.pid, 0)
    code = os.waitstatus_to_exitcode(status)
    proc.returncode = code
    return first, usage.ru_maxrss / 1024.0, code


def game_and_bare(build_dir):
    """The game and the bare window in BUILD_DIR; exits naming what is not built."""
    game = os.path.join(build_dir, "meadowby")
    bare = os.path.join(build_dir, "bare_sdl_window")
    for p in (game, bare):
        if not os.access(p, os.X_OK):
            sys.exit(f"missing {p}: build the meadowby and bare_sdl_window targets first")
    return game, bare


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build_dir")
    parser.add_argument("--runs", type=int, default=5)
    own, extra = split_extra(sys.argv[1:])
    args = parser.parse_args(own)
    game, bare = game_and_bare(args.build_dir)

    with xvfb_session("mb-startup-") as (display, data):
        env = measuring_env(display)
        results = {"game": [], "bare": []}
        for _ in range(args.runs):
            results["game"].append(
                measure([game, "--data-dir", data, "--size", "540x960"] + extra, env))
            results["bare"].append(measure([bare], env))
        medians = {}
        for name, runs in results.items():
            times = [r[0] * 1000 for r in runs]
            rss = [r[1] for r in runs]
            codes = sorted({r[2] for r in runs})
            medians[name] = (statistics.median(times), statistics.median(rss))
            print(f"{name}: first frame {medians[name][0]:.0f} ms (runs: "
                  f"{', '.join(f'{t:.0f}' for t in times)}), peak RSS {medians[name][1]:.1f} MiB, "
                  f"exit codes {codes}")
        print(f"ratio game/bare: start-up {medians['game'][0] / medians['bare'][0]:.2f}x, "
              f"peak memory {medians['game'][1] / medians['bare'][1]:.2f}x")


if __name__ == "__main__":
    main()
