"""Where the pictures go: the assets/ folder and the helpers that write an SVG,
a PNG, or PNG renders of an SVG icon into it.

Every helper takes the list `written` and adds the path it wrote, relative to
assets/, so that make_assets.py can list it in assets/assets.qrc.  PNG renders
of SVG are made with rsvg-convert, or ImageMagick's convert when rsvg-convert
is not installed; with neither, an icon keeps only its SVG.
"""

from __future__ import annotations

import os
import shutil
import subprocess
import sys
from pathlib import Path

import png_io

ROOT = Path(__file__).resolve().parent.parent
ASSETS = ROOT / "assets"


def write(rel: str, text: str, written: list[str]) -> None:
    out = ASSETS / rel
    out.parent.mkdir(parents=True, exist_ok=True)
    out.write_text(text, encoding="utf-8")
    written.append(rel)


def write_png(rel: str, image: png_io.Image, written: list[str]) -> None:
    out = ASSETS / rel
    out.parent.mkdir(parents=True, exist_ok=True)
    png_io.write(out, image)
    written.append(rel)


def render_png(src: Path, dst: Path, size: int) -> bool:
    rsvg = shutil.which("rsvg-convert")
    if rsvg:
        cmd = [rsvg, "-w", str(size), "-h", str(size), "-o", str(dst), str(src)]
    else:
        magick = shutil.which("magick") or "/usr/bin/convert"
        if not os.access(magick, os.X_OK):
            return False
        cmd = [magick, "-background", "none", "-density", str(96 * size // 64 * 4),
               str(src), "-resize", f"{size}x{size}", str(dst)]
    return subprocess.run(cmd, check=False).returncode == 0 and dst.exists()


def write_icon(folder: str, name: str, text: str, sizes, written: list[str]) -> None:
    """Writes folder/name.svg and a square PNG render of it for each size."""
    write(f"{folder}/{name}.svg", text, written)
    for size in sizes:
        rel = f"{folder}/{name}-{size}.png"
        if render_png(ASSETS / folder / f"{name}.svg", ASSETS / rel, size):
            written.append(rel)
        else:
            print(f"no SVG converter found, skipped {rel}", file=sys.stderr)
