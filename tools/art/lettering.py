"""Lettering as outlines.

Qt's SVG renderer picks a face by name at run time and quietly falls back to whatever the machine
has, so a picture that names a face looks different on every machine. Lettering is therefore
turned into plain filled paths here, when the pictures are drawn, from the IPA faces: the pictures
carry their letters with them and never depend on an installed font.

The English pictures (english.py) letter the same signs in English: every Japanese text is looked
up in English's table and drawn from the DejaVu faces, the Latin companions of the IPA ones (the
sans for the gothic, the serif for the mincho, in the weight asked for). Texts without Japanese in
them (a parking sign's P, the numbers on the move icons) stay as they are in both languages.
"""

import os

from fontTools.pens.svgPathPen import SVGPathPen
from fontTools.pens.transformPen import TransformPen
from fontTools.ttLib import TTFont

# Proportional faces: the width of each letter is its own, as on a printed sign.
FACES = {
    "gothic": ("/usr/share/fonts/opentype/ipafont-gothic/ipagp.ttf",),
    "mincho": ("/usr/share/fonts/opentype/ipafont-mincho/ipamp.ttf",),
}

# The Latin companions, by IPA face and weight. DejaVu has a bold cut, so it is not thickened.
LATIN = {
    ("gothic", True): "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
    ("gothic", False): "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    ("mincho", True): "/usr/share/fonts/truetype/dejavu/DejaVuSerif-Bold.ttf",
    ("mincho", False): "/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf",
}

# Outlines are thickened by this share of the size to read as bold: the IPA faces have no bold
# cut, and a sign in a thin weight reads poorly at the sizes of a map.
BOLD = 0.045

_loaded = {}

# English's table (Japanese text -> English text) while the English pictures are drawn, else None.
_english = None
# Every piece of English lettering drawn so far, so that a picture can tell whether it has any.
_drawn_english = set()


def use_english(table):
    """Draw every Japanese text from here on in English, as `table` words it."""
    global _english
    _english = dict(table)


def japanese(s):
    """Whether the text has a kana, a kanji or a full-width sign in it."""
    return any("\u3000" <= ch <= "\u30ff" or "\u3400" <= ch <= "\u9fff" or "\uff00" <= ch <= "\uffef"
               for ch in s)


class English(str):
    """A text already in English, to be drawn from the Latin faces."""


def words(s):
    """The text as the pictures being drawn letter it: in English where English is drawn.

    A table entry may also be a tuple of pieces, for lettering drawn a piece at a time (the panels
    of a shop curtain); `pieces` hands those out."""
    if _english is None or isinstance(s, English) or not japanese(s):
        return s
    if s not in _english:
        raise SystemExit(f"lettering: no English for {s!r}; add it to tools/art/english.py")
    english = _english[s]
    if any(japanese(piece) for piece in ((english,) if isinstance(english, str) else english)):
        raise SystemExit(f"lettering: the English for {s!r} is not English: {english!r}")
    return English(english) if isinstance(english, str) else tuple(English(p) for p in english)


def pieces(s):
    """The text a character at a time, or in English the pieces English's table gives it."""
    english = words(s)
    return list(s) if english is s else list(english)


def has_english(svg_text):
    """Whether a picture's text carries any of the English lettering drawn so far."""
    return any(d in svg_text for d in _drawn_english)


def _load(path):
    font = TTFont(path, lazy=True)
    return (font, font.getGlyphSet(), font.getBestCmap(), font["hmtx"], font["head"].unitsPerEm)


def _face(face):
    if face not in _loaded:
        for candidate in FACES[face]:
            if os.path.exists(candidate):
                _loaded[face] = _load(candidate)
                break
        else:
            raise SystemExit(f"lettering: the {face} face is not installed ({FACES[face][0]}); "
                             f"install fonts-ipafont-{face}")
    return _loaded[face]


def _latin(face, bold):
    key = (face, bold)
    if key not in _loaded:
        if not os.path.exists(LATIN[key]):
            raise SystemExit(f"lettering: {LATIN[key]} is not installed; install fonts-dejavu-core")
        _loaded[key] = _load(LATIN[key])
    return _loaded[key]


def _setting(s, face, bold):
    """(text to draw, font, thickening share) of lettering in `face`."""
    drawn = words(s)
    if isinstance(drawn, English):
        return drawn, _latin(face, bold), 0
    return s, _face(face), BOLD if bold else 0


def _num(v):
    s = f"{v:.2f}".rstrip("0").rstrip(".")
    return "0" if s in ("-0", "") else s


def _units(s, cmap, hmtx, face):
    units = 0
    for ch in s:
        name = cmap.get(ord(ch))
        if name is None:
            raise SystemExit(f"lettering: no glyph for {ch!r} in the {face} face")
        units += hmtx[name][0]
    return units


def advance(s, size, face="gothic", bold=True):
    """Width of the lettering in pixels, including the thickening of a bold weight."""
    s, (_, _, cmap, hmtx, upem), thick = _setting(s, face, bold)
    return _units(s, cmap, hmtx, face) * size / upem + thick * size


def fitting(s, size, max_width, face="gothic", bold=True):
    """The largest size up to `size` at which the lettering is at most max_width wide."""
    w = advance(s, size, face, bold)
    return size if w <= max_width else size * max_width / w


def _outline(x, y, s, size, font, face, anchor):
    _, glyphs, cmap, hmtx, upem = font
    k = size / upem
    width = _units(s, cmap, hmtx, face) * k
    pen_x = x - {"start": 0, "middle": width / 2, "end": width}[anchor]
    pen = SVGPathPen(glyphs, ntos=_num)
    for ch in s:
        name = cmap[ord(ch)]
        glyphs[name].draw(TransformPen(pen, (k, 0, 0, -k, pen_x, y)))
        pen_x += hmtx[name][0] * k
    return pen.getCommands()


def outline(x, y, s, size, face="gothic", anchor="middle", bold=True):
    """Path data of the lettering with its baseline at y, anchored at x like SVG text."""
    drawn, font, _ = _setting(s, face, bold)
    return _outline(x, y, drawn, size, font, face, anchor)


def lettering(x, y, s, size, fill, anchor="middle", face="gothic", bold=True, halo=None, halo_width=0):
    """Lettering as filled paths; `halo` draws an outline of that colour round every letter."""
    drawn, font, share = _setting(s, face, bold)
    d = _outline(x, y, drawn, size, font, face, anchor)
    thick = share * size
    out = []
    if halo:
        out.append(f'<path d="{d}" fill="{halo}" stroke="{halo}" stroke-width="{_num(thick + 2 * halo_width)}" '
                   f'stroke-linejoin="round"/>')
    if thick:
        out.append(f'<path d="{d}" fill="{fill}" stroke="{fill}" stroke-width="{_num(thick)}" '
                   f'stroke-linejoin="round"/>')
    else:
        out.append(f'<path d="{d}" fill="{fill}"/>')
    if isinstance(drawn, English):
        _drawn_english.add(d)
    return "".join(out)
