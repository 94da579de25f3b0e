#!/usr/bin/env python3
"""Draws the bitmap resources of res/ with the skin's glyphs (scripts/make-skin.py): 24-bit,
magenta (255, 0, 255) as the transparent background.

    scripts/make-res-bitmaps.py      writes the bitmaps into res/
"""
import importlib.util
import os

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
_spec = importlib.util.spec_from_file_location("make_skin", os.path.join(ROOT, "scripts", "make-skin.py"))
skin = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(skin)


def crop_width(strip, width):
    """Keeps the middle width columns of a one-cell strip."""
    left = (strip.w - width) // 2
    strip.px = [row[left:left + width] for row in strip.px]
    strip.w = width
    return strip


def folder_refresh(path):
    """The folder panel's refresh button: one 13 x 15 picture."""
    strip = skin.Strip(15, 1)
    skin.refresh(strip.cell(0), skin.DEFAULT)
    crop_width(strip, 13).save(path)


def main():
    folder_refresh(os.path.join(ROOT, "res", "FolderRefresh.bmp"))


if __name__ == "__main__":
    main()
