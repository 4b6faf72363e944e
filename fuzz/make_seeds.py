#!/usr/bin/python3
"""Writes the seed corpora of the text and font targets from the real assets.

    /usr/bin/python3 fuzz/make_seeds.py      (from the repository root, after scripts/setup.sh)

The record and clipboard seeds come from real objects instead: fuzz_seed_writer fuzz/corpus.
Needs fontTools (Debian python3-fonttools) for the small subset fonts.
"""
import io
import os
import struct

from fontTools import subset
from fontTools.fontBuilder import FontBuilder
from fontTools.pens.t2CharStringPen import T2CharStringPen
from fontTools.ttLib import TTFont

ASSETS = "assets"
OUT = "fuzz/corpus"


def write(target, name, data):
    os.makedirs(os.path.join(OUT, target), exist_ok=True)
    if isinstance(data, str):
        data = data.encode("utf-8")
    with open(os.path.join(OUT, target, name), "wb") as f:
        f.write(data)


def read(path):
    with open(os.path.join(ASSETS, path), "rb") as f:
        return f.read()


def svg_excerpt(path, glyphs):
    """The head of an SVG font with its first few glyphs, closed again."""
    text = read(path).decode("utf-8")
    at = 0
    for _ in range(glyphs):
        at = text.index("<glyph", at + 1)
    return text[:at] + "</font></defs></svg>\n"


def subset_font(path, codes):
    opts = subset.Options()
    opts.notdef_outline = True
    opts.name_IDs = ["*"]
    font = TTFont(os.path.join(ASSETS, path))
    sub = subset.Subsetter(opts)
    sub.populate(unicodes=codes)
    sub.subset(font)
    out = io.BytesIO()
    font.save(out)
    return out.getvalue()


def cff_font(path, codes):
    """The same glyphs as an OpenType font with CFF outlines, so cubic segments are seeded too."""
    src = TTFont(os.path.join(ASSETS, path))
    cmap = {c: g for c, g in src.getBestCmap().items() if c in codes}
    glyphs = [".notdef"] + sorted(set(cmap.values()))
    gs = src.getGlyphSet()
    charstrings = {}
    for g in glyphs:
        pen = T2CharStringPen(gs[g].width, gs)
        gs[g].draw(pen)
        charstrings[g] = pen.getCharString()
    fb = FontBuilder(src["head"].unitsPerEm, isTTF=False)
    fb.setupGlyphOrder(glyphs)
    fb.setupCharacterMap(cmap)
    fb.setupCFF("FuzzSeed", {"FullName": "Fuzz Seed"}, charstrings, {})
    fb.setupHorizontalMetrics({g: (gs[g].width, 0) for g in glyphs})
    fb.setupHorizontalHeader(ascent=src["hhea"].ascent, descent=src["hhea"].descent)
    fb.setupNameTable({"familyName": "Fuzz Seed", "styleName": "Regular"})
    fb.setupOS2()
    fb.setupPost()
    out = io.BytesIO()
    fb.save(out)
    return out.getvalue()


# --- XML: site structures, SVG fonts, entities ------------------------------------------------
SITE = """<?xml version="1.0" encoding="utf-8"?>
<!-- the host's site structure -->
<site name="Demo">
  <page name="index" url="./index.html" current_page="true">
    <bookmark name="top"/><bookmark name="team"/>
  </page>
  <folder name="News">
    <page name="2024" url="./news/2024.html"><bookmark name="march"/></page>
    <folder name="Old"><page name="archive" url="./news/old/archive.html"/></folder>
  </folder>
  <page name="about" url="./about.html"><page name="inner" url="./about/inner.html"/></page>
  <group><page name="hidden" url="./hidden.html"/></group>
  <PAGE NAME="Caf&#233; &amp; more" url="./cafe.html" current_page="TRUE"/>
</site>
"""
write("fuzz_xml", "site.xml", SITE)
write("fuzz_site_structure", "site.xml", SITE)
write("fuzz_site_structure", "pages_in_pages.xml",
      '<site><page name="A" url="./a.html"><page name="b" url="./sub/b.htm"><bookmark name="Z"/>'
      '<bookmark name="a"/><BOOKMARK name="m"/></page></page><folder name="a"/></site>')
write("fuzz_xml", "reader_cases.xml",
      '<?xml version="1.0"?><!DOCTYPE svg><svg a="1"><g/></svg>'
      "<item name='x' url=\"y\"/><a b=\"1\" b=\"2\">x<b>y</b>z</a><a b=\"xyz>"
      "<?xml version=\"1.0\"?> <root></root>")
write("fuzz_xml", "entities.txt", "&AMP;&#65;&#x41;&foo;& a<b & \u00e9 &quot;&apos;&nbsp;&lt;&gt;&#65601;&#")
write("fuzz_xml", "fontawesome.svg", svg_excerpt("fontawesome/fontawesome-webfont.svg", 6))
write("fuzz_xml", "material.svg", svg_excerpt("font-library/Material Icons/MaterialIcons-Regular.svg", 4))

# --- JSON: icon maps --------------------------------------------------------------------------
IJMAP = read("font-library/Material Icons/MaterialIcons-Regular.ijmap")
# The head of the real map (the whole file makes every mutation slow).
IJMAP_HEAD = IJMAP[: IJMAP.index(b"},", 2000) + 1] + b"}}"
write("fuzz_json", "MaterialIcons-Regular.ijmap", IJMAP_HEAD)
cases = [
    '{"icons": {"e84d": {"name": "3d Rotation"}, "eb3b": {"name": "Ac Unit"}}}',
    '{"icons": {"e84d": {"name": "3d Rotation"}}, "tags": ["a", "b"]}',
    '{"a": 1, "b": "x"}', '{"a": [1, 2]}', "[[1]]", '{"a": "x\\"y"}', '{"a": "\\q"}',
    '{"a": "\\u12G4"}', '{"a": 1', '{"a": 1]', "}", '{"a": tru\u20ac}',
    '{"a": 1,\n// note\n/ note\n"b": "/x/"}', '{"a": "abc', '"abc', "  // only a comment\n",
    '{"Icons": {"1f600": {"name": "Grin", "alt": "smile", "deep": {"x": 1}}}}',
]
for i, c in enumerate(cases):
    write("fuzz_json", "case%02d.json" % i, c)

# --- a font-library folder with a map file ----------------------------------------------------
head = IJMAP[: IJMAP.index(b"},", 400) + 1] + b"}}"
write("fuzz_font_library_map", "json_head", b"\x00" + head)
write("fuzz_font_library_map", "ijmap_head", b"\x01" + IJMAP_HEAD)
write("fuzz_font_library_map", "both", b"\x02" + cases[16].encode())
write("fuzz_font_library_map", "array_icons", b"\x00" + b'{"icons": [{"e000": {"name": "x"}}]}')

# --- glyph outlines: small fonts of the real files --------------------------------------------
def outline_seed(kind, icon, font):
    return bytes([kind]) + struct.pack("<i", 24) + bytes([icon]) + font

FA = "fontawesome/fontawesome-webfont.ttf"
MI = "font-library/Material Icons/MaterialIcons-Regular.ttf"
GH = "font-library/Glyphicons Halflings/glyphicons-halflings-regular.ttf"
write("fuzz_glyph_outline", "fontawesome_subset", outline_seed(0, 0, subset_font(FA, [0xF00A, 0xF015, 0xF0E0])))
write("fuzz_glyph_outline", "fontawesome_cff", outline_seed(0, 1, cff_font(FA, [0xF00A, 0xF015, 0xF0E0])))
write("fuzz_glyph_outline", "material_subset", outline_seed(1, 0, subset_font(MI, [0xE88A, 0xE84D, 0xE834])))
write("fuzz_glyph_outline", "glyphicons_full", outline_seed(2, 0, read(GH)))
big = bytes([0x82]) + struct.pack("<i", 2147483647) + bytes([1]) + subset_font(GH, [0x2A, 0xE001])
write("fuzz_glyph_outline", "huge_icon_size", big)

# --- font add's readers: the small fonts of the tests in each form, a stylesheet, a name list --
FIXTURES = "tests/fixtures/fonts"


def fixture(name):
    with open(os.path.join(FIXTURES, name), "rb") as f:
        return f.read()


write("fuzz_font_import", "woff", b"\x00" + fixture("three-icons.woff"))
write("fuzz_font_import", "woff2", b"\x01" + fixture("three-icons.woff2"))
write("fuzz_font_import", "ttf", b"\x02" + fixture("three-icons.ttf"))
write("fuzz_font_import", "ttf-no-names", b"\x02" + fixture("no-glyph-names.ttf"))
write("fuzz_font_import", "css", b"\x03" + rb"""@font-face { font-family: "x"; src: url("x.woff2") }
.x-home::before, .x-house:before { content: "\ee26" }
@media print { .x-star::before { content: "\F186 " !important } }
/* .x-gone::before { content: "\e000" } */
.x-one\.five::before { content: '\e001' }
.x-two::before { content: "ab" }
""")
write("fuzz_font_import", "json", b"\x04" + rb"""{"alarm": 61697, "home": "ee26", "star": "0xF186", "u": "U+E001", "bad": "zz",
 "x": [1, {"y": 2}], "say \"hi\"\u00e9": 61698}
""")
