"""The colours and SVG-writing helpers every picture module draws with.

Palettes: NORMAL and HOT for the 30 x 30 button tiles (toolbar, player, close
button), LED_ON / LED_CORE for lit segments and meter tops, SKIN for the
skinned windows.  Helpers return SVG elements as text, one per line, with
numbers written by fmt() so that the files stay short and stable.
"""

from __future__ import annotations

# --------------------------------------------------------------------------
# Palette
# --------------------------------------------------------------------------

NORMAL = {
    "tile": "#0b1613",        # faint button tile, just lifts off the black
    "edge": "#183029",
    "fg": "#33c49c",          # glyph stroke
    "accent": "#7be8c8",      # small highlights inside a glyph
}
HOT = {
    "tile": "#10392f",
    "edge": "#3ae0b4",
    "fg": "#d2fff0",
    "accent": "#ffffff",
}

LED_ON = "#46ff7e"
LED_CORE = "#b4ffc8"

# Skin colours of the player and About windows.
SKIN = {
    "base": "#040a09",      # under everything, shows only at anti-aliased edges
    "body": "#08120f",
    "panel": "#0b1613",     # like a toolbar tile
    "well": "#040a09",      # recess where lists and text sit
    "edge": "#183029",
    "rim": "#2a8f74",
    "lit": "#3fd6a9",
    "groove": "#12261f",
    "text": "#7be8c8",
}

STROKE = 2
RADIUS = 2


# --------------------------------------------------------------------------
# SVG text
# --------------------------------------------------------------------------

def fmt(v: float) -> str:
    s = f"{v:.2f}".rstrip("0").rstrip(".")
    return "0" if s == "-0" else s


def svg(width: int, height: int, body: str, title: str) -> str:
    return (
        '<?xml version="1.0" encoding="UTF-8"?>\n'
        f'<svg xmlns="http://www.w3.org/2000/svg" version="1.1" '
        f'width="{width}" height="{height}" viewBox="0 0 {width} {height}">\n'
        f"<title>{title}</title>\n{body}</svg>\n"
    )


def line_group(p: dict, inner: str) -> str:
    return (
        f'<g fill="none" stroke="{p["fg"]}" stroke-width="{STROKE}" '
        f'stroke-linecap="round" stroke-linejoin="round">\n{inner}</g>\n'
    )


def rrect(x, y, w, h, r=RADIUS, extra="") -> str:
    return (f'<rect x="{fmt(x)}" y="{fmt(y)}" width="{fmt(w)}" height="{fmt(h)}" '
            f'rx="{fmt(r)}" ry="{fmt(r)}"{extra}/>\n')


def path(d: str, extra="") -> str:
    return f'<path d="{d}"{extra}/>\n'


def circle(cx, cy, r, extra="") -> str:
    return f'<circle cx="{fmt(cx)}" cy="{fmt(cy)}" r="{fmt(r)}"{extra}/>\n'


def polygon(points, extra="") -> str:
    pts = " ".join(f"{fmt(x)},{fmt(y)}" for x, y in points)
    return f'<polygon points="{pts}"{extra}/>\n'


def plate() -> str:
    """The rounded, softly lit 60 x 60 plate under every 64 x 64 window icon."""
    return ('<defs>\n<linearGradient id="plate" x1="0" y1="0" x2="0" y2="1">\n'
            '<stop offset="0" stop-color="#164238"/>\n<stop offset="1" stop-color="#0a1d19"/>\n'
            '</linearGradient>\n</defs>\n'
            + rrect(2, 2, 60, 60, 13, ' fill="url(#plate)" stroke="#2a6b5a" stroke-width="2"'))
