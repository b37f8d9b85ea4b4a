#!/usr/bin/python3
"""symbol.py WINE_SYMBOL OUT - writes a Symbol face for the Wine prefixes:
Wine's own Symbol glyphs at the face's character codes in a symbol-encoded
font (a (3,0) cmap over U+F020..U+F0FF and the symbol code page), as Windows'
own is. Wine's file maps its codes as Unicode text, where a program drawing
with the symbol character set (DrawTextA, "W" for the ohm sign) finds no glyph
and gets the empty box.

Run with Debian's python3 (python3-fontforge). The same input gives the same
bytes (SOURCE_DATE_EPOCH fixes the font's dates).
"""
import os
import struct
import sys

os.environ.setdefault("SOURCE_DATE_EPOCH", "0")
import fontforge  # noqa: E402  (reads SOURCE_DATE_EPOCH when it loads)


def mac_cmap(path):
    """The font's (1,0) cmap, format 0: character code (0x20..0xFF) -> glyph id."""
    data = open(path, "rb").read()

    def u16(at):
        if at < 0 or at + 2 > len(data):
            raise ValueError(f"{path}: cmap runs past the end of the file")
        return struct.unpack_from(">H", data, at)[0]

    tables = {}
    for i in range(u16(4)):
        at = 12 + 16 * i
        if at + 16 > len(data):
            raise ValueError(f"{path}: table directory runs past the end of the file")
        tag, _, offset, _ = struct.unpack_from(">4sIII", data, at)
        tables[tag] = offset
    if b"cmap" not in tables:
        raise ValueError(f"{path}: no cmap")
    base = tables[b"cmap"]
    for i in range(u16(base + 2)):
        if base + 12 + 8 * i > len(data):
            raise ValueError(f"{path}: cmap runs past the end of the file")
        pid, eid, offset = struct.unpack_from(">HHI", data, base + 4 + 8 * i)
        at = base + offset
        if (pid, eid) != (1, 0) or u16(at) != 0:
            continue
        if at + 6 + 256 > len(data):
            raise ValueError(f"{path}: cmap runs past the end of the file")
        return {c: data[at + 6 + c] for c in range(0x20, 0x100) if data[at + 6 + c]}
    raise ValueError(f"{path}: no Macintosh (1,0) cmap of format 0")


def main(wine_path, out):
    font = fontforge.font()
    font.encoding = "UnicodeFull"
    font.em = 2048
    font.fontname = font.familyname = font.fullname = "Symbol"
    wine = fontforge.open(wine_path)
    font.em = wine.em
    by_gid = {g.originalgid: g.glyphname for g in wine.glyphs()}
    used = set()
    for code, gid in sorted(mac_cmap(wine_path).items()):
        if gid not in by_gid:
            continue
        source = by_gid[gid]
        # Each glyph keeps its own name (the ohm sign is "Omega"), once.
        name = source if source not in used else "uniF0%02X" % code
        used.add(name)
        wine.selection.select(source)
        wine.copy()
        font.selection.select(font.createChar(0xF000 + code, name).glyphname)
        font.paste()
    if "Omega" not in used:
        raise ValueError(f"{wine_path} has no glyph named Omega")
    font.os2_codepages = (-(1 << 31), 0)  # bit 31: the symbol code page
    # Written beside its place (fontforge takes the format from the name's
    # extension) and moved there whole.
    temporary = os.path.join(os.path.dirname(os.path.abspath(out)), ".symbol-tmp.ttf")
    font.generate(temporary, flags=("symbol",))
    os.replace(temporary, out)


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit("usage: symbol.py WINE_SYMBOL OUT")
    try:
        main(*sys.argv[1:])
    except (OSError, ValueError) as error:
        sys.exit(f"symbol.py: {error}")
