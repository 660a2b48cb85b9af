#!/usr/bin/env python3
"""Records the spoken-time clips into assets/sounds/ with espeak-ng and sox.

Run from anywhere:  python3 tools/make_clips.py
Needs espeak-ng (its Mandarin voice that reads Chinese characters) and sox.
Each clip is PCM WAV, mono, 16 kHz, 16-bit, trimmed of the silence espeak-ng
leaves around a word and normalised to -1 dBFS so that it never clips.
Afterwards run tools/make_assets.py to list the clips in assets/assets.qrc.
"""

from __future__ import annotations

import re
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
SOUNDS = ROOT / "assets" / "sounds"

# "cmn" and "zh" spell out tone digits in English; this voice reads characters.
VOICE = "cmn-latn-pinyin"
SPEED = 150  # words per minute; a little slower than the default, clearer

CLIPS = [("opening", "现在时刻")]
CLIPS += [(f"digit{d}", ch) for d, ch in enumerate("零一二三四五六七八九")]
CLIPS += [("ten", "十"), ("hour", "点"), ("minute", "分")]

# Trim the front, fade it in over 5 ms so the cut does not click, then do the
# same to the reversed sound for the end.  Anything under -45 dB for more than
# 10 ms counts as silence.
EDGE = ["silence", "1", "0.01", "-45d", "fade", "t", "0.005"]
TRIM = [*EDGE, "reverse", *EDGE, "reverse"]


def run(cmd: list[str]) -> str:
    return subprocess.run(cmd, check=True, capture_output=True, text=True).stdout


def syllables(text: str) -> int:
    """Counts the toned syllables of espeak-ng's phoneme transcription.

    A Mandarin reading marks every syllable with a tone number; an English
    reading of the same text would carry none, so this also proves the voice.
    """
    phonemes = run(["espeak-ng", "-v", VOICE, "-q", "-x", text])
    return len(re.findall(r"[1-5]{2,3}", phonemes))


def record(name: str, text: str, workdir: Path) -> float:
    raw = workdir / f"{name}.raw.wav"
    out = SOUNDS / f"{name}.wav"
    run(["espeak-ng", "-v", VOICE, "-s", str(SPEED), "-w", str(raw), text])
    # -R: repeatable dither, so rerunning gives the same bytes.
    run(["sox", "-R", str(raw), "-b", "16", "-e", "signed-integer", "-c", "1", "-r", "16000",
         str(out), "channels", "1", "rate", "16k", *TRIM, "norm", "-1"])
    return float(run(["soxi", "-D", str(out)]).strip())


def main() -> int:
    for tool in ("espeak-ng", "sox", "soxi"):
        if not shutil.which(tool):
            print(f"{tool} is not installed", file=sys.stderr)
            return 1
    SOUNDS.mkdir(parents=True, exist_ok=True)
    failed = False
    with tempfile.TemporaryDirectory() as tmp:
        for name, text in CLIPS:
            count = syllables(text)
            seconds = record(name, text, Path(tmp))
            # A spoken syllable lasts roughly 0.2 to 0.8 s at this speed.
            sane = count == len(text) and 0.2 * count <= seconds <= 0.8 * count
            failed |= not sane
            print(f"{name:8} {text:5} {count} syllable(s) {seconds:.3f} s {'' if sane else 'SUSPECT'}")
    if failed:
        print("some clips do not look like Mandarin speech of the right length", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
