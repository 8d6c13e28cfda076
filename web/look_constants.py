#!/usr/bin/python3
"""The page's palette and twips from the program's own headers, so that the page cannot drift
from the desktop windows: every `constexpr core::Color kName = 0xRRGGBB;` of the look header and
kTwipsPerPixel of the design header become a script module (FACE, TWIPS_PER_PIXEL, ...) and CSS
custom properties (--face, ...).

Usage: look_constants.py SOURCE_DIR OUT_DIR   (writes OUT_DIR/look.js and OUT_DIR/look.css)
"""
import re
import sys
from pathlib import Path


def words(name):
    """kDarkShadow -> ['dark', 'shadow']"""
    return [w.lower() for w in re.findall(r"[A-Z][a-z0-9]*", name[1:])]


def main():
    source, out = Path(sys.argv[1]), Path(sys.argv[2])
    look = (source / "src/view_qt/look.h").read_text(encoding="utf-8")
    design = (source / "src/core/design.h").read_text(encoding="utf-8")
    colors = re.findall(r"constexpr core::Color (k\w+) = 0x([0-9A-Fa-f]{6});", look)
    twips = re.search(r"constexpr int kTwipsPerPixel = (\d+);", design)
    if not colors or not twips:
        sys.exit("look_constants.py: the palette or kTwipsPerPixel is no longer where it was")
    made = "Made by web/look_constants.py from src/view_qt/look.h and src/core/design.h."
    js = [f"// {made}", f"export const TWIPS_PER_PIXEL = {twips.group(1)};"]
    css = [f"/* {made} */", ":root {"]
    for name, rgb in colors:
        js.append(f"export const {'_'.join(words(name)).upper()} = '#{rgb.upper()}';")
        css.append(f"  --{'-'.join(words(name))}: #{rgb.upper()};")
    css.append("}")
    out.mkdir(parents=True, exist_ok=True)
    for path, lines in ((out / "look.js", js), (out / "look.css", css)):
        text = "\n".join(lines) + "\n"
        if not path.exists() or path.read_text(encoding="utf-8") != text:
            path.write_text(text, encoding="utf-8")


if __name__ == "__main__":
    main()
