#!/usr/bin/python3
"""Makes stand-ins for Windows' own Tahoma and Segoe UI, for the window's
tests under Wine: DejaVu Sans Condensed (it has every Mongolian letter, and
its widths come near Tahoma's) given each face's published vertical metrics
and its name. GDI places lines by the Windows ascent and descent, so these
decide how many lines fit where. Usage: windows-look-fonts.py OUTPUT-DIR"""
import sys
from pathlib import Path

from fontTools.ttLib import TTFont

SOURCE = Path("/usr/share/fonts/truetype/dejavu")
# file, source, family, style, (ascent, descent, typo ascender, typo descender,
# typo line gap) in units of 2048 per em
FACES = [
    ("tahoma.ttf", "DejaVuSansCondensed.ttf", "Tahoma", "Regular", (2049, 423, 1566, -423, 59)),
    ("tahomabd.ttf", "DejaVuSansCondensed-Bold.ttf", "Tahoma", "Bold", (2049, 423, 1566, -423, 59)),
    ("segoeui.ttf", "DejaVuSansCondensed.ttf", "Segoe UI", "Regular", (2210, 514, 2210, -514, 0)),
]


def make(output, source, family, style, metrics):
    font = TTFont(SOURCE / source)
    assert font["head"].unitsPerEm == 2048
    ascent, descent, typo_ascender, typo_descender, typo_gap = metrics
    hhea, os2 = font["hhea"], font["OS/2"]
    hhea.ascent, hhea.descent, hhea.lineGap = ascent, -descent, 0
    os2.usWinAscent, os2.usWinDescent = ascent, descent
    os2.sTypoAscender, os2.sTypoDescender, os2.sTypoLineGap = (
        typo_ascender, typo_descender, typo_gap)
    full = family if style == "Regular" else f"{family} {style}"
    names = font["name"]
    names.names = [n for n in names.names if n.nameID not in (1, 2, 3, 4, 6, 16, 17)]
    postscript = full.replace(" ", "")
    for name_id, text in ((1, family), (2, style), (3, f"{postscript} test"), (4, full),
                          (6, postscript)):
        names.setName(text, name_id, 3, 1, 0x409)
        names.setName(text, name_id, 1, 0, 0)
    font.save(output)


def main():
    out = Path(sys.argv[1])
    out.mkdir(parents=True, exist_ok=True)
    for file, source, family, style, metrics in FACES:
        make(out / file, source, family, style, metrics)


if __name__ == "__main__":
    main()
