#!/usr/bin/env python3
"""Draws res/History.bmp, the history tree's pictures: a period (a calendar page), a site (a
closed folder with a globe), a page and an opened site, 16 x 16 each, magenta transparent.
The shapes and the bitmap writer are the skin's (make-skin.py).

    scripts/make-history-bitmap.py [OUTPUT_FILE]     (default: res/History.bmp)
"""
import importlib.util
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
spec = importlib.util.spec_from_file_location("make_skin", os.path.join(HERE, "make-skin.py"))
skin = importlib.util.module_from_spec(spec)
spec.loader.exec_module(skin)


def period(c, p):
    c.box(0.08, 0.14, 0.92, 0.94, p["paper"], p["dark"])
    c.rect(0.08, 0.14, 0.92, 0.34, p["red"])
    for x in (0.26, 0.5, 0.74):
        c.rect(x - 0.06, 0.46, x + 0.06, 0.56, p["grey"])
        c.rect(x - 0.06, 0.68, x + 0.06, 0.78, p["grey"])


def site(c, p):
    skin.folder(c, p)
    skin.globe_mark(c, p)


def site_open(c, p):
    skin.folder_open(c, p)
    skin.globe_mark(c, p)


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(HERE), "res", "History.bmp")
    skin.draw(out, 16, [period, site, skin.page, site_open], skin.DEFAULT)


if __name__ == "__main__":
    main()
