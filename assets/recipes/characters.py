"""The nurse and the ambulance skeletons."""
import os

from build import Target
from art import characters


def _write(make, folder):
    def build(out):
        make().write(os.path.join(out, folder))
    return build


def targets():
    art = [os.path.join(os.path.dirname(__file__), "..", "art", "characters.py")]
    return [
        Target(["game/skeleton/hushi/hushi.%s" % e for e in ("json", "atlas", "png")],
               _write(characters.build_nurse, "game/skeleton/hushi"), art),
        Target(["game/skeleton/hushiche/hushiche.%s" % e for e in ("json", "atlas", "png")],
               _write(characters.build_car, "game/skeleton/hushiche"), art),
    ]
