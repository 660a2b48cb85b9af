"""Window outlines for the borderless, skinned windows.

A window's shape is a union of rounded rectangles and discs, minus a few
half-planes (the folded corner of a page).  The same shape gives the SVG art
its rim and decides, pixel by pixel at the pixel centres, which pixels of the
rendered picture become the transparent colour: magenta #FF00FF, set exactly,
never blended, because the program cuts the window mask from it.
"""

from __future__ import annotations

import os
import shutil
import subprocess
import tempfile
from dataclasses import dataclass
from pathlib import Path

import png_io
from drawing import fmt

MAGENTA = (255, 0, 255, 255)


@dataclass(frozen=True)
class RRect:
    x: float
    y: float
    w: float
    h: float
    r: float

    def contains(self, px: float, py: float) -> bool:
        if not (self.x <= px <= self.x + self.w and self.y <= py <= self.y + self.h):
            return False
        dx = max(self.x + self.r - px, 0, px - (self.x + self.w - self.r))
        dy = max(self.y + self.r - py, 0, py - (self.y + self.h - self.r))
        return dx * dx + dy * dy <= self.r * self.r

    def svg(self, grow: float, extra: str) -> str:
        r = max(self.r + grow, 0)
        return (f'<rect x="{fmt(self.x - grow)}" y="{fmt(self.y - grow)}" '
                f'width="{fmt(self.w + 2 * grow)}" height="{fmt(self.h + 2 * grow)}" '
                f'rx="{fmt(r)}" ry="{fmt(r)}"{extra}/>\n')


@dataclass(frozen=True)
class Disc:
    cx: float
    cy: float
    r: float

    def contains(self, px: float, py: float) -> bool:
        return (px - self.cx) ** 2 + (py - self.cy) ** 2 <= self.r * self.r

    def svg(self, grow: float, extra: str) -> str:
        return (f'<circle cx="{fmt(self.cx)}" cy="{fmt(self.cy)}" '
                f'r="{fmt(self.r + grow)}"{extra}/>\n')


@dataclass(frozen=True)
class CornerCut:
    """Removes the bottom-right corner beyond the line x + y = reach."""
    reach: float

    def removes(self, px: float, py: float) -> bool:
        return px + py > self.reach


@dataclass(frozen=True)
class Shape:
    width: int
    height: int
    parts: tuple
    cuts: tuple = ()

    def inside(self, px: float, py: float) -> bool:
        return (any(p.contains(px, py) for p in self.parts)
                and not any(c.removes(px, py) for c in self.cuts))

    def rim(self, rim: str, body: str, width: float) -> str:
        """The union drawn in the rim colour a pixel beyond the outline (so the
        border pixels are solid rim), then again inset by `width` in the body
        colour: what stays visible is a rim along the outer edge only."""
        out = "".join(p.svg(1, f' fill="{rim}"') for p in self.parts)
        out += "".join(p.svg(-width, f' fill="{body}"') for p in self.parts)
        return out


def render(svg_text: str, width: int, height: int) -> png_io.Image:
    """Renders SVG text to RGBA pixels at 1:1."""
    with tempfile.TemporaryDirectory() as tmp:
        src, dst = Path(tmp) / "art.svg", Path(tmp) / "art.png"
        src.write_text(svg_text, encoding="utf-8")
        rsvg = shutil.which("rsvg-convert")
        if rsvg:
            cmd = [rsvg, "-w", str(width), "-h", str(height), "-o", str(dst), str(src)]
        else:
            magick = shutil.which("magick") or "/usr/bin/convert"
            if not os.access(magick, os.X_OK):
                raise RuntimeError("no SVG converter (rsvg-convert or ImageMagick)")
            cmd = [magick, "-background", "none", str(src), f"PNG32:{dst}"]
        subprocess.run(cmd, check=True)
        image = png_io.read(dst)
    if (image.width, image.height) != (width, height):
        raise RuntimeError(f"rendered {image.width}x{image.height}, wanted {width}x{height}")
    return image


def magenta_ish(r: int, g: int, b: int) -> bool:
    return r - g > 80 and b - g > 80


def cut_outline(image: png_io.Image, shape: Shape) -> png_io.Image:
    """Magenta outside the shape, the art (made opaque) inside."""
    out = png_io.Image(image.width, image.height, bytearray(image.rgba))
    for y in range(image.height):
        for x in range(image.width):
            if not shape.inside(x + 0.5, y + 0.5):
                out.put(x, y, MAGENTA)
            else:
                r, g, b, a = image.get(x, y)
                if a != 255:
                    raise ValueError(f"art not opaque at {x},{y}: lay a base under it")
                if magenta_ish(r, g, b):
                    raise ValueError(f"art too close to the mask colour at {x},{y}")
    return out


def check_outline(image: png_io.Image, shape: Shape) -> None:
    """Every pixel is exact magenta outside and opaque, clearly other inside."""
    for y in range(image.height):
        for x in range(image.width):
            r, g, b, a = image.get(x, y)
            outside = (r, g, b, a) == MAGENTA
            if outside == shape.inside(x + 0.5, y + 0.5):
                raise ValueError(f"mask pixel {x},{y} is on the wrong side")
            if not outside and (a != 255 or magenta_ish(r, g, b)):
                raise ValueError(f"magenta fringe at {x},{y}: {r},{g},{b},{a}")
