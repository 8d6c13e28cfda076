#!/usr/bin/python3
"""Cuts the IPA P fonts down to what the game shows: every character of its sources and of the web
page's own files (its panel and notes), ASCII, the kana, the full-width forms and the Japanese
punctuation (what a player types into the text boxes).
The page loads these first; the full fonts stay beside them for any other character a player types.

Usage: subset_fonts.py OUT_DIR SOURCE_DIR FONT...
"""
import sys
from pathlib import Path

from fontTools import subset


def characters(source_dir):
    chars = {chr(c) for c in range(0x20, 0x7F)}
    for lo, hi in ((0x3000, 0x30FF), (0xFF00, 0xFFEF)):
        chars.update(chr(c) for c in range(lo, hi + 1))
    for path in sorted(Path(source_dir, "src").rglob("*")):
        if path.suffix in (".cpp", ".h"):
            chars.update(path.read_text(encoding="utf-8"))
    for path in sorted(Path(source_dir, "web", "page").rglob("*")):
        if path.suffix in (".html", ".js", ".css"):
            chars.update(path.read_text(encoding="utf-8"))
    return "".join(sorted(c for c in chars if c >= " "))


def main():
    out, source, fonts = Path(sys.argv[1]), sys.argv[2], sys.argv[3:]
    out.mkdir(parents=True, exist_ok=True)
    text = characters(source)
    for font in fonts:
        options = subset.Options()
        options.flavor = "woff2"
        options.layout_features = ["*"]
        loaded = subset.load_font(font, options)
        subsetter = subset.Subsetter(options)
        subsetter.populate(text=text)
        subsetter.subset(loaded)
        subset.save_font(loaded, str(out / (Path(font).stem + "-game.woff2")), options)


if __name__ == "__main__":
    main()
