"""Lettering as outlines.

Qt's SVG renderer picks a face by name at run time and quietly falls back to whatever the machine
has, so a picture that names a face looks different on every machine. Lettering is therefore
turned into plain filled paths here, when the pictures are drawn, from the IPA faces: the pictures
carry their letters with them and never depend on an installed font.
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

# Outlines are thickened by this share of the size to read as bold: the IPA faces have no bold
# cut, and a sign in a thin weight reads poorly at the sizes of a map.
BOLD = 0.045

_loaded = {}


def _face(face):
    if face not in _loaded:
        for candidate in FACES[face]:
            if os.path.exists(candidate):
                font = TTFont(candidate, lazy=True)
                _loaded[face] = (font, font.getGlyphSet(), font.getBestCmap(), font["hmtx"],
                                 font["head"].unitsPerEm)
                break
        else:
            raise SystemExit(f"lettering: the {face} face is not installed ({FACES[face][0]}); "
                             f"install fonts-ipafont-{face}")
    return _loaded[face]


def _num(v):
    s = f"{v:.2f}".rstrip("0").rstrip(".")
    return "0" if s in ("-0", "") else s


def advance(s, size, face="gothic", bold=True):
    """Width of the lettering in pixels, including the thickening of a bold weight."""
    _, _, cmap, hmtx, upem = _face(face)
    units = 0
    for ch in s:
        name = cmap.get(ord(ch))
        if name is None:
            raise SystemExit(f"lettering: no glyph for {ch!r} in the {face} face")
        units += hmtx[name][0]
    return units * size / upem + (BOLD * size if bold else 0)


def fitting(s, size, max_width, face="gothic", bold=True):
    """The largest size up to `size` at which the lettering is at most max_width wide."""
    w = advance(s, size, face, bold)
    return size if w <= max_width else size * max_width / w


def outline(x, y, s, size, face="gothic", anchor="middle"):
    """Path data of the lettering with its baseline at y, anchored at x like SVG text."""
    font, glyphs, cmap, hmtx, upem = _face(face)
    k = size / upem
    width = advance(s, size, face, bold=False)
    pen_x = x - {"start": 0, "middle": width / 2, "end": width}[anchor]
    pen = SVGPathPen(glyphs, ntos=_num)
    for ch in s:
        name = cmap[ord(ch)]
        glyphs[name].draw(TransformPen(pen, (k, 0, 0, -k, pen_x, y)))
        pen_x += hmtx[name][0] * k
    return pen.getCommands()


def lettering(x, y, s, size, fill, anchor="middle", face="gothic", bold=True, halo=None, halo_width=0):
    """Lettering as filled paths; `halo` draws an outline of that colour round every letter."""
    d = outline(x, y, s, size, face, anchor)
    thick = BOLD * size if bold else 0
    out = []
    if halo:
        out.append(f'<path d="{d}" fill="{halo}" stroke="{halo}" stroke-width="{_num(thick + 2 * halo_width)}" '
                   f'stroke-linejoin="round"/>')
    if thick:
        out.append(f'<path d="{d}" fill="{fill}" stroke="{fill}" stroke-width="{_num(thick)}" '
                   f'stroke-linejoin="round"/>')
    else:
        out.append(f'<path d="{d}" fill="{fill}"/>')
    return "".join(out)
