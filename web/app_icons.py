#!/usr/bin/python3
"""Draws the installed page's icons from the title window's icon picture, as the desktop's icons
are drawn from it: the picture itself at 192 and 512 pixels, and a maskable variant at the same
sizes (the whole square in the picture's background colour, the picture shrunk into the middle
so that a launcher's round or squircle mask never cuts it), which is also the iPhone's home-screen
icon (opaque; the phone rounds its corners itself).

Usage: app_icons.py ICON.svg OUT_DIR
"""
import re
import subprocess
import sys
import tempfile
from pathlib import Path

# The part of a maskable icon that every mask keeps is the circle of 80% of its width around the
# middle; the picture, a rounded square, fits inside it at this scale.
MASKABLE_SCALE = 0.72


def maskable(svg):
    box = re.search(r'viewBox="0 0 ([0-9.]+) ([0-9.]+)"', svg)
    if not box:
        raise SystemExit("app_icons: the icon has no viewBox from 0 0")
    w, h = float(box.group(1)), float(box.group(2))
    start = svg.index("</defs>") + len("</defs>") if "</defs>" in svg else svg.index(">", svg.index("<svg")) + 1
    end = svg.rindex("</svg>")
    body = svg[start:end]
    fill = re.search(r'<rect[^>]*fill="(#[0-9a-fA-F]{3,6})"', body)
    if not fill:
        raise SystemExit("app_icons: the icon has no background rectangle to take the colour of")
    return (svg[:start] + f'<rect x="0" y="0" width="{w:g}" height="{h:g}" fill="{fill.group(1)}"/>'
            f'<g transform="translate({w / 2:g} {h / 2:g}) scale({MASKABLE_SCALE}) '
            f'translate({-w / 2:g} {-h / 2:g})">{body}</g>' + svg[end:])


def draw(svg_path, size, out):
    subprocess.run(["rsvg-convert", "--width", str(size), "--height", str(size),
                    "--output", str(out), str(svg_path)], check=True)


def main():
    icon, out = Path(sys.argv[1]), Path(sys.argv[2])
    out.mkdir(parents=True, exist_ok=True)
    with tempfile.TemporaryDirectory() as tmp:
        masked = Path(tmp) / "maskable.svg"
        masked.write_text(maskable(icon.read_text(encoding="utf-8")), encoding="utf-8")
        for size in (192, 512):
            draw(icon, size, out / f"icon-{size}.png")
            draw(masked, size, out / f"maskable-{size}.png")
        draw(masked, 180, out / "apple-touch-icon.png")


if __name__ == "__main__":
    main()
