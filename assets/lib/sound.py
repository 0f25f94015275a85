"""Sounds: effects synthesised with sox, voice lines with espeak-ng, looping music, encoders.

Everything goes through a temporary WAV and is encoded by the extension of the target:
.mp3 with lame, .wav and .ogg with sox. sox runs in repeatable mode (-R) so noise is the same
on every build; the music generator uses a seeded random generator.
"""
import array
import math
import os
import random
import subprocess
import tempfile
import wave

RATE = 44100


def _run(cmd):
    done = subprocess.run(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    if done.returncode != 0:
        raise RuntimeError("%s failed: %s" % (" ".join(cmd), done.stderr.decode(errors="replace")))


def encode(wav_path, out_path, bitrate=64):
    ext = os.path.splitext(out_path)[1].lower()
    if ext == ".mp3":
        _run(["lame", "--quiet", "--noreplaygain", "-m", "m", "-b", str(bitrate), wav_path,
              out_path])
    elif ext in (".wav", ".ogg"):
        _run(["sox", "-R", wav_path, "-b", "16", out_path])
    else:
        raise ValueError("unknown sound type: " + out_path)


class _Temp:
    """A private scratch folder per sound (the build runs sounds in parallel)."""

    def __enter__(self):
        self.dir = tempfile.mkdtemp(prefix="qz-snd-")
        return self

    def path(self, name):
        return os.path.join(self.dir, name)

    def __exit__(self, *exc):
        for n in os.listdir(self.dir):
            os.unlink(os.path.join(self.dir, n))
        os.rmdir(self.dir)


# Effects --------------------------------------------------------------------------------------
def part(synth, effects="", delay=0.0, gain=1.0):
    """One layer of an effect: sox 'synth' arguments, extra sox effects, start delay (s)."""
    return {"synth": synth.split(), "effects": effects.split(), "delay": delay, "gain": gain}


def effect(out_path, parts, tail="", bitrate=64):
    """Mix the layers, apply the tail effects (whole sound), normalise, encode."""
    with _Temp() as tmp:
        layers = []
        for i, p in enumerate(parts):
            lp = tmp.path("layer%d.wav" % i)
            cmd = ["sox", "-R", "-n", "-r", str(RATE), "-c", "1", "-b", "16", lp, "synth"]
            cmd += p["synth"] + p["effects"]
            if p["delay"]:
                cmd += ["pad", "%.3f" % p["delay"], "0"]
            cmd += ["vol", "%.3f" % p["gain"]]
            _run(cmd)
            layers.append(lp)
        mixed = tmp.path("mixed.wav")
        if len(layers) == 1:
            cmd = ["sox", "-R", layers[0], mixed]
        else:
            cmd = ["sox", "-R", "-m"] + layers + [mixed]
        cmd += tail.split() + ["norm", "-6", "fade", "q", "0.003", "-0", "0.02"]
        _run(cmd)
        encode(mixed, out_path, bitrate)


# Voices ---------------------------------------------------------------------------------------
VOICE = ("en+f4", 70, 150)   # a bright, slow, friendly child-like voice


def voice(out_path, text, pitch=None, speed=None, bitrate=64):
    v, p, s = VOICE
    with _Temp() as tmp:
        raw = tmp.path("raw.wav")
        _run(["espeak-ng", "-v", v, "-p", str(pitch or p), "-s", str(speed or s), "-g", "4",
              "-w", raw, text])
        clean = tmp.path("clean.wav")
        _run(["sox", "-R", raw, "-r", str(RATE), "-c", "1", "-b", "16", clean,
              "highpass", "140", "equalizer", "3000", "1q", "3", "norm", "-2",
              # trim the silences espeak leaves and soften both edges (the end while reversed)
              "silence", "1", "0.01", "0.5%", "fade", "q", "0.01", "reverse",
              "silence", "1", "0.01", "0.5%", "fade", "q", "0.03", "reverse",
              "pad", "0.05", "0.12"])
        encode(clean, out_path, bitrate)


# Music ----------------------------------------------------------------------------------------
NOTE_INDEX = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}


def note_freq(name):
    """'C4', 'F#3', 'Bb4' -> Hz."""
    n = NOTE_INDEX[name[0]]
    rest = name[1:]
    if rest and rest[0] in "#b":
        n += 1 if rest[0] == "#" else -1
        rest = rest[1:]
    midi = 12 * (int(rest) + 1) + n
    return 440.0 * 2 ** ((midi - 69) / 12)


def _add_note(buf, rate, start, dur, freq, amp, kind):
    """Add one note into the circular buffer buf (so tails wrap to the start of the loop)."""
    n = len(buf)
    length = int((dur + (0.6 if kind == "bell" else 0.15)) * rate)
    s0 = int(start * rate)
    w = 2 * math.pi * freq / rate
    attack = int(0.008 * rate)
    decay = {"bell": 2.2, "pluck": 4.0, "bass": 3.0, "pad": 0.7}[kind] / max(dur, 0.05)
    rel = int(0.05 * rate)
    hold = int(dur * rate)
    for i in range(length):
        t = i / rate
        env = math.exp(-decay * t)
        if i < attack:
            env *= i / attack
        if i > hold:
            env *= max(0.0, 1 - (i - hold) / (rel + (length - hold)))
        ph = w * i
        if kind == "bass":
            v = math.sin(ph) + 0.25 * math.sin(2 * ph)
        elif kind == "bell":
            v = math.sin(ph) + 0.35 * math.sin(2 * ph) + 0.12 * math.sin(3.01 * ph)
        elif kind == "pad":
            v = math.sin(ph) + 0.5 * math.sin(ph * 1.003) + 0.2 * math.sin(2 * ph)
        else:
            v = math.sin(ph) + 0.45 * math.sin(2 * ph) + 0.2 * math.sin(3 * ph)
        buf[(s0 + i) % n] += amp * env * v


def _add_tick(buf, rate, start, amp, rng, bright):
    n = len(buf)
    s0 = int(start * rate)
    length = int(0.05 * rate)
    prev = 0.0
    for i in range(length):
        x = rng.uniform(-1, 1)
        hp = x - prev if bright else (x + prev) * 0.5
        prev = x
        buf[(s0 + i) % n] += amp * math.exp(-i / (0.008 * rate)) * hp


def music(out_path, tune, bitrate=64, rate=22050):
    """tune: dict with bpm, bars (list of chords, one per bar: list of note names), melody
    (list of (beat, note or None, beats)), seed. The loop is rendered circularly, so the end
    flows into the start; a few milliseconds of fade hide the encoder's padding."""
    bpm = tune["bpm"]
    beat = 60.0 / bpm
    bars = tune["bars"]
    total_beats = 4 * len(bars)
    length = int(total_beats * beat * rate)
    buf = [0.0] * length
    rng = random.Random(tune.get("seed", 1))
    for b, chord in enumerate(bars):
        t0 = b * 4 * beat
        root = note_freq(chord[0]) / 2
        _add_note(buf, rate, t0, 1.8 * beat, root, 0.22, "bass")
        _add_note(buf, rate, t0 + 2 * beat, 1.8 * beat, root * 1.5, 0.16, "bass")
        for k, nm in enumerate(chord):
            for off in tune.get("comp", (1, 3)):
                _add_note(buf, rate, t0 + off * beat + 0.01 * k, 0.5 * beat, note_freq(nm),
                          0.05, "pluck")
        for q in range(8):
            _add_tick(buf, rate, t0 + q * beat / 2, 0.05 if q % 2 else 0.08, rng, q % 2 == 1)
    for start_beat, nm, beats in tune["melody"]:
        if nm:
            _add_note(buf, rate, start_beat * beat, beats * beat, note_freq(nm), 0.17,
                      tune.get("lead", "bell"))
    peak = max(abs(v) for v in buf) or 1.0
    gain = 0.8 / peak
    fade = int(0.004 * rate)
    samples = array.array("h", [0] * length)
    for i, v in enumerate(buf):
        g = gain
        if i < fade:
            g *= i / fade
        elif i >= length - fade:
            g *= (length - 1 - i) / fade
        samples[i] = int(max(-32767, min(32767, v * g * 32767)))
    with _Temp() as tmp:
        wav_path = tmp.path("music.wav")
        with wave.open(wav_path, "wb") as w:
            w.setnchannels(1)
            w.setsampwidth(2)
            w.setframerate(rate)
            w.writeframes(samples.tobytes())
        encode(wav_path, out_path, bitrate)


def melody_from_scale(rng, scale, bars, rhythm_choices, rest_chance=0.15):
    """A simple singable line: steps of the scale with small jumps, phrases end long."""
    melody = []
    idx = len(scale) // 2
    beatpos = 0.0
    total = bars * 4
    while beatpos < total:
        phrase_end = (beatpos % 8) >= 6
        dur = 2 if phrase_end and rng.random() < 0.6 else rng.choice(rhythm_choices)
        dur = min(dur, total - beatpos)
        if rng.random() < rest_chance and not phrase_end:
            melody.append((beatpos, None, dur))
        else:
            idx = max(0, min(len(scale) - 1, idx + rng.choice((-2, -1, -1, 0, 1, 1, 2))))
            melody.append((beatpos, scale[idx], dur))
        beatpos += dur
    return melody
