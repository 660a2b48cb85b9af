"""Writes the pictures of the player, About and calendar windows: the player's
buttons and level meter, the skinned windows' close button, the disk search
animation, the two window skins (PNG, cut to their outlines), the About
banner and the player's and calendar's window icons."""

from __future__ import annotations

import png_io
from about_art import ABOUT_SHAPE, about_art, banner_svg, calendar_icon
from asset_files import ASSETS, write, write_icon, write_png
from drawing import HOT, NORMAL
from player_art import (BUTTONS, METER_STEPS, PLAYER_SHAPE, SEARCH_FRAMES,
                        close_svg, meter_bar, player_art, player_icon, search_frame)
from skin_shapes import check_outline, cut_outline, render
from toolbar_art import toolbar_svg


def write_skin(rel: str, art: str, shape, written: list[str]) -> None:
    """Renders the art at 1:1, sets every pixel outside the shape to exact
    magenta, writes an RGB PNG and reads it back to check the outline."""
    image = cut_outline(render(art, shape.width, shape.height), shape)
    out = ASSETS / rel
    out.parent.mkdir(parents=True, exist_ok=True)
    png_io.write(out, image)
    check_outline(png_io.read(out), shape)
    written.append(rel)


def write_all(written: list[str]) -> None:
    for name, title, glyph in BUTTONS:
        write(f"player/{name}.svg", toolbar_svg(title, glyph, NORMAL), written)
        write(f"player/{name}_hot.svg", toolbar_svg(title, glyph, HOT), written)
    write("window/close.svg", close_svg(NORMAL), written)
    write("window/close_hot.svg", close_svg(HOT), written)

    for k in range(METER_STEPS):
        write_png(f"player/meter{k:02d}.png", meter_bar(k), written)
    for i in range(SEARCH_FRAMES):
        write(f"player/search{i}.svg", search_frame(i), written)

    write_skin("player/skin.png", player_art(), PLAYER_SHAPE, written)
    write_skin("about/skin.png", about_art(), ABOUT_SHAPE, written)
    write("about/banner.svg", banner_svg(), written)

    write_icon("player", "icon", player_icon(), (64, 48), written)
    write_icon("calendar", "icon", calendar_icon(), (64, 48), written)
