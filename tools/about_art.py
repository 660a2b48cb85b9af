"""The About window's skin and banner, and the calendar window's icon."""

from __future__ import annotations

from drawing import SKIN, path, plate, rrect, svg
from skin_shapes import CornerCut, RRect, Shape
from toolbar_art import program_icon

FOLD = 22  # the folded bottom-right corner of the page

# The window is a page with two tabs on top, like the program icon.
ABOUT_SHAPE = Shape(520, 330, parts=(
    RRect(0, 30, 520, 300, 16),       # the page
    RRect(8, 0, 200, 60, 14),         # its own, lit tab
    RRect(214, 6, 122, 40, 10),       # a second tab behind it
), cuts=(CornerCut(520 + 330 - FOLD),))

TEXT = (245, 90, 267, 230)            # the About text and the two links
BANNER = (248, 45, 200, 40)


def _icon_body() -> str:
    """The program icon without its XML header, to draw it large."""
    text = program_icon()
    start = text.index("<defs>")
    return text[start:text.rindex("</svg>")]


def about_art() -> str:
    s = SKIN
    out = f'<rect x="0" y="0" width="520" height="330" fill="{s["base"]}"/>\n'
    out += ABOUT_SHAPE.rim(s["rim"], s["body"], 2)
    # The lit tab names the window, the back tab stays dim.
    out += rrect(10, 2, 196, 60, 12, f' fill="{s["lit"]}"')
    out += rrect(216, 8, 118, 40, 8, f' fill="{s["panel"]}"')
    out += ('<text x="108" y="24" text-anchor="middle" font-family="WenQuanYi Micro Hei" '
            'font-size="15" font-weight="bold" fill="#062019">关于</text>\n')
    out += path("M246 27 H304", f' stroke="{s["edge"]}" stroke-width="2" stroke-linecap="round"')
    # The page under the tabs.
    out += rrect(2, 32, 516, 296, 14, f' fill="{s["body"]}"')
    out += path("M2 34 H518", f' stroke="{s["lit"]}" stroke-width="2"')
    # Left: the program icon drawn large, and what the program is.
    out += f'<g transform="translate(44 78) scale(2.4)">\n{_icon_body()}</g>\n'
    out += ('<text x="120" y="270" text-anchor="middle" font-family="WenQuanYi Micro Hei" '
            f'font-size="20" font-weight="bold" fill="{s["text"]}">汀页本</text>\n')
    out += ('<text x="120" y="292" text-anchor="middle" font-family="WenQuanYi Micro Hei" '
            f'font-size="11" fill="{s["rim"]}">多页纯文本编辑器</text>\n')
    # Right: the well for the text and the links.
    x, y, w, h = TEXT
    out += rrect(x - 6.5, y - 2.5, w + 5, h - 5, 8,
                 f' fill="{s["well"]}" stroke="{s["edge"]}" stroke-width="1"')
    # The folded corner, lit like the icon's.
    c = 520 + 330 - FOLD
    out += path(f"M{c - 330} 330 L520 {c - 520} H{c - 330 + 3} A3 3 0 0 0 {c - 330} {c - 520 + 3} Z",
                f' fill="{s["lit"]}"')
    return svg(520, 330, out, "about window")


def banner_svg() -> str:
    s = SKIN
    out = rrect(0.5, 0.5, 199, 39, 8, f' fill="{s["panel"]}" stroke="{s["edge"]}" stroke-width="1"')
    out += rrect(8, 9, 22, 22, 5, f' fill="{s["lit"]}"')
    out += ('<text x="19" y="26" text-anchor="middle" font-family="WenQuanYi Micro Hei" '
            'font-size="16" font-weight="bold" fill="#062019">汀</text>\n')
    out += ('<text x="40" y="27" font-family="WenQuanYi Micro Hei" font-size="19" '
            'font-weight="bold" fill="#4dff9a">汀页本</text>\n')
    out += ('<text x="192" y="26" text-anchor="end" font-family="WenQuanYi Micro Hei" '
            f'font-size="11" fill="{s["text"]}">tingyeben</text>\n')
    out += path("M104 20.5 H132", f' stroke="{s["rim"]}" stroke-width="1"')
    return svg(200, 40, out, "banner")


def calendar_icon() -> str:
    lit = "#3fd6a9"
    frame = rrect(12, 15, 40, 37, 5, f' fill="#040a09" stroke="{lit}" stroke-width="3"')
    header = path("M12 25 V20 A5 5 0 0 1 17 15 H47 A5 5 0 0 1 52 20 V25 Z", f' fill="{lit}"')
    rings = path("M22 10 V19 M42 10 V19", ' stroke="#0a1d19" stroke-width="7" stroke-linecap="round"')
    rings += path("M22 10 V19 M42 10 V19", f' stroke="{lit}" stroke-width="3" stroke-linecap="round"')
    days = ""
    for row, y in enumerate((30, 37, 44)):
        for col, x in enumerate((17, 24, 31)):
            days += f'<rect x="{x}" y="{y}" width="4" height="4" rx="1" fill="{lit if row or col else "#4dff9a"}"/>\n'
    # A lunar crescent in the corner of the page.
    moon = path("M43 31.5 A6.5 6.5 0 0 0 43 44.5 A9 9 0 0 1 43 31.5 Z", ' fill="#4dff9a"')
    return svg(64, 64, plate() + frame + header + rings + days + moon, "calendar")

