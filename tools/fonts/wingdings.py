#!/usr/bin/python3
"""wingdings.py WINE_WINGDINGS SYMBOLA OUT - writes a Wingdings face for the
Wine prefixes: Wine's own Wingdings (which has a few dozen of the face's
pictures) with the pictures the programs draw and it lacks taken from Symbola,
at the face's character codes, in a symbol-encoded font (a (3,0) cmap over
U+F020..U+F0FF and the symbol code page), as Windows' own is.

Run with Debian's python3 (python3-fontforge). The same inputs give the same
bytes (SOURCE_DATE_EPOCH fixes the font's dates).
"""
import os
import struct
import sys

os.environ.setdefault("SOURCE_DATE_EPOCH", "0")
import fontforge  # noqa: E402  (reads SOURCE_DATE_EPOCH when it loads)

# Character code in the face -> the Unicode picture drawn for it: the tool
# buttons' open folder, floppy disk, pages, scissors, keyboard, erase key,
# white arrows and ballot cross. Where Symbola draws a picture in hairlines
# that a 16-pixel button turns pale grey, a filled one of the same thing is
# taken (the floppy disk, the pages).
FROM_SYMBOLA = {
    0x22: 0x2702, 0x31: 0x1F4C2, 0x32: 0x1F4C4, 0x33: 0x1F5CE, 0x34: 0x1F5D0, 0x37: 0x1F5AE,
    0x3C: 0x1F4BE, 0xD5: 0x232B, 0xEF: 0x21E6, 0xF0: 0x21E8, 0xF1: 0x21E7, 0xF2: 0x21E9, 0xFB: 0x2717,
}


def symbol_cmap(path):
    """The font's (3,0) cmap, format 4: character code (0x20..0xFF) -> glyph id."""
    data = open(path, "rb").read()

    def u16(at, count=1):
        if at < 0 or at + 2 * count > len(data):
            raise ValueError(f"{path}: cmap runs past the end of the file")
        values = struct.unpack_from(f">{count}H", data, at)
        return values if count > 1 else values[0]

    tables = {}
    for i in range(u16(4)):
        tag, _, offset, _ = struct.unpack_from(">4sIII", data, 12 + 16 * i)
        tables[tag] = offset
    if b"cmap" not in tables:
        raise ValueError(f"{path}: no cmap")
    base = tables[b"cmap"]
    for i in range(u16(base + 2)):
        pid, eid, offset = struct.unpack_from(">HHI", data, base + 4 + 8 * i)
        at = base + offset
        if (pid, eid) != (3, 0) or u16(at) != 4:
            continue
        n2 = u16(at + 6)
        segments = n2 // 2
        ends, starts = u16(at + 14, segments), u16(at + 16 + n2, segments)
        deltas, ranges = u16(at + 16 + 2 * n2, segments), u16(at + 16 + 3 * n2, segments)
        codes = {}
        for s in range(segments):
            for c in range(max(starts[s], 0xF020), min(ends[s], 0xF0FF) + 1):
                if ranges[s] == 0:
                    gid = (c + deltas[s]) & 0xFFFF
                else:
                    gid = u16(at + 16 + 3 * n2 + 2 * s + ranges[s] + 2 * (c - starts[s]))
                    gid = (gid + deltas[s]) & 0xFFFF if gid else 0
                if gid:
                    codes[c - 0xF000] = gid
        return codes
    raise ValueError(f"{path}: no symbol (3,0) cmap")


def main(wine_path, symbola_path, out):
    font = fontforge.font()
    font.encoding = "UnicodeFull"
    font.em = 2048
    font.fontname = font.familyname = font.fullname = "Wingdings"

    def put(source, glyph, code):
        source.selection.select(glyph)
        source.copy()
        font.selection.select(font.createChar(0xF000 + code, "uniF0%02X" % code).glyphname)
        font.paste()

    wine = fontforge.open(wine_path)
    by_gid = {g.originalgid: g.glyphname for g in wine.glyphs()}
    for code, gid in sorted(symbol_cmap(wine_path).items()):
        if code not in FROM_SYMBOLA and gid in by_gid:
            put(wine, by_gid[gid], code)
    symbola = fontforge.open(symbola_path)
    missing = [hex(u) for u in FROM_SYMBOLA.values() if u not in symbola or not symbola[u].isWorthOutputting()]
    if missing:
        raise ValueError(f"{symbola_path} lacks {', '.join(missing)}")
    for code, uni in sorted(FROM_SYMBOLA.items()):
        put(symbola, uni, code)
    font.os2_codepages = (-(1 << 31), 0)  # bit 31: the symbol code page
    # Written beside its place (fontforge takes the format from the name's
    # extension) and moved there whole.
    temporary = os.path.join(os.path.dirname(os.path.abspath(out)), ".wingdings-tmp.ttf")
    font.generate(temporary, flags=("symbol",))
    os.replace(temporary, out)


if __name__ == "__main__":
    if len(sys.argv) != 4:
        sys.exit("usage: wingdings.py WINE_WINGDINGS SYMBOLA OUT")
    try:
        main(*sys.argv[1:])
    except (OSError, ValueError) as error:
        sys.exit(f"wingdings.py: {error}")
