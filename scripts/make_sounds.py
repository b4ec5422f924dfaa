#!/usr/bin/env python3
"""Synthesises the game's sounds with sox (assets/audio/*.ogg): mono, 22050 Hz, Ogg Vorbis.

footstep.ogg      a soft low thump: brown noise through a low-pass, 70 ms
pickup.ogg        a rising bloop: a sine swept 520 -> 950 Hz (the game raises its pitch per stacked item)
drop.ogg          a falling thud: a sine swept 320 -> 120 Hz over a little low noise
unlock_fill.ogg   the pad's tick: a 40 ms filtered square click (the game raises its pitch as it fills)
unlock.ogg        a two-note chime: plucked C6 then G6
lucky.ogg         a sparkle: a quick plucked arpeggio C6 E6 G6 C7 with a shimmering tremolo
purchase.ogg      a cash-register chime: a noise "ka" click, then two bell tones (E6, A6) ringing out
pack_burst.ogg    a pop of bundles: a band-passed noise burst
pack_arrive.ogg   a coin tick: two high sines (2400, 3600 Hz) decaying in 60 ms
level_complete.ogg a fanfare sting: C5 E5 G5 then a held C6, square-ish with a little reverb
button_tap.ogg    a soft 30 ms click at 900 Hz
music.ogg         a calm 16 s loop: four slow pad chords (C, Am, F, G) of sines fading into each other,
                  with a quiet plucked arpeggio; cut from a longer run so that the loop is seamless

Each effect is levelled to the same RMS (-18 dBFS) with its peak kept under -1 dBFS; the music bed to
-26 dBFS. Run again after changing a sound: python3 scripts/make_sounds.py (prints each file's figures).
"""
import os
import re
import subprocess
import sys
import tempfile

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "audio")
RATE = "22050"
EFFECT_RMS_DB = -18.0
MUSIC_RMS_DB = -26.0
PEAK_LIMIT = 0.89  # -1 dBFS


def sox(*args):
    subprocess.run(["sox", *[str(a) for a in args]], check=True, capture_output=True)


def stat(path):
    """RMS and peak amplitude of a file, as sox's stat effect reports them."""
    out = subprocess.run(["sox", path, "-n", "stat"], check=True, capture_output=True, text=True).stderr
    rms = float(re.search(r"RMS\s+amplitude:\s+([-\d.e]+)", out).group(1))
    peak = float(re.search(r"Maximum amplitude:\s+([-\d.e]+)", out).group(1))
    trough = float(re.search(r"Minimum amplitude:\s+([-\d.e]+)", out).group(1))
    return rms, max(peak, -trough)


class Work:
    def __init__(self, folder):
        self.folder = folder
        self.n = 0

    def path(self):
        self.n += 1
        return os.path.join(self.folder, f"part{self.n}.wav")

    def synth(self, seconds, *waveform, effects=()):
        """One tone or noise, mono at the game's rate, with sox effects after it."""
        p = self.path()
        sox("-n", "-r", RATE, "-c", "1", "-b", "16", p, "synth", seconds, *waveform, *effects)
        return p

    def later(self, part, seconds):
        p = self.path()
        sox(part, p, "pad", seconds)
        return p

    def mix(self, *parts, effects=()):
        p = self.path()
        if len(parts) == 1:
            sox(parts[0], p, *effects)
        else:
            sox("-m", *parts, p, *effects)
        return p

    def join(self, *parts):
        p = self.path()
        sox(*parts, p)
        return p


def note(w, freq, seconds, shape="sine", fade_out=None, gain=0.0):
    fade_out = seconds * 0.8 if fade_out is None else fade_out
    return w.synth(seconds, shape, freq, effects=("fade", "q", "0.004", seconds, fade_out, "gain", gain))


def pluck(w, freq, seconds, gain=0.0):
    return w.synth(seconds, "pluck", freq, effects=("fade", "q", "0.002", seconds, seconds * 0.9, "gain", gain))


def footstep(w):
    return w.synth(0.07, "brownnoise", effects=("lowpass", "380", "fade", "q", "0.003", "0.07", "0.06"))


def pickup(w):
    return w.synth(0.12, "sine", "520:950", effects=("fade", "q", "0.005", "0.12", "0.08"))


def drop(w):
    tone = w.synth(0.16, "sine", "320:120", effects=("fade", "q", "0.003", "0.16", "0.12"))
    noise = w.synth(0.08, "brownnoise", effects=("lowpass", "500", "fade", "q", "0.002", "0.08", "0.07",
                                                 "gain", "-8"))
    return w.mix(tone, noise)


def unlock_fill(w):
    return w.synth(0.04, "square", "1400", effects=("lowpass", "2500", "fade", "q", "0.002", "0.04", "0.035"))


def unlock(w):
    a = pluck(w, "C6", 0.35)
    b = w.later(pluck(w, "G6", 0.5), 0.12)
    return w.mix(a, b, effects=("reverb", "20"))


def lucky(w):
    notes = ["C6", "E6", "G6", "C7"]
    parts = [w.later(pluck(w, n, 0.45, gain=-2), 0.07 * i) for i, n in enumerate(notes)]
    shimmer = w.later(w.synth(0.6, "sine", "C7", effects=("tremolo", "14", "60", "fade", "q", "0.05", "0.6",
                                                             "0.45", "gain", "-10")), 0.25)
    return w.mix(*parts, shimmer, effects=("reverb", "35"))


def purchase(w):
    click = w.synth(0.03, "whitenoise", effects=("highpass", "2000", "fade", "q", "0.001", "0.03", "0.025",
                                                 "gain", "-6"))
    bell1 = w.later(w.synth(0.5, "sine", "E6", "sine", "E7", effects=("remix", "-", "fade", "q", "0.002", "0.5",
                                                                         "0.48")), 0.04)
    bell2 = w.later(w.synth(0.6, "sine", "A6", "sine", "A7", effects=("remix", "-", "fade", "q", "0.002", "0.6",
                                                                         "0.58")), 0.12)
    return w.mix(click, bell1, bell2, effects=("reverb", "15"))


def pack_burst(w):
    return w.synth(0.2, "pinknoise", effects=("bandpass", "1200", "1.5q", "fade", "q", "0.005", "0.2", "0.17"))


def pack_arrive(w):
    return w.synth(0.06, "sine", "2400", "sine", "3600",
                   effects=("remix", "-", "fade", "q", "0.001", "0.06", "0.055"))


def level_complete(w):
    steps = [("C5", 0.0, 0.14), ("E5", 0.13, 0.14), ("G5", 0.26, 0.14), ("C6", 0.39, 0.7)]
    parts = []
    for n, at, length in steps:
        tone = w.synth(length, "square", n, "sine", n,
                       effects=("remix", "-", "lowpass", "3000", "fade", "q", "0.005", length, length * 0.6,
                                "gain", "-3"))
        parts.append(w.later(tone, at))
    return w.mix(*parts, effects=("reverb", "30"))


def button_tap(w):
    return w.synth(0.03, "sine", "900", effects=("fade", "q", "0.002", "0.03", "0.026"))


def music(w):
    """Four slow pad chords, each fading into the next, with a quiet plucked arpeggio over them.

    The loop is cut from a longer run that has the last chord before it and the first after it, so
    what rings on across the end (the fades, the reverb) is already under the start: seamless."""
    cycle = [["C4", "E4", "G4", "C3"], ["A3", "C4", "E4", "A2"], ["F3", "A3", "C4", "F2"],
             ["G3", "B3", "D4", "G2"]]
    slot = 4.0                         # seconds a chord leads
    lead, length = 0.75, slot + 1.5    # each pad starts a little early and rings a little late
    loop = slot * len(cycle)
    timeline = [cycle[-1]] + cycle + [cycle[0]]  # one chord either side of the loop
    origin = slot + lead                         # the loop starts with the second chord's slot
    parts = []
    for k, chord in enumerate(timeline):
        at = k * slot + lead  # this chord's slot on the timeline; its pad starts `lead` earlier
        for n in chord:
            pad = w.synth(length, "sine", n, effects=("fade", "t", "1.5", length, "2.0", "gain", "-6"))
            parts.append(w.later(pad, at - lead))
        for i, n in enumerate(chord[:3] + chord[1:2]):
            up = n[:-1] + str(int(n[-1]) + 1)
            parts.append(w.later(pluck(w, up, 0.9, gain=-14), at + 0.5 + i * 0.9))
    full = w.mix(*parts, effects=("reverb", "40"))
    return w.mix(full, effects=("trim", origin, loop))


SOUNDS = [
    ("footstep", footstep, EFFECT_RMS_DB),
    ("pickup", pickup, EFFECT_RMS_DB),
    ("drop", drop, EFFECT_RMS_DB),
    ("unlock_fill", unlock_fill, EFFECT_RMS_DB),
    ("unlock", unlock, EFFECT_RMS_DB),
    ("lucky", lucky, EFFECT_RMS_DB),
    ("purchase", purchase, EFFECT_RMS_DB),
    ("pack_burst", pack_burst, EFFECT_RMS_DB),
    ("pack_arrive", pack_arrive, EFFECT_RMS_DB),
    ("level_complete", level_complete, EFFECT_RMS_DB),
    ("button_tap", button_tap, EFFECT_RMS_DB),
    ("music", music, MUSIC_RMS_DB),
]


def level(src, dst, rms_db):
    """Gain that brings the RMS to rms_db, lowered if the peak would pass the limit."""
    import math
    rms, peak = stat(src)
    gain = rms_db - 20 * math.log10(rms)
    gain = min(gain, 20 * math.log10(PEAK_LIMIT / peak))
    sox(src, dst, "gain", f"{gain:.2f}")


def main():
    os.makedirs(OUT, exist_ok=True)
    total = 0
    with tempfile.TemporaryDirectory() as folder:
        w = Work(folder)
        for name, make, rms_db in SOUNDS:
            raw = make(w)
            levelled = os.path.join(folder, name + "_levelled.wav")
            level(raw, levelled, rms_db)
            out = os.path.join(OUT, name + ".ogg")
            sox(levelled, "-C", "2", out)
            # Measured after encoding, as the game decodes it.
            decoded = os.path.join(folder, name + "_decoded.wav")
            sox(out, decoded)
            rms, peak = stat(decoded)
            size = os.path.getsize(out)
            total += size
            import math
            print(f"{name + '.ogg':20s} {size:6d} B  RMS {20 * math.log10(rms):6.1f} dBFS  "
                  f"peak {20 * math.log10(peak):5.1f} dBFS")
    print(f"{'total':20s} {total:6d} B")


if __name__ == "__main__":
    sys.exit(main())
