#!/usr/bin/env python3
"""Builds the contact sheets in docs/ from a generated content tree and runner screenshots.

    docs/contact-sheet.py CONTENT_DIR SHOTS_DIR PAGES_DIR

CONTENT_DIR is the generator's output (build/content); SHOTS_DIR holds splash.png, menu.png
and consent.png from the runner; PAGES_DIR holds one painted-NN.png per colouring page. Needs
ImageMagick's montage and convert (Debian: imagemagick).
"""
import os
import plistlib
import re
import subprocess
import sys
import tempfile

DOCS = os.path.dirname(os.path.abspath(__file__))


def run(*args):
    subprocess.run(args, check=True)


def hidden_sheet(content, work):
    folder = os.path.join(content, "game3_3_en")
    with open(os.path.join(folder, "data_item.plist"), "rb") as f:
        frames = plistlib.load(f)["frames"]
    tiles = []
    for n in range(25):
        icons = []
        for k in range(1, 8):
            frame = frames.get("hidden_%d_%d.png" % (n, k))
            if not frame:
                break
            x, y, w, h = map(int, re.findall(r"-?\d+", frame["frame"]))
            icon = os.path.join(work, "icon_%d_%d.png" % (n, k))
            run("convert", os.path.join(folder, "data_item.png"), "-crop",
                "%dx%d+%d+%d" % (w, h, x, y), "+repage", "-background", "#fff3d6",
                "-flatten", icon)
            icons.append(icon)
        strip = os.path.join(work, "strip_%d.png" % n)
        run("convert", *icons, "+append", "-resize", "x44", "-gravity", "center",
            "-background", "#fff3d6", "-extent", "400x48", strip)
        tile = os.path.join(work, "scene_%02d.png" % n)
        run("convert", os.path.join(folder, "hidden_%d_bg.jpg" % n), "-resize", "400x240",
            strip, "-append", tile)
        tiles.append(tile)
    run("montage", *tiles, "-tile", "5x", "-geometry", "+6+6", "-title",
        "Hidden picture: the 25 scenes, easy to truly hidden, with their icons",
        os.path.join(DOCS, "hidden-scenes.png"))


def pages_sheet(pages):
    files = sorted(os.path.join(pages, f) for f in os.listdir(pages) if f.startswith("painted"))
    run("montage", *files, "-resize", "400x240", "-tile", "5x", "-geometry", "+6+6",
        "-title", "Sketch book: the 15 colouring pages, painted with six crayons",
        os.path.join(DOCS, "sketch-pages.png"))


def screens_sheet(shots):
    files = [os.path.join(shots, name) for name in ("splash.png", "menu.png", "consent.png")]
    run("montage", *files, "-resize", "512x307", "-tile", "3x", "-geometry", "+6+6",
        "-title", "Splash, menu and consent screen", os.path.join(DOCS, "screens.png"))


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    content, shots, pages = sys.argv[1:]
    with tempfile.TemporaryDirectory() as work:
        hidden_sheet(content, work)
    pages_sheet(pages)
    screens_sheet(shots)


if __name__ == "__main__":
    main()
