#!/usr/bin/env python3
"""Draws the toolbar pictures of the side-bar panels into res/, with the skin's shapes and
colours (scripts/make-skin.py): 16 x 16 cells, 24-bit, magenta transparent.

    scripts/make-panel-bitmaps.py [OUTPUT_FOLDER]      (default: res beside this script's parent)
"""
import importlib.util
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
_spec = importlib.util.spec_from_file_location("make_skin", os.path.join(HERE, "make-skin.py"))
skin = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(skin)


def organize(c, p):
    skin.folder(c, p)
    c.rect(0.3, 0.5, 0.7, 0.56, p["folderdark"])
    c.rect(0.3, 0.66, 0.7, 0.72, p["folderdark"])


# Each bitmap: file name and its pictures in button order.
BITMAPS = [
    # The favorites panel: add, organize, folders only.
    ("FavoritesPanel.bmp", [skin.star_plus, organize, skin.folder_open]),
]


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(HERE), "res")
    palette = skin.palette(skin.DEFAULT)
    for name, pictures in BITMAPS:
        strip = skin.Strip(16, len(pictures))
        for i, draw in enumerate(pictures):
            draw(strip.cell(i), palette)
        strip.save(os.path.join(out, name))


if __name__ == "__main__":
    main()
