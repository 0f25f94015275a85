"""Every sound the game plays: voice lines, effects, the toys' tunes and four music loops."""
import os
import random

from build import Target
from lib import sound
from lib.sound import part, note_freq

# Voice lines: key -> words. The nurse talks to the child; the puppies introduce themselves.
VOICES = {
    "P000_1": "Hello! Welcome to the puppy clinic!",
    "P001_1": "Hi, I'm Buck!",
    "P001_2": "Hi, I'm Kuby!",
    "P001_3": "Hi, I'm Vodod!",
    "P001_4": "Hi, I'm Yomi!",
    "P001_5": "Hi, I'm Cara!",
    "P001_6": "Hi, I'm Rorer!",
    "P001_7": "Which puppy needs your help? Tap one to choose!",
    "P002_1": "Oh no, Buck is hurt! Tap the screen to call the ambulance!",
    "P002_2": "Kuby is locked in a cage! Let's get him out!",
    "P002_3": "Vodod is stuck up in the tree! Let's bring the ladder!",
    "P002_4": "Poor Yomi was scratched by the big dogs. Let's help her!",
    "P002_5": "Cara fell into the drain! Use the crane to lift her out!",
    "P002_6": "Hold on, little puppy, we are coming!",
    "P002_7": "Move the stick, then press the button!",
    "P002_8": "Great catch!",
    "P002_9": "Now dry Cara with the towel!",
    "P002_10": "Fire! Rorer is scared. Let's put out the fire!",
    "P002_11": "Hooray! You saved the puppy!",
    "P003_1": "Oh, so muddy! Let's give the puppy a bath.",
    "P003_2": "Rub on some shampoo to make lots of bubbles!",
    "P003_3": "Now rinse off the bubbles with water!",
    "P003_4": "All clean! What a fluffy puppy!",
    "P004_1": "Are you hungry? Let's eat something yummy!",
    "P004_2": "Yummy! That was delicious!",
    "P005_1": "Welcome to the book room! Here are all the puppies you helped.",
    "P005_2": "Tap a puppy to play its story again!",
    "P006_1": "Let's play with the toys!",
    "P006_2": "Wow, well done!",
    "P006_3": "Yay! This is so much fun!",
    "P006_4": "Drag a toy over to play with the puppy!",
    "P007_1": "What a sunny day! Let's take some photos.",
    "P007_2": "Tap the camera to take a photo!",
    "P007_3": "Say cheese!",
    "P007_4": "Take a photo together with your puppy!",
    "P008_1": "Looking good!",
    "P008_2": "Let's dress up the puppy!",
    "P008_3": "So pretty!",
    "P008_4": "What a stylish puppy!",
    "P009_1": "Welcome to the clinic! Let's check the puppy.",
    "P009_2": "Pull a tool out of the tray to start.",
    "P009_3": "I found the problem! Let's make it better.",
    "P009_4": "Good job! Now the next tool.",
    "P009_5": "Just one more to go!",
    "P009_6": "Hooray! The puppy is all better!",
    "P010_1": "Good news, everything is fine!",
}


# Effect generators: each returns (layers, tail effects) for lib.sound.effect ----------------
def pop(f0=600, f1=950, d=0.09):
    return [part("%.2f sine %d:%d" % (d, f0, f1), "fade q 0.003 %.2f 0.05" % d)], ""


def chime(notes, step=0.09, d=0.5, kind="sine"):
    layers = [part("%.2f %s %.1f" % (d, kind, note_freq(n)), "fade q 0.005 %.2f %.2f"
                   % (d, d * 0.9), delay=i * step, gain=0.8) for i, n in enumerate(notes)]
    return layers, "reverb 30"


def sweep(f0, f1, d, kind="sine", tail=""):
    return [part("%.2f %s %d:%d" % (d, kind, f0, f1), "fade q 0.01 %.2f 0.08" % d)], tail


def noise(d, colour="pinknoise", band=None, tail="", fade_in=0.01, fade_out=0.1):
    fx = "fade q %.2f %.2f %.2f" % (fade_in, d, fade_out)
    if band:
        fx = "sinc %d-%d " % band + fx
    return [part("%.2f %s" % (d, colour), fx)], tail


def bark(pitch=1.0, count=1, gap=0.22):
    layers = []
    for i in range(count):
        f0, f1 = 640 * pitch, 380 * pitch
        layers.append(part("0.16 sawtooth %d:%d synth 0.16 pinknoise mix" % (f0, f1),
                           "lowpass 2400 highpass 280 overdrive 5 fade q 0.005 0.16 0.08",
                           delay=i * gap))
    return layers, ""


def whimper(pitch=1.0, d=0.7):
    return [part("%.2f sine %d:%d" % (d, 1300 * pitch, 800 * pitch),
                 "tremolo 9 40 fade q 0.05 %.2f 0.2" % d)], "lowpass 3000"


def thud(f=90, d=0.25):
    return [part("%.2f sine %d:%d" % (d, f * 1.6, f), "fade q 0.002 %.2f 0.2" % d),
            part("0.06 brownnoise", "lowpass 600 fade q 0.002 0.06 0.05", gain=0.6)], ""


def knocks(n=3, gap=0.18, f=140):
    layers = []
    for i in range(n):
        layers.append(part("0.1 sine %d:%d" % (f * 1.5, f), "fade q 0.002 0.1 0.08",
                           delay=i * gap))
        layers.append(part("0.04 brownnoise", "lowpass 900 fade q 0.002 0.04 0.03",
                           delay=i * gap, gain=0.5))
    return layers, ""


def ticks(n=1, gap=0.12, f=2400):
    return [part("0.02 square %d" % f, "highpass 1500 fade q 0.001 0.02 0.015",
                 delay=i * gap, gain=0.6) for i in range(n)], ""


def siren(d=1.6, lo=650, hi=900):
    layers = []
    t = 0.0
    i = 0
    while t < d:
        layers.append(part("0.4 square %d" % (hi if i % 2 == 0 else lo),
                           "lowpass 2200 fade q 0.02 0.4 0.02", delay=t, gain=0.5))
        t += 0.4
        i += 1
    return layers, ""


def engine(d=1.2):
    return [part("%.2f sawtooth 70:90 synth %.2f brownnoise mix" % (d, d),
                 "lowpass 500 tremolo 18 50 fade q 0.1 %.2f 0.3" % d)], ""


def water(d=1.5, loop=False):
    fo = 0.02 if loop else 0.3
    return [part("%.2f pinknoise" % d, "sinc 400-4000 tremolo 7 60 fade q 0.02 %.2f %.2f"
                 % (d, fo))], ""


def splash():
    return [part("0.5 whitenoise", "sinc 300-5000 fade q 0.005 0.5 0.45"),
            part("0.3 sine 400:180", "fade q 0.005 0.3 0.25", gain=0.5)], ""


def crackle(d=2.0):
    return [part("%.2f brownnoise" % d, "lowpass 900 fade q 0.05 %.2f 0.05" % d),
            part("%.2f whitenoise" % d, "sinc 2000-6000 tremolo 13 90 fade q 0.05 %.2f 0.05"
                 % d, gain=0.3)], ""


def spray(d=1.0):
    return [part("%.2f whitenoise" % d, "sinc 1500-9000 fade q 0.05 %.2f 0.1" % d)], ""


def beep(f=1000, n=1, gap=0.25, d=0.12):
    return [part("%.2f sine %d" % (d, f), "fade q 0.005 %.2f 0.02" % d, delay=i * gap)
            for i in range(n)], ""


def boing():
    return [part("0.45 sine 180:520", "tremolo 14 60 fade q 0.005 0.45 0.3")], ""


def shutter():
    return [part("0.03 whitenoise", "highpass 1800 fade q 0.001 0.03 0.02"),
            part("0.05 whitenoise", "sinc 900-6000 fade q 0.001 0.05 0.04", delay=0.09)], ""


def zip_(d=0.4):
    return [part("%.2f square 60:240" % d, "lowpass 3000 tremolo 40 80 fade q 0.01 %.2f 0.05"
                 % d, gain=0.5)], ""


def fanfare():
    return chime(["C5", "E5", "G5", "C6", "G5", "C6"], step=0.11, d=0.6, kind="triangle")


EFFECTS = {
    "button": pop(),
    "close": pop(900, 520),
    "camera": shutter(),
    # general interface sounds
    "sfx_general_01": noise(0.45, band=(400, 3000), fade_in=0.2, fade_out=0.2),
    "sfx_general_02": chime(["E6", "G6", "B6", "E7"], step=0.06, d=0.4),
    "sfx_general_03": pop(420, 760, 0.07),
    "sfx_general_04": sweep(300, 1100, 0.3, "triangle"),
    "sfx_general_05": sweep(1100, 300, 0.3, "triangle"),
    "sfx_general_06": fanfare(),
    "sfx_general_07": boing(),
    "sfx_general_08": chime(["A6"], d=0.6),
    "sfx_general_09": noise(0.3, "whitenoise", band=(800, 6000), fade_in=0.1, fade_out=0.15),
    "sfx_general_10": ticks(2, 0.08),
    "sfx_general_11": chime(["C7", "G6", "E7", "C7"], step=0.05, d=0.35),
    # puppies
    "sfx_dog_1": bark(1.0, 2),
    "sfx_dog_2": bark(1.35, 1),
    "sfx_dog_3": whimper(1.0),
    "sfx_dog_4": whimper(1.2, 1.0),
    "sfx_dog_5": noise(0.6, band=(500, 2500), tail="tremolo 5 90"),
    "sfx_dog_6": noise(0.35, band=(1500, 6000), tail="tremolo 10 80"),
    "sfx_dog_7": bark(0.8, 3, 0.18),
    "sfx_dog_8": [[part("0.9 sine 600:900 synth 0.9 sine fmod 5", "fade q 0.1 0.9 0.4")], ""],
    "sfx_dog_9": [[part("0.6 sine 420:300", "tremolo 30 40 fade q 0.1 0.6 0.3")], ""],
    "sfx_dog_10": bark(0.75, 2, 0.3),
    # rescues
    "sfx_save1_01": siren(1.6),
    "sfx_save1_02": engine(1.5),
    "sfx_save1_03": zip_(0.6),
    "sfx_save1_04": thud(110),
    "sfx_save1_05": siren(2.0, 600, 850),
    "sfx_save1_06": fanfare(),
    "sfx_save2_01": engine(1.2),
    "sfx_save2_02": knocks(3),
    "sfx_save2_02_1": thud(70, 0.35),
    "sfx_save2_03": ticks(3, 0.1, 1800),
    "sfx_save2_04": zip_(0.3),
    "sfx_save2_05": ticks(1, 0.1, 2600),
    "sfx_save2_06": [[part("0.5 sawtooth 120:90", "lowpass 1200 tremolo 25 70 fade q 0.02 0.5 0.1"),
                      part("0.6 sine 1568", "fade q 0.005 0.6 0.5", delay=0.45, gain=0.6)], ""],
    "sfx_save2_07": chime(["G5", "C6", "E6"], step=0.1),
    "sfx_save2_08": fanfare(),
    "sfx_save3_01": noise(1.2, band=(1200, 7000), tail="tremolo 6 70", fade_in=0.2,
                          fade_out=0.4),
    "sfx_save3_02": noise(3.0, band=(200, 1500), tail="tremolo 0.7 60", fade_in=0.05,
                          fade_out=0.05),
    "sfx_save3_03": knocks(4, 0.12, 220),
    "sfx_save3_04": fanfare(),
    "sfx_save3_05": sweep(900, 300, 0.5, "triangle"),
    "sfx_save4_1": whimper(0.9, 0.8),
    "sfx_save4_2": noise(0.5, "whitenoise", band=(2000, 8000)),
    "sfx_save4_3": pop(500, 800, 0.12),
    "sfx_save4_4": chime(["C6", "E6", "G6"], step=0.08),
    "sfx_save5_1": splash(),
    "sfx_save5_2": water(1.2),
    "sfx_save5_4": zip_(0.5),
    "sfx_save5_5": [[part("0.2 square 300:200", "lowpass 1500 fade q 0.005 0.2 0.05"),
                     part("0.06 brownnoise", "fade q 0.001 0.06 0.05", delay=0.18)], ""],
    "sfx_save5_7": knocks(4, 0.25, 160),
    "sfx_save5_8": noise(1.0, band=(600, 3500), tail="tremolo 8 80"),
    "sfx_save6_1": engine(1.0),
    "sfx_save6_2": crackle(2.5),
    "sfx_save6_3": spray(1.2),
    "sfx_save6_4": sweep(1200, 200, 0.7, "sine", "reverb 40"),
    # home
    "sfx_room": noise(0.4, band=(300, 2500), fade_in=0.15, fade_out=0.2),
    "sfx_bathroom_1": chime(["E6", "B6"], step=0.05, d=0.3),
    "sfx_bathroom_2": water(2.0, loop=True),
    "sfx_bathroom_3": noise(1.5, band=(400, 2500), tail="tremolo 4 70", fade_in=0.02,
                            fade_out=0.02),
    "sfx_bathroom_4": noise(2.0, "pinknoise", band=(300, 5000), fade_in=0.02, fade_out=0.02),
    "sfx_bathroom_5": pop(900, 1500, 0.06),
    "sfx_bathroom_6": chime(["G6", "C7", "E7"], step=0.06),
    "sfx_dining_1": pop(300, 500, 0.1),
    "sfx_dining_2": [[part("0.08 brownnoise", "lowpass 1500 fade q 0.002 0.08 0.05", delay=d)
                      for d in (0, 0.16, 0.32)], ""],
    "sfx_dining_3": [[part("0.12 sine 400:700", "fade q 0.005 0.12 0.06", delay=d)
                      for d in (0, 0.25)], ""],
    "sfx_livingroom_1": sweep(400, 1200, 0.35, "triangle"),
    "sfx_livingroom_2": noise(0.35, "whitenoise", band=(800, 5000), fade_in=0.05,
                              fade_out=0.2),
    "sfx_livingroom_3": boing(),
    "sfx_livingroom_4": pop(350, 600, 0.1),
    "sfx_livingroom_5": ticks(6, 0.07, 2000),
    "sfx_livingroom_6": [[part("0.6 square 200:420",
                               "lowpass 1800 tremolo 30 60 fade q 0.01 0.6 0.1")], ""],
    "sfx_livingroom_7": sweep(1400, 500, 0.4, "sine"),
    "sfx_camera_1": beep(1400, 1, d=0.08),
    "sfx_camera_2": shutter(),
    "sfx_bedroom_1": chime(["C6", "G6"], step=0.07),
    "sfx_bedroom_2": chime(["E6", "A6"], step=0.07),
    "sfx_study_1": pop(700, 1000, 0.08),
    "sfx_study_2": noise(0.3, band=(1000, 5000), fade_in=0.05, fade_out=0.15),
    "sfx_study_3": chime(["C6", "E6", "G6", "C7"], step=0.08),
    # clinic
    "sfx_toolfinish": chime(["G5", "C6", "E6", "G6"], step=0.07, d=0.5, kind="triangle"),
    "sfx_glove_1": noise(0.25, band=(1500, 7000), fade_in=0.05, fade_out=0.1),
    "sfx_glove_2": noise(0.8, band=(800, 4000), tail="tremolo 9 70"),
    "sfx_glove_3": pop(500, 300, 0.1),
    "sfx_glove_4": spray(0.6),
    "sfx_glove_5": chime(["E6", "G6"], step=0.06),
    "sfx_glove_6": pop(800, 1200, 0.08),
    "sfx_glove_7": noise(0.4, band=(600, 3000), tail="tremolo 12 60"),
    "sfx_magnifying_1": sweep(500, 1500, 0.25, "sine"),
    "sfx_magnifying_2": sweep(1500, 500, 0.25, "sine"),
    "sfx_magnifying_3": chime(["D6", "A6"], step=0.06),
    "sfx_magnifying_4": noise(0.6, "pinknoise", band=(300, 2000), tail="tremolo 6 50"),
    "sfx_magnifying_4_1": noise(0.6, "pinknoise", band=(500, 3000), tail="tremolo 9 50"),
    "sfx_magnifying_5": spray(0.5),
    "sfx_magnifying_6": chime(["C6", "E6", "G6"], step=0.07),
    "sfx_electrocardiogram_1": beep(1000, 1),
    "sfx_electrocardiogram_1_1": beep(1200, 2, 0.15, 0.06),
    "sfx_electrocardiogram_2": beep(880, 4, 0.75, 0.1),
    "sfx_electrocardiogram_3": beep(700, 6, 0.5, 0.1),
    "sfx_electrocardiogram_4": beep(600, 1, d=0.6),
    "sfx_electrocardiogram_5": [[part("0.1 brownnoise", "lowpass 1200 fade q 0.002 0.1 0.05",
                                      delay=d) for d in (0, 0.2)], ""],
    "sfx_thermometer_1": sweep(600, 1000, 0.15),
    "sfx_thermometer_2": ticks(8, 0.1, 2200),
    "sfx_thermometer_3": whimper(1.4, 0.6),
    "sfx_thermometer_4": noise(0.7, band=(400, 2000), tail="tremolo 4 90"),
    "sfx_thermometer_5": beep(1500, 3, 0.12, 0.06),
    "sfx_X-ray_1": sweep(200, 600, 0.6, "sawtooth", "lowpass 1500"),
    "sfx_X-ray_2": [[part("1.5 sawtooth 110 synth 1.5 sine mix 220", "lowpass 900 tremolo 3 30 "
                          "fade q 0.05 1.5 0.05")], ""],
    "sfx_X-ray_3": beep(1300, 2, 0.2, 0.08),
    "sfx_X-ray_4": sweep(600, 200, 0.6, "sawtooth", "lowpass 1500"),
}

# Toys' tunes (played as effects) and the four background loops -------------------------------
C_MAJOR = ["C5", "D5", "E5", "G5", "A5", "C6", "D6", "E6"]
F_MAJOR = ["F4", "G4", "A4", "C5", "D5", "F5", "G5", "A5"]
G_MAJOR = ["G4", "A4", "B4", "D5", "E5", "G5", "A5", "B5"]


def tune(seed, bpm, chords, scale, repeats=1, lead="bell", rhythm=(0.5, 1, 1)):
    rng = random.Random(seed)
    bars = [[n for n in c.split()] for c in chords] * repeats
    phrase = sound.melody_from_scale(rng, scale, len(chords), rhythm)
    melody = []
    for r in range(repeats):
        melody += [(b + r * 4 * len(chords), n, d) for b, n, d in phrase]
    return {"bpm": bpm, "bars": bars, "melody": melody, "seed": seed, "lead": lead}


MUSIC = {
    # ~29 s each, built from an 8-bar phrase heard twice with a different ending feel
    "sound/background1.mp3": tune(101, 132, ["C4 E4 G4", "A3 C4 E4", "F3 A3 C4", "G3 B3 D4"] * 2,
                                  C_MAJOR, repeats=2),
    "sound/background2.mp3": tune(202, 138, ["G3 B3 D4", "E3 G3 B3", "C4 E4 G4", "D4 F#4 A4"] * 2,
                                  G_MAJOR, repeats=2, lead="pluck"),
    "sound/background3.mp3": tune(303, 112, ["F3 A3 C4", "D3 F3 A3", "Bb3 D4 F4", "C4 E4 G4"] * 2,
                                  F_MAJOR, repeats=2),
    "sound/background4.mp3": tune(404, 120, ["C4 E4 G4", "F3 A3 C4", "A3 C4 E4", "G3 B3 D4"] * 2,
                                  C_MAJOR, repeats=2, lead="pluck"),
    "sound/musicbox.mp3": tune(505, 100, ["C4 E4 G4", "F3 A3 C4", "G3 B3 D4", "C4 E4 G4"],
                               ["C6", "D6", "E6", "G6", "A6", "C7"], rhythm=(0.5, 0.5, 1)),
    "sound/guitar.mp3": tune(606, 110, ["G3 B3 D4", "C4 E4 G4", "D4 F#4 A4", "G3 B3 D4"],
                             G_MAJOR, lead="pluck"),
    "sound/radio.mp3": tune(707, 126, ["C4 E4 G4", "A3 C4 E4", "F3 A3 C4", "G3 B3 D4"],
                            C_MAJOR, lead="pluck"),
}


def sound_path(key):
    return "sound/%s.%s" % (key, "wav" if key == "camera" else "mp3")


def _voice(key, text):
    def build(out):
        sound.voice(os.path.join(out, sound_path(key)), text)
    return build


def _effect(key, recipe):
    layers, tail = recipe

    def build(out):
        sound.effect(os.path.join(out, sound_path(key)), layers, tail)
    return build


def _music(path, t):
    def build(out):
        sound.music(os.path.join(out, path), t, bitrate=64 if "background" in path else 48)
    return build


def targets():
    out = [Target([sound_path(k)], _voice(k, v), libs=["sound"]) for k, v in sorted(VOICES.items())]
    out += [Target([sound_path(k)], _effect(k, r), libs=["sound"])
            for k, r in sorted(EFFECTS.items())]
    out += [Target([p], _music(p, t), libs=["sound"]) for p, t in sorted(MUSIC.items())]
    return out
