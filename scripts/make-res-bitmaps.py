#!/usr/bin/env python3
"""Draws the bitmap resources of res/ with the skin's shapes and colours (scripts/make-skin.py):
24-bit, magenta (255, 0, 255) as the transparent background.

    scripts/make-res-bitmaps.py [OUTPUT_FOLDER]      (default: res/)

- History.bmp: the history tree's pictures, 16 x 16: a period (a calendar page), a site (a
  closed folder with a globe), a page and an opened site.
- FavoritesPanel.bmp: the favorites panel's buttons, 16 x 16: add, organize, folders only.
- FolderRefresh.bmp: the folder panel's refresh button, one 13 x 15 picture.
- ProxyCategories.bmp: the Set Proxy dialog's category pictures, 16 x 16: a page with a globe
  (web and translation proxies), a screen with a plug (proxy servers).
"""
import importlib.util
import os
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
_spec = importlib.util.spec_from_file_location("make_skin", os.path.join(ROOT, "scripts", "make-skin.py"))
skin = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(skin)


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


def organize(c, p):
    skin.folder(c, p)
    c.rect(0.3, 0.5, 0.7, 0.56, p["folderdark"])
    c.rect(0.3, 0.66, 0.7, 0.72, p["folderdark"])


def crop_width(strip, width):
    """Keeps the middle width columns of a one-cell strip."""
    left = (strip.w - width) // 2
    strip.px = [row[left:left + width] for row in strip.px]
    strip.w = width
    return strip


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "res")
    skin.draw(os.path.join(out, "History.bmp"), 16, [period, site, skin.page, site_open], skin.DEFAULT)

    palette = skin.palette(skin.DEFAULT)
    pictures = [skin.star_plus, organize, skin.folder_open]
    strip = skin.Strip(16, len(pictures))
    for i, draw in enumerate(pictures):
        draw(strip.cell(i), palette)
    strip.save(os.path.join(out, "FavoritesPanel.bmp"))

    refresh = skin.Strip(15, 1)
    skin.refresh(refresh.cell(0), skin.DEFAULT)
    crop_width(refresh, 13).save(os.path.join(out, "FolderRefresh.bmp"))

    def web_page(c, p):
        skin.page(c, p)
        skin.globe_mark(c, p)

    def server(c, p):
        skin.screen(c, p)
        skin.plug(c, p)

    skin.draw(os.path.join(out, "ProxyCategories.bmp"), 16, [web_page, server], skin.DEFAULT)


if __name__ == "__main__":
    main()
