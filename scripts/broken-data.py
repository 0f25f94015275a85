#!/usr/bin/env python3
"""Plays journeys on copies of the resource tree with a seeded choice of files broken.

For every seed the copy loses, truncates or fills with garbage one file of each kind (layouts,
skeletons, atlases, pictures, property lists, curve files, sounds), then the journey plays on it.
A run is a fault when the game crashes, hangs, reports a sanitizer error, or floods the log (a
line naming a broken file more than once, or a warning or error line repeated that the unbroken
run does not repeat). A journey that does not finish is allowed: a broken file may stop it.

  scripts/broken-data.py --game BUILD/platform/desktop/quibbet --res BUILD/res \\
      --journey tests/e2e/home_dining.json [--journey ...] --seeds 1-20
"""
import argparse
import collections
import json
import os
import random
import re
import shutil
import subprocess
import sys
import tempfile

KINDS = ("layout", "skeleton", "atlas", "picture", "plist", "curve", "sound")
DAMAGES = ("delete", "truncate", "garbage")
# The game seed the journeys are written for: their draws (parasites, readings) follow it, and a
# seed here only chooses what breaks.
GAME_SEED = 1
LOG_LINE = re.compile(r"^([WE])/([^:]+): (.*)$")


def kind_of(relative, full):
    name = relative.lower()
    if name.endswith(".atlas"):
        return "atlas"
    if name.endswith((".png", ".jpg", ".jpeg")):
        return "picture"
    if name.endswith((".mp3", ".wav", ".ogg")):
        return "sound"
    if name.endswith(".json"):
        return "skeleton" if "/skeleton/" in "/" + name else "layout"
    if name.endswith(".plist"):
        with open(full, "rb") as f:
            return "curve" if b"<key>curves</key>" in f.read() else "plist"
    return None


def files_by_kind(res):
    kinds = collections.defaultdict(list)
    for folder, _, names in os.walk(res):
        for name in names:
            full = os.path.join(folder, name)
            relative = os.path.relpath(full, res)
            kind = kind_of(relative, full)
            if kind:
                kinds[kind].append(relative)
    for names in kinds.values():
        names.sort()
    return kinds


def choose(kinds, rng):
    """One file of each kind and the damage it gets."""
    return [(rng.choice(kinds[kind]), rng.choice(DAMAGES)) for kind in KINDS if kinds[kind]]


def copy_tree(res, to):
    """Hard links: cheap, and a broken file is unlinked before it is written."""
    for folder, _, names in os.walk(res):
        target = os.path.join(to, os.path.relpath(folder, res))
        os.makedirs(target, exist_ok=True)
        for name in names:
            os.link(os.path.join(folder, name), os.path.join(target, name))


def damage(path, how, rng):
    with open(path, "rb") as f:
        data = f.read()
    os.unlink(path)
    if how == "delete":
        return
    if how == "truncate":
        data = data[: len(data) // 2]
    else:
        data = bytes(rng.getrandbits(8) for _ in range(min(len(data), 4096) or 64))
    with open(path, "wb") as f:
        f.write(data)


def play(args, journey, res, work):
    report = os.path.join(work, "report.json")
    data_dir = os.path.join(work, "data")
    os.makedirs(data_dir, exist_ok=True)
    command = [args.game, "--headless", "--mute", "--seed", str(GAME_SEED), "--window", args.window, "--res", res,
               "--data-dir", data_dir, "--autoplay", journey, "--report", report]
    try:
        done = subprocess.run(command, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, timeout=args.timeout)
    except subprocess.TimeoutExpired:
        return None, "", None
    result = None
    if os.path.exists(report):
        with open(report) as f:
            result = json.load(f)
    return done.returncode, done.stderr.decode("utf-8", "replace"), result


def warning_lines(stderr):
    return [line for line in stderr.splitlines() if LOG_LINE.match(line)]


def repeated(lines):
    return {line: n for line, n in collections.Counter(lines).items() if n > 1}


def faults_of(returncode, stderr, result, broken, baseline_repeats):
    faults = []
    if returncode is None:
        return ["hang: no end within the time limit"]
    sanitizer = [line for line in stderr.splitlines()
                 if "ERROR: AddressSanitizer" in line or "ERROR: LeakSanitizer" in line or "runtime error:" in line]
    if sanitizer:
        faults.append("sanitizer: " + sanitizer[0].strip())
    if returncode < 0:
        faults.append("crash: signal %d" % -returncode)
    elif result is None:
        faults.append("crash: no report (exit status %d)" % returncode)
    lines = warning_lines(stderr)
    for relative, _ in broken:
        naming = [line for line in lines if relative in line]
        if len(naming) > 1:
            faults.append("flood: %d lines name %s, first: %s" % (len(naming), relative, naming[0]))
    for line, n in repeated(lines).items():
        if line not in baseline_repeats and not any(relative in line for relative, _ in broken):
            faults.append("flood: %d times: %s" % (n, line))
    return faults


def how_far(result):
    """Every step played (error lines judged only at the end), or where the journey stopped."""
    if not result:
        return "no report"
    failure = result.get("failure") or ""
    if result.get("passed") or failure.startswith("error logged"):
        return "every step played"
    return "stopped: " + failure


def seeds_of(text):
    seeds = []
    for part in text.split(","):
        first, _, last = part.partition("-")
        seeds.extend(range(int(first), int(last or first) + 1))
    return seeds


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--game", required=True)
    parser.add_argument("--res", required=True)
    parser.add_argument("--journey", action="append", required=True)
    parser.add_argument("--seeds", default="1-3", help="e.g. 1-20 or 4,7,9")
    parser.add_argument("--window", default="256x192")
    parser.add_argument("--timeout", type=float, default=600, help="seconds before a run counts as hung")
    parser.add_argument("--keep", help="keep each run's tree and log under this folder")
    parser.add_argument("--break", dest="always", action="append", default=[], metavar="FILE[:HOW]",
                        help="also break this resource-relative file in every run (HOW: %s)" % ", ".join(DAMAGES))
    args = parser.parse_args()

    kinds = files_by_kind(args.res)
    faulty_runs = 0
    for journey in args.journey:
        name = os.path.splitext(os.path.basename(journey))[0]
        with tempfile.TemporaryDirectory(prefix="qz-broken-") as scratch:
            returncode, stderr, result = play(args, journey, args.res, os.path.join(scratch, "unbroken"))
            if returncode != 0:
                print("%s: the unbroken run already fails (status %s); skipped" % (name, returncode))
                faulty_runs += 1
                continue
            baseline_repeats = repeated(warning_lines(stderr))
        for seed in seeds_of(args.seeds):
            rng = random.Random("%s/%d" % (name, seed))
            broken = choose(kinds, rng)
            for always in args.always:
                relative, _, how = always.partition(":")
                broken = [b for b in broken if b[0] != relative] + [(relative, how or "delete")]
            if args.keep:
                os.makedirs(args.keep, exist_ok=True)
            work = tempfile.mkdtemp(prefix="qz-broken-%s-%d-" % (name, seed), dir=args.keep)
            res = os.path.join(work, "res")
            copy_tree(args.res, res)
            for relative, how in broken:
                damage(os.path.join(res, relative), how, rng)
            returncode, stderr, result = play(args, journey, res, work)
            faults = faults_of(returncode, stderr, result, broken, baseline_repeats)
            reached = how_far(result)
            print("%s seed %d: %s; %s" % (name, seed, "FAULT" if faults else "ok", reached))
            for relative, how in broken:
                print("    %-8s %s" % (how, relative))
            for fault in faults:
                print("  ! " + fault)
            if faults:
                faulty_runs += 1
            if args.keep:
                with open(os.path.join(work, "stderr.txt"), "w") as f:
                    f.write(stderr)
            else:
                shutil.rmtree(work)
    print("%d faulty run(s)" % faulty_runs)
    return 1 if faulty_runs else 0


if __name__ == "__main__":
    sys.exit(main())
