#!/usr/bin/env python3
"""Draws the program's pictures and writes assets/assets.qrc.

Run from anywhere:  python3 tools/make_assets.py
Everything under assets/ that this script knows about is rewritten; the PNG
renders of the icons and of the skinned windows are made with rsvg-convert (or
ImageMagick's convert) when one of them is installed.  The skins need one: a
window's outline is cut from its picture, so those are PNG with exact pixels.

This file holds the clock's seven-segment digits and the music animation of
the main window, and writes the whole set: the toolbar and the program icon
(toolbar_art.py), then the player, About and calendar windows
(window_pictures.py).  The qrc also lists the sound clips under assets/sounds/
(tools/make_clips.py).

Every picture is flat line art on a dark theme in one teal/mint hue (the
palettes are in drawing.py).  Only SVG features that Qt's SVG renderer draws
are used (no CSS, no filters, no masks).
"""

from __future__ import annotations

import math
import sys

import window_pictures
from asset_files import ASSETS, write, write_icon
from drawing import HOT, LED_ON, NORMAL, fmt, polygon, rrect, svg
from toolbar_art import TOOLBAR, program_icon, toolbar_svg


# --------------------------------------------------------------------------
# Clock digits (12 x 17 seven-segment, drawn over black)
# --------------------------------------------------------------------------

# Segment centre lines, then a hexagon of half-thickness 1 around each one. The middle line
# sits on whole pixels so that it is as sharp as the others at 12 x 17.
_X0, _X1 = 2, 10
_YT, _YM, _YB = 2, 8, 15
SEGMENTS = {
    "a": ((_X0, _YT), (_X1, _YT)),
    "b": ((_X1, _YT), (_X1, _YM)),
    "c": ((_X1, _YM), (_X1, _YB)),
    "d": ((_X0, _YB), (_X1, _YB)),
    "e": ((_X0, _YM), (_X0, _YB)),
    "f": ((_X0, _YT), (_X0, _YM)),
    "g": ((_X0, _YM), (_X1, _YM)),
}
DIGITS = {
    0: "abcdef", 1: "bc", 2: "abdeg", 3: "abcdg", 4: "bcfg",
    5: "acdfg", 6: "acdefg", 7: "abc", 8: "abcdefg", 9: "abcdfg",
}


def segment_points(seg: str):
    (x0, y0), (x1, y1) = SEGMENTS[seg]
    gap, half = 0.55, 1.0
    if y0 == y1:  # horizontal
        a, b = x0 + gap, x1 - gap
        return [(a, y0), (a + half, y0 - half), (b - half, y0 - half), (b, y0),
                (b - half, y0 + half), (a + half, y0 + half)]
    a, b = y0 + gap, y1 - gap
    return [(x0, a), (x0 + half, a + half), (x0 + half, b - half), (x0, b),
            (x0 - half, b - half), (x0 - half, a + half)]


# Only the lit segments are drawn: faint unlit ones make every digit look like an 8 at this
# size. The blank picture (not shown by the clock) is therefore empty.
def digit_svg(lit: str, title: str) -> str:
    body = ""
    for seg in "abcdefg":
        if seg in lit:
            body += polygon(segment_points(seg), f' fill="{LED_ON}"')
    return svg(12, 17, body, title)


def colon_svg() -> str:
    body = ""
    for cy in (5.5, 11.5):
        body += rrect(5, cy - 1, 2, 2, 0.4, f' fill="{LED_ON}"')
    return svg(12, 17, body, "colon")


# --------------------------------------------------------------------------
# Music animation (38 x 30): equaliser bars and a bobbing note
# --------------------------------------------------------------------------

FRAMES = 8
BAR_X = (1, 6, 11, 16, 21)
BAR_W = 3
FLOOR = 27


def beamed_notes(colour: str) -> str:
    """Two beamed eighth notes, heads at (29, 22) and (34.5, 20)."""
    out = ""
    for hx, hy in ((29, 22), (34.5, 20)):
        out += (f'<ellipse cx="{hx}" cy="{hy}" rx="2.4" ry="1.8" '
                f'transform="rotate(-20 {hx} {hy})" fill="{colour}"/>\n')
    out += (f'<path d="M31 21.4 V11 M36.5 19.4 V9" fill="none" stroke="{colour}" '
            f'stroke-width="1.5" stroke-linecap="round"/>\n')
    out += f'<polygon points="30.25,10.2 37.25,8.2 37.25,10.7 30.25,12.7" fill="{colour}"/>\n'
    return out


def music_frame(i: int) -> str:
    t = 2 * math.pi * i / FRAMES
    body = ""
    # Bars: each follows its own phase so the row ripples.
    for k, x in enumerate(BAR_X):
        level = 0.5 + 0.5 * math.sin(t * (1 if k % 2 else 2) + k * 1.3)
        h = round(4 + level * 15)
        y = FLOOR - h
        body += f'<rect x="{x}" y="{y}" width="{BAR_W}" height="{h}" fill="#1f9c7a"/>\n'
        body += f'<rect x="{x}" y="{y}" width="{BAR_W}" height="2" fill="#7dffd3"/>\n'
    body += f'<rect x="1" y="{FLOOR + 1}" width="23" height="1" fill="#145a47"/>\n'
    # The notes hop and rock in time with the bars.
    hop = 3 * abs(math.sin(t))
    tilt = 5 * math.sin(t)
    body += (f'<g transform="translate(0 {fmt(-hop)}) rotate({fmt(tilt)} 33 15)">\n'
             + beamed_notes("#d2fff0") + "</g>\n")
    return svg(38, 30, body, f"music frame {i}")


# --------------------------------------------------------------------------
# Output
# --------------------------------------------------------------------------

def write_qrc(files: list[str]) -> None:
    lines = ['<!DOCTYPE RCC>', '<RCC version="1.0">', '<qresource prefix="/">']
    for rel in sorted(files):
        lines.append(f"    <file>{rel}</file>")
    lines += ["</qresource>", "</RCC>", ""]
    (ASSETS / "assets.qrc").write_text("\n".join(lines), encoding="utf-8")


def main() -> int:
    written: list[str] = []
    for name, title, glyph in TOOLBAR:
        write(f"toolbar/{name}.svg", toolbar_svg(title, glyph, NORMAL), written)
        write(f"toolbar/{name}_hot.svg", toolbar_svg(title, glyph, HOT), written)

    write_icon("icon", "tingyeben", program_icon(), (128, 64, 48, 32), written)

    for d, lit in DIGITS.items():
        write(f"clock/digit{d}.svg", digit_svg(lit, f"digit {d}"), written)
    write("clock/colon.svg", colon_svg(), written)
    write("clock/blank.svg", digit_svg("", "blank"), written)

    for i in range(FRAMES):
        write(f"music/frame{i}.svg", music_frame(i), written)

    window_pictures.write_all(written)

    # The spoken-time clips are recorded by tools/make_clips.py; list the ones there.
    written += [p.relative_to(ASSETS).as_posix() for p in (ASSETS / "sounds").glob("*.wav")]

    write_qrc(written)
    print(f"wrote {len(written)} files and assets/assets.qrc under {ASSETS}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
