#!/usr/bin/env python3
"""Builds the resource tree the game reads.

    python3 assets/build.py --out <build>/res [--stamp FILE] [--jobs N] [--force]

Each recipe module under recipes/ lists its targets: the files it writes (relative to the
resource root), the sources they depend on and a function that writes them. A target runs only
when one of its files is missing or older than one of its sources: its recipe, the art modules
it names and the helpers in lib/ it uses. Afterwards every path of manifest.txt must exist.
"""
import argparse
import concurrent.futures
import glob
import importlib
import os
import sys

sys.dont_write_bytecode = True   # keep the source tree free of caches
import time
import traceback

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)


class Target:
    """Files written together by one function. libs names the lib/ modules the function
    relies on (None: all of them), so that changing one helper rebuilds only its users."""

    def __init__(self, outputs, build, sources=(), libs=None):
        self.outputs = list(outputs)
        self.build = build
        self.sources = list(sources)
        if libs is None:
            self.sources += glob.glob(os.path.join(HERE, "lib", "*.py"))
        else:
            self.sources += [os.path.join(HERE, "lib", m + ".py") for m in libs]


def collect():
    targets = []
    for path in sorted(glob.glob(os.path.join(HERE, "recipes", "*.py"))):
        name = os.path.splitext(os.path.basename(path))[0]
        if name.startswith("_"):
            continue
        module = importlib.import_module("recipes." + name)
        for t in module.targets():
            t.sources = [path] + t.sources
            targets.append(t)
    seen = {}
    for t in targets:
        for o in t.outputs:
            if o in seen:
                raise SystemExit("two recipes write %s" % o)
            seen[o] = t
    return targets


def stale(target, out):
    newest = max(os.path.getmtime(s) for s in target.sources)
    for o in target.outputs:
        p = os.path.join(out, o)
        if not os.path.exists(p) or os.path.getmtime(p) < newest:
            return True
    return False


def run(target, out):
    for o in target.outputs:
        os.makedirs(os.path.dirname(os.path.join(out, o)), exist_ok=True)
    try:
        target.build(out)
    except Exception:
        # a half-written target must not look up to date next time
        for o in target.outputs:
            p = os.path.join(out, o)
            if os.path.exists(p):
                os.unlink(p)
        return "%s: %s" % (target.outputs[0], traceback.format_exc())
    missing = [o for o in target.outputs if not os.path.exists(os.path.join(out, o))]
    if missing:
        return "%s: not written" % ", ".join(missing)
    return None


def read_manifest(path):
    with open(path) as f:
        return [l.strip() for l in f if l.strip() and not l.lstrip().startswith("#")]


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--out", required=True)
    ap.add_argument("--stamp")
    ap.add_argument("--jobs", type=int, default=min(8, os.cpu_count() or 1))
    ap.add_argument("--force", action="store_true")
    args = ap.parse_args()
    out = os.path.abspath(args.out)
    os.makedirs(out, exist_ok=True)

    targets = collect()
    todo = [t for t in targets if args.force or stale(t, out)]
    started = time.time()
    errors = []
    with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
        for err in pool.map(lambda t: run(t, out), todo):
            if err:
                errors.append(err)
    for e in errors:
        print("assets: FAILED", e, file=sys.stderr)
    missing = [p for p in read_manifest(os.path.join(HERE, "manifest.txt"))
               if not os.path.exists(os.path.join(out, p))]
    for p in missing:
        print("assets: manifest names a file the build did not make:", p, file=sys.stderr)
    if errors or missing:
        return 1
    print("assets: %d of %d targets rebuilt in %.1f s" % (len(todo), len(targets),
                                                          time.time() - started))
    if args.stamp:
        with open(args.stamp, "w") as f:
            f.write("ok\n")
    return 0


if __name__ == "__main__":
    sys.exit(main())
