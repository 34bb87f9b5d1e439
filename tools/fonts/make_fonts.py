#!/usr/bin/python3
"""Makes the three typefaces the program embeds (ui_kit/fonts/*.ttf).

The program asks for its sans-serif family by the name "Myriad" (styles "Regular" and "Bold")
and for its pixel family by the name "FreePixel". Those families cannot be shipped, so free
fonts stand in for them under these names:

  Myriad-Regular.ttf   Open Sans Regular  (Debian fonts-open-sans, Apache-2.0)
  Myriad-Bold.ttf      Open Sans Bold     (Debian fonts-open-sans, Apache-2.0)
  FreePixel.ttf        DotGothic16        (Debian fonts-dotgothic16, OFL-1.1)

Each font is cut down to the characters the interface shows (Latin for the sans-serif faces,
printable ASCII and Latin-1 for the pixel face) and without hinting, since the framework draws
glyph outlines unhinted. Family and style are rewritten in the name table, because the
framework finds a typeface made from memory by the family and style that the font reports:
the regular face must report "Regular" and the bold face "Bold", or a style change on a font
would look the family up among the installed fonts and lose it.

The output is byte-for-byte reproducible: timestamps are kept from the source files.
Run with Debian's python3 (which carries fontTools):

    /usr/bin/python3 tools/fonts/make_fonts.py [output folder]
"""

import os
import sys

from fontTools import subset
from fontTools.ttLib import TTFont

OPEN_SANS = "/usr/share/fonts/truetype/open-sans"
DOTGOTHIC = "/usr/share/fonts/truetype/dotgothic16"

ASCII = list(range(0x20, 0x7F))
LATIN1 = list(range(0xA0, 0x100))
# Punctuation the interface and the framework's ellipsis shortening use.
PUNCTUATION = [0x2013, 0x2014, 0x2018, 0x2019, 0x201A, 0x201C, 0x201D, 0x201E, 0x2022, 0x2026,
               0x2039, 0x203A, 0x20AC, 0x2122]
LATIN_EXTENDED_A = list(range(0x100, 0x180))

FONTS = [
    # (source, output, family, style, characters)
    (os.path.join(OPEN_SANS, "OpenSans-Regular.ttf"), "Myriad-Regular.ttf", "Myriad", "Regular",
     ASCII + LATIN1 + LATIN_EXTENDED_A + PUNCTUATION),
    (os.path.join(OPEN_SANS, "OpenSans-Bold.ttf"), "Myriad-Bold.ttf", "Myriad", "Bold",
     ASCII + LATIN1 + LATIN_EXTENDED_A + PUNCTUATION),
    (os.path.join(DOTGOTHIC, "DotGothic16-Regular.ttf"), "FreePixel.ttf", "FreePixel", "Regular",
     ASCII + LATIN1),
]


def rename(font, family, style):
    """Rewrites the family and style names; keeps copyright and licence records."""
    full = family if style == "Regular" else family + " " + style
    postscript = family + "-" + style
    names = {1: family, 2: style, 3: postscript, 4: full, 6: postscript}
    table = font["name"]
    # Typographic family/style records and localised names would report the old family.
    table.names = [r for r in table.names if r.nameID not in (1, 2, 3, 4, 6, 16, 17)]
    for name_id, text in names.items():
        table.setName(text, name_id, 3, 1, 0x409)  # Windows, Unicode BMP, English (US)
        table.setName(text, name_id, 1, 0, 0)      # Macintosh, Roman, English
    if "CFF " in font:
        font["CFF "].cff.fontNames = [postscript]


def make(source, output, family, style, characters):
    options = subset.Options()
    options.hinting = False
    options.layout_features = ["kern"]
    options.name_IDs = ["*"]
    options.name_languages = ["*"]
    options.notdef_outline = True
    options.recalc_timestamp = False
    font = TTFont(source, recalcTimestamp=False)
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=characters)
    subsetter.subset(font)
    for table in ("DSIG", "vhea", "vmtx", "BASE"):
        if table in font:
            del font[table]
    rename(font, family, style)
    font.save(output)
    font.close()


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    default_out = os.path.join(here, "..", "..", "ui_kit", "fonts")
    out = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else default_out)
    os.makedirs(out, exist_ok=True)
    for source, name, family, style, characters in FONTS:
        target = os.path.join(out, name)
        make(source, target, family, style, sorted(set(characters)))
        print("%s: %d bytes" % (target, os.path.getsize(target)))


if __name__ == "__main__":
    main()
