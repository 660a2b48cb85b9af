"""The music player's pictures: its skin, buttons, level meter, the disk
search animation, the skinned windows' close button and the player's window
icon.  Same family as the toolbar set (toolbar_art.py)."""

from __future__ import annotations

import math

import png_io
from drawing import (HOT, LED_CORE, LED_ON, NORMAL, SKIN, STROKE, circle, fmt,
                     line_group, path, plate, rrect, svg)
from skin_shapes import Disc, RRect, Shape

# --------------------------------------------------------------------------
# Player buttons (30 x 30, same tile as the toolbar)
# --------------------------------------------------------------------------


def g_play(p):
    return line_group(p, path("M11 8.5 L22 15 L11 21.5 Z", f' fill="{p["fg"]}"'))


def g_pause(p):
    return line_group(p, rrect(10, 9, 2, 12, 1, f' fill="{p["fg"]}"')
                      + rrect(18, 9, 2, 12, 1, f' fill="{p["fg"]}"'))


def g_stop(p):
    return line_group(p, rrect(9.5, 9.5, 11, 11, 1.5, f' fill="{p["fg"]}"'))


def note(hx: float, hy: float, stem: float, colour: str) -> str:
    """An eighth note, head centred at (hx, hy), stem `stem` pixels high."""
    sx = hx + 2
    return (f'<ellipse cx="{fmt(hx)}" cy="{fmt(hy)}" rx="2.6" ry="2" '
            f'transform="rotate(-20 {fmt(hx)} {fmt(hy)})" fill="{colour}" stroke="none"/>\n'
            + path(f"M{fmt(sx)} {fmt(hy - 0.5)} V{fmt(hy - stem)} "
                   f"Q{fmt(sx + 4)} {fmt(hy - stem + 1)} {fmt(sx + 4.5)} {fmt(hy - stem + 5)}",
                   f' stroke="{colour}"'))


def g_note(p):
    # Ornament left of the play spot.
    return line_group(p, note(12.5, 20, 12, p["fg"]))


def g_disc(p):
    # Ornament right of the play spot.
    return line_group(p, circle(15, 15, 8.5) + circle(15, 15, 2)
                      + path("M15 10 A5 5 0 0 1 20 15", f' stroke="{p["accent"]}"'))


def g_hide(p):
    # Tuck the window away: a chevron down onto a bar.
    return line_group(p, path("M10 10 L15 15 L20 10") + path("M8 21 H22", f' stroke="{p["accent"]}"'))


def g_add(p):
    lines = path("M7 9 H18 M7 14 H18 M7 19 H12")
    plus = path("M19 15 V23 M15 19 H23", f' stroke="{p["accent"]}"')
    return line_group(p, lines + plus)


def g_folder(p):
    folder = path("M6 21 V9 A2 2 0 0 1 8 7 H12 L14 9 H22 A2 2 0 0 1 24 11 V21 "
                  "A2 2 0 0 1 22 23 H8 A2 2 0 0 1 6 21 Z")
    return line_group(p, folder + note(13.5, 18.5, 6, p["accent"]))


def g_music_file(p):
    sheet = path("M11 6 H17 L21 10 V22 A2 2 0 0 1 19 24 H11 A2 2 0 0 1 9 22 "
                 "V8 A2 2 0 0 1 11 6 Z") + path("M17 6 V10 H21")
    return line_group(p, sheet + note(13.5, 19.5, 6.5, p["accent"]))


def g_search(p):
    lens = circle(13.5, 13.5, 6)
    glint = path("M10.5 12 A3.2 3.2 0 0 1 12.5 10.2", f' stroke="{p["accent"]}"')
    handle = path("M18 18 L23 23")
    return line_group(p, lens + glint + handle)


BUTTONS = [
    ("play", "Play", g_play),
    ("pause", "Pause", g_pause),
    ("stop", "Stop", g_stop),
    ("note", "Ornament: note", g_note),
    ("disc", "Ornament: disc", g_disc),
    ("hide", "Hide the player", g_hide),
    ("add", "Add files", g_add),
    ("folder", "Choose the music folder", g_folder),
    ("music_file", "Choose the background music", g_music_file),
    ("search", "Search the disk", g_search),
]


def close_svg(p: dict) -> str:
    """The skinned windows' close button, 35 x 35."""
    tile = rrect(0.5, 0.5, 34, 34, 7, f' fill="{p["tile"]}" stroke="{p["edge"]}" stroke-width="1"')
    cross = path("M12.5 12.5 L22.5 22.5 M22.5 12.5 L12.5 22.5")
    return svg(35, 35, tile + line_group(p, cross), "Close")


# --------------------------------------------------------------------------
# Level meter: 24 bars of 2 x 50, white is transparent
# --------------------------------------------------------------------------

METER_STEPS = 24
METER_W, METER_H = 2, 50
WHITE = (255, 255, 255, 255)


def _rgb(hex_colour: str) -> tuple[int, int, int, int]:
    h = hex_colour.lstrip("#")
    return (int(h[0:2], 16), int(h[2:4], 16), int(h[4:6], 16), 255)


METER_BODY = "#25c46b"
METER_DEEP = "#157a43"


def meter_bar(k: int) -> png_io.Image:
    """Bar k of 0..23: from 2 pixels high up to the full 50; the top pixel is
    the brightest, the next two bright, the body green deepening downward.
    Every pixel above the bar is pure white, the transparent colour."""
    height = round(2 + (METER_H - 2) * k / (METER_STEPS - 1))
    image = png_io.Image(METER_W, METER_H)
    for y in range(METER_H):
        from_top = y - (METER_H - height)
        if from_top < 0:
            colour = WHITE
        elif from_top == 0:
            colour = _rgb(LED_CORE)
        elif from_top < 3:
            colour = _rgb(LED_ON)
        else:
            # The body deepens toward the floor, the same for every bar.
            t = y / (METER_H - 1)
            lo, hi = _rgb(METER_DEEP), _rgb(METER_BODY)
            colour = tuple(round(h + (l - h) * t) for h, l in zip(hi, lo))
        for x in range(METER_W):
            image.put(x, y, colour)
    return image


# --------------------------------------------------------------------------
# Disk search animation (100 x 100): a magnifier circling over a disk
# --------------------------------------------------------------------------

SEARCH_FRAMES = 8
_DISK = (50, 50, 32)


def search_frame(i: int) -> str:
    cx, cy, r = _DISK
    tile = rrect(1, 1, 98, 98, 14, f' fill="{NORMAL["tile"]}" stroke="{SKIN["rim"]}" stroke-width="2"')
    disk = circle(cx, cy, r, f' fill="#06100d" stroke="{NORMAL["fg"]}" stroke-width="{STROKE}"')
    for gr in (26, 20, 14):
        disk += circle(cx, cy, gr, f' fill="none" stroke="{SKIN["edge"]}" stroke-width="1"')
    disk += circle(cx, cy, 6, f' fill="{NORMAL["fg"]}"') + circle(cx, cy, 2, f' fill="{NORMAL["tile"]}"')
    # A lit sweep trails the lens round the disk.
    a = 2 * math.pi * i / SEARCH_FRAMES - math.pi / 2
    trail = a - math.radians(60)
    x0, y0 = cx + r * math.cos(trail), cy + r * math.sin(trail)
    x1, y1 = cx + r * math.cos(a), cy + r * math.sin(a)
    sweep = path(f"M{cx} {cy} L{fmt(x0)} {fmt(y0)} A{r} {r} 0 0 1 {fmt(x1)} {fmt(y1)} Z",
                 f' fill="{NORMAL["accent"]}" fill-opacity="0.22"')
    # The lens rides on a circle of radius 18 round the centre.
    lx, ly = cx + 18 * math.cos(a), cy + 18 * math.sin(a)
    hx, hy = lx + 13 * math.cos(math.radians(45)), ly + 13 * math.sin(math.radians(45))
    lens = (circle(lx, ly, 10, f' fill="{HOT["tile"]}" fill-opacity="0.75" '
                               f'stroke="{HOT["fg"]}" stroke-width="3"')
            + path(f"M{fmt(lx - 5)} {fmt(ly - 2)} A5.5 5.5 0 0 1 {fmt(lx - 1.5)} {fmt(ly - 5.5)}",
                   f' fill="none" stroke="{HOT["accent"]}" stroke-width="{STROKE}" stroke-linecap="round"')
            + path(f"M{fmt(lx + 7.5)} {fmt(ly + 7.5)} L{fmt(hx)} {fmt(hy)}",
                   f' fill="none" stroke="{HOT["fg"]}" stroke-width="5" stroke-linecap="round"'))
    return svg(100, 100, tile + disk + sweep + lens, f"disk search frame {i}")


# --------------------------------------------------------------------------
# The player window's skin (520 x 330)
# --------------------------------------------------------------------------

PLAYER_SHAPE = Shape(520, 330, parts=(
    RRect(300, 22, 220, 308, 14),     # the panel that holds the tab strip
    RRect(0, 58, 314, 262, 18),       # the deck
    Disc(148, 146, 126),              # the record, rising out of the deck
))

# Where the controls sit (window coordinates).
TABS = (311, 38, 205, 287)
TAB_HEADER_H = 20
CONTENT = (311, 70, 205, 223)      # the lists and the settings on every tab
SHELF = (311, 292, 205, 34)        # the row of buttons under them
METER = (307, 242, 2, 50)


def player_art() -> str:
    s = SKIN
    out = f'<rect x="0" y="0" width="520" height="330" fill="{s["base"]}"/>\n'
    out += PLAYER_SHAPE.rim(s["rim"], s["body"], 2)

    # The record: grooves, a lit label, the spindle, and a tone arm.
    cx, cy = 148, 146
    out += circle(cx, cy, 116, f' fill="#050c0a" stroke="{s["edge"]}" stroke-width="2"')
    for gr in range(106, 50, -7):
        out += circle(cx, cy, gr, f' fill="none" stroke="{s["groove"]}" stroke-width="1"')
    out += path(f"M{cx - 96} {cy - 40} A104 104 0 0 1 {cx - 40} {cy - 96}",
                f' fill="none" stroke="{s["rim"]}" stroke-width="2" stroke-linecap="round" stroke-opacity="0.7"')
    out += path(f"M{cx + 62} {cy + 82} A103 103 0 0 1 {cx + 82} {cy + 60}",
                f' fill="none" stroke="{s["rim"]}" stroke-width="2" stroke-linecap="round" stroke-opacity="0.5"')
    out += circle(cx, cy, 40, f' fill="{s["lit"]}"')
    out += circle(cx, cy, 31, f' fill="none" stroke="#1f9c7a" stroke-width="2"')
    out += ('<text x="148" y="134" text-anchor="middle" font-family="WenQuanYi Micro Hei" '
            'font-size="13" font-weight="bold" fill="#062019">汀页本</text>\n')
    out += ('<text x="148" y="170" text-anchor="middle" font-family="WenQuanYi Micro Hei" '
            'font-size="9" fill="#0b3a2e">MP3</text>\n')
    out += circle(cx, cy, 4, f' fill="{s["base"]}" stroke="#0b3a2e" stroke-width="1"')

    px, py = 284, 84                  # arm pivot on the deck
    out += circle(px, py, 13, f' fill="{s["panel"]}" stroke="{s["rim"]}" stroke-width="2"')
    out += circle(px, py, 5, f' fill="{s["lit"]}"')
    out += path(f"M{px} {py} L{px - 10} 196 L{px - 46} 226",
                f' fill="none" stroke="{s["lit"]}" stroke-width="3" stroke-linecap="round" stroke-linejoin="round"')
    out += rrect(px - 60, 218, 16, 11, 2,
                 f' transform="rotate(-38 {px - 52} 223.5)" fill="{s["panel"]}" stroke="{s["lit"]}" stroke-width="2"')

    # Name plate and a row of static level bars on the deck.
    out += ('<text x="22" y="306" font-family="WenQuanYi Micro Hei" font-size="17" '
            f'font-weight="bold" fill="{s["text"]}">MP3播放器</text>\n')
    for k, h in enumerate((6, 11, 8, 14, 10, 5, 9, 12, 7)):
        x = 196 + k * 7
        out += f'<rect x="{x}" y="{304 - h}" width="4" height="{h}" rx="1" fill="#1f9c7a"/>\n'
        out += f'<rect x="{x}" y="{304 - h}" width="4" height="2" rx="1" fill="#7dffd3"/>\n'

    # Meter groove, just left of the tab strip.
    mx, my, mw, mh = METER
    out += rrect(mx - 1.5, my - 1.5, mw + 3, mh + 3, 1.5,
                 f' fill="{s["well"]}" stroke="{s["rim"]}" stroke-width="1"')

    # The tab strip: its page, a header band, the content well and the shelf.
    tx, ty, tw, th = TABS
    out += rrect(tx + 0.5, ty + 0.5, tw - 1, th - 1, 6,
                 f' fill="{s["panel"]}" stroke="{s["edge"]}" stroke-width="1"')
    out += path(f"M{tx + 1} {ty + TAB_HEADER_H + 0.5} H{tx + tw - 1}",
                f' stroke="{s["rim"]}" stroke-width="1"')
    cx_, cy_, cw, ch = CONTENT
    out += rrect(cx_ + 0.5, cy_ + 0.5, cw - 1, ch - 1, 3,
                 f' fill="{s["well"]}" stroke="{s["edge"]}" stroke-width="1"')
    return svg(520, 330, out, "player window")


# --------------------------------------------------------------------------
# The player's window icon (64 x 64), on the program icon's plate
# --------------------------------------------------------------------------

def player_icon() -> str:
    lit = "#3fd6a9"
    band = path("M15 36 V30 A17 17 0 0 1 49 30 V36",
                f' fill="none" stroke="{lit}" stroke-width="4" stroke-linecap="round"')
    cups = (rrect(11, 32, 11, 18, 4, f' fill="{lit}"') + rrect(42, 32, 11, 18, 4, f' fill="{lit}"'))
    pads = (rrect(18, 35, 4, 12, 2, ' fill="#0a1d19"') + rrect(42, 35, 4, 12, 2, ' fill="#0a1d19"'))
    notes = (f'<ellipse cx="30" cy="44" rx="3.6" ry="2.8" transform="rotate(-20 30 44)" fill="#4dff9a"/>\n'
             + path("M33 43 V30 L38 28.5", ' fill="none" stroke="#4dff9a" stroke-width="2.4" '
                    'stroke-linecap="round" stroke-linejoin="round"'))
    return svg(64, 64, plate() + band + cups + pads + notes, "music player")
