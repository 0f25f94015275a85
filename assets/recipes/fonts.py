"""The font every label is drawn with, shipped with the game so that every platform (a browser
has no system fonts to open) draws the same letters: Liberation Sans, metric-compatible with
Arial, from Debian's fonts-liberation."""
import os
import shutil

from build import Target

SYSTEM_FONT = "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf"
OUTPUT = "fonts/LiberationSans-Regular.ttf"


def targets():
    def copy(out):
        shutil.copyfile(SYSTEM_FONT, os.path.join(out, OUTPUT))
    return [Target([OUTPUT], copy, sources=[SYSTEM_FONT], libs=[])]
