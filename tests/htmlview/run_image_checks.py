#!/usr/bin/env python3
"""Checks pictures in the viewer through `htmlprobe view` under Wine: the
shared image cache, bad pictures, transparent drawing, inline image sizes,
image maps and GIF animation, read from the probe's IMAGE, CACHE, HOTSPOT and
TIMER lines and its pictures of the control.

usage: run_image_checks.py PROBE [EMULATOR...]
"""
import os
import re
import struct
import subprocess
import sys
import tempfile

from probe_checks import lines_of, read_bmp as read_bmp_file, run_view

probe, emulator = os.path.abspath(sys.argv[1]), sys.argv[2:]
work = tempfile.mkdtemp(prefix="image-checks-")
failures = []

MAGENTA, BLUE, GREEN, WHITE, BLACK = (255, 0, 255), (0, 0, 255), (0, 255, 0), (255, 255, 255), (0, 0, 0)


def write(name, data):
    with open(os.path.join(work, name), "wb") as f:
        f.write(data.encode("cp1252") if isinstance(data, str) else data)


def bmp(width, height, colour_at):
    """A 24-bit bottom-up BMP."""
    row = (width * 3 + 3) & ~3
    pixels = b""
    for y in reversed(range(height)):
        line = b"".join(bytes(reversed(colour_at(x, y))) for x in range(width))
        pixels += line + b"\0" * (row - len(line))
    header = struct.pack("<2sIII", b"BM", 54 + len(pixels), 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(pixels), 0, 0, 0, 0)
    return header + info + pixels


def gif(width, height, table, frames, loop=None):
    """A GIF 89a; frames are (pixels, delay in 1/100 s, disposal, transparent index or None).
    The LZW codes are 3 bits wide: a clear code after every two pixels keeps them so."""
    bits = 1
    while (1 << bits) < len(table):
        bits += 1
    table = table + [BLACK] * ((1 << bits) - len(table))
    out = b"GIF89a" + struct.pack("<HHBBB", width, height, 0x80 | 0x70 | (bits - 1), 0, 0)
    out += b"".join(bytes(c) for c in table)
    if loop is not None:
        out += b"\x21\xFF\x0BNETSCAPE2.0\x03\x01" + struct.pack("<H", loop) + b"\0"
    for pixels, delay, disposal, transparent in frames:
        flags = (disposal << 2) | (1 if transparent is not None else 0)
        out += b"\x21\xF9\x04" + struct.pack("<BHB", flags, delay, transparent or 0) + b"\0"
        out += b"," + struct.pack("<HHHHB", 0, 0, width, height, 0)
        codes, acc, n = [], 0, 0
        for i in range(0, len(pixels), 2):
            codes += [4] + pixels[i:i + 2]
        codes.append(5)
        data = bytearray()
        for c in codes:
            acc |= c << n
            n += 3
            while n >= 8:
                data.append(acc & 255)
                acc >>= 8
                n -= 8
        if n:
            data.append(acc)
        out += b"\x02"
        for i in range(0, len(data), 255):
            chunk = bytes(data[i:i + 255])
            out += bytes([len(chunk)]) + chunk
        out += b"\0"
    return out + b";"


def run(*actions, size="400x300"):
    return run_view(emulator, probe, work, failures,
                    ["--size", size, "--events", "--set", "MarginWidth=0", "--set", "MarginHeight=0", *actions])


def check(condition, what):
    if not condition:
        failures.append(what)


def images(out):
    return [line.split() for line in lines_of(out, "IMAGE")]


def read_bmp(name):
    return read_bmp_file(os.path.join(work, name))[2]


# Fixtures.
corner = lambda x, y: BLUE if 2 <= x < 6 and 2 <= y < 6 else MAGENTA  # 8 x 8, magenta round a blue square
write("a.bmp", bmp(8, 8, corner))
write("t.bmp", bmp(8, 8, corner))
write("big.bmp", bmp(200, 200, lambda x, y: WHITE))
write("wide.bmp", bmp(40, 20, lambda x, y: BLUE))
write("p.png", b"\x89PNG\r\n\x1a\n" + b"\0" * 64)
write("g.bmp", gif(2, 2, [BLACK, WHITE], [([0, 1, 1, 0], 0, 0, None)]))
write("cut.jpg", (b"\xff\xd8\xff\xe0\x00\x10JFIF\x00\x01\x01\x00\x00\x01\x00\x01\x00\x00" + b"\x55" * 200)[:200])
three = [([0] * 4, 10, 1, None), ([1] * 4, 10, 1, None), ([2] * 4, 10, 1, None)]
write("anim.gif", gif(2, 2, [BLACK, WHITE, BLUE, GREEN], three))
write("loop.gif", gif(2, 2, [BLACK, WHITE, BLUE, GREEN], three[:2], loop=3))
write("loop0.gif", gif(2, 2, [BLACK, WHITE, BLUE, GREEN], three[:2], loop=0))
# Transparent everywhere but a black first column; the second frame clears to the background.
write("tr.gif", gif(4, 4, [BLACK, WHITE, BLUE, GREEN],
                    [([0, 1, 1, 1] * 4, 10, 2, 1), ([1, 1, 1, 1] * 4, 10, 1, 1)]))

# Pictures off: frames of 24, wider for ALT, a link's border, none with BORDER=0.
write("off.htm", '<img src=a.bmp><img src=a.bmp alt=Foto><a href=x.htm><img src=a.bmp></a>'
      '<a href=y.htm><img src=a.bmp border=0></a>')
out = run("--lines", "off.htm", "--wait", "50", "--images")
sizes = [(int(i[4]), int(i[5])) for i in images(out)]
check(len(sizes) == 4 and sizes[0] == (24, 24) and sizes[1][0] > 26 and sizes[1][1] == 24
      and sizes[2] == (26, 26) and sizes[3] == (24, 24), f"pictures off: sizes {sizes}")
check(all(i[3] == "off" for i in images(out)), f"pictures off: kinds {images(out)}")

# The cache: one entry for a.bmp and " A.BMP " with two users; after the page is
# left it survives five loads (ImageCacheCount 5) and is gone after the sixth.
write("two.htm", '<img src=a.bmp><img src=" A.BMP ">')
write("blank.htm", "nada")
actions = ["--set", "ViewImages=1", "--lines", "two.htm", "--wait", "50", "--images", "--cache"]
for n in range(1, 7):
    actions += ["--lines", "blank.htm", "--get", f"load{n}", "--cache"]
out = run(*actions)
cache_after, current = {}, 0
for line in out:
    m = re.match(r"PROP load(\d+)=", line)
    if m:
        current = int(m.group(1))
    elif line.startswith("CACHE "):
        cache_after.setdefault(current, []).append(line)
first = cache_after.get(0, [])
check(len(first) == 1 and "A.BMP users=2 " in first[0], f"cache of a.bmp and ' A.BMP ': {first}")
check(all(len(cache_after.get(n, [])) == 1 for n in range(1, 6)) and not cache_after.get(6),
      f"cache ageing over six loads: {cache_after}")
check([i[3] for i in images(out)] == ["picture", "picture"], f"cached pictures: {images(out)}")

# Bad pictures show the error image; the probe goes on and ends with status 0.
write("bad.htm", "<img src=p.png><img src=g.bmp><img src=cut.jpg><img src=nada.bmp>")
out = run("--set", "ViewImages=1", "--lines", "bad.htm", "--wait", "50", "--images", "--cache")
check([i[3] for i in images(out)] == ["error"] * 4, f"bad pictures: {images(out)}")
check(not lines_of(out, "CACHE"), f"bad pictures cached: {lines_of(out, 'CACHE')}")

# Sizes from the tag.
write("sizes.htm", "<img src=wide.bmp height=0 width=7><img src=wide.bmp width=150%><img src=wide.bmp height=10>")
out = run("--set", "ViewImages=1", "--lines", "sizes.htm", "--wait", "50", "--images")
sizes = [(int(i[4]), int(i[5])) for i in images(out)]
check(sizes == [(7, 1), (40, 20), (20, 10)], f"tag sizes: {sizes}")

# TRANSP at half size on green: green where the picture is magenta; a later
# plain image of the same picture is still magenta.
write("transp.htm", "<body bgcolor=#00FF00><img src=t.bmp transp width=4 height=4>")
write("plain.htm", "<body bgcolor=#00FF00><img src=t.bmp>")
run("--set", "ViewImages=1", "--lines", "transp.htm", "--wait", "100", "--shot", "transp.bmp",
    "--lines", "plain.htm", "--wait", "100", "--shot", "plain.bmp")


def box_of(pixel, colour, width=100, height=60):
    found = [(x, y) for y in range(height) for x in range(width) if pixel(x, y) == colour]
    return (min(x for x, _ in found), min(y for _, y in found)) if found else None


pixel = read_bmp("transp.bmp")
blue = box_of(pixel, BLUE)
check(blue is not None, "transparent draw: no picture")
if blue:
    x, y = blue[0] - 1, blue[1] - 1  # the picture's corner, magenta in the file
    check(pixel(x, y) == GREEN and pixel(x + 3, y + 3) == GREEN and pixel(x + 2, y + 2) == BLUE,
          f"transparent draw: {pixel(x, y)} {pixel(x + 2, y + 2)} {pixel(x + 3, y + 3)}")
pixel = read_bmp("plain.bmp")
blue = box_of(pixel, BLUE)
check(blue is not None and pixel(blue[0] - 2, blue[1] - 2) == MAGENTA,
      f"plain draw after the transparent one: {blue and pixel(blue[0] - 2, blue[1] - 2)}")

# Image maps: the first area holding the point decides; COORDS with blanks; ISMAP.
write("map.htm", "<map name=m><area shape=rect coords=\" 110 , 10 , 130 , 40 \" href=b.htm>"
      "<area shape=circle coords=50,50,10 href=c.htm>"
      "<area shape=rect coords=0,0,100,100 nohref><area shape=rect coords=0,0,200,200 href=r.htm></map>"
      "<img src=big.bmp usemap=#M>")
write("ismap.htm", "<a href=m.cgi><img src=big.bmp ismap border=0></a>")
out = run("--set", "ViewImages=1", "--lines", "map.htm", "--wait", "50", "--click", "60", "50", "--wait", "50",
          "--click", "61", "50", "--wait", "50", "--click", "150", "150", "--wait", "50",
          "--click", "120", "30", "--wait", "50",
          "--lines", "ismap.htm", "--wait", "50", "--click", "5", "6", "--wait", "50", size="600x300")
check(lines_of(out, "HOTSPOT") == ['HOTSPOT "c.htm"', 'HOTSPOT "r.htm"', 'HOTSPOT "b.htm"', 'HOTSPOT "m.cgi?5,6"'],
      f"maps and ISMAP: {lines_of(out, 'HOTSPOT')}")

# Animation: 3 frames of 100 ms, frame 1 held at least 200 ms, ending on frame 3;
# loop 3 plays three passes; loop 0 still runs after 5 s.
write("anim.htm", "<img src=anim.gif width=20 height=20><img src=loop.gif width=20 height=20>"
      "<img src=loop0.gif width=20 height=20>")
out = run("--set", "ViewImages=1", "--lines", "anim.htm", "--wait", "5400")
timer = [dict(kv.split("=") for kv in line.split()[1:]) for line in lines_of(out, "TIMER")]
anim = [(int(t["frame"]), int(t["pass"]), int(t["t"])) for t in timer if t["image"] == "0"]
loop = [(int(t["frame"]), int(t["pass"])) for t in timer if t["image"] == "1"]
frames = [f for f, _, _ in anim]
check(frames[:3] == [1, 2, 3] and frames[-1] == 3 and frames.count(2) == 1, f"three frames once: {anim}")
if len(anim) >= 2:
    check(anim[1][2] - anim[0][2] >= 190, f"frame 1 held {anim[1][2] - anim[0][2]} ms")
check(max((p for _, p in loop), default=0) == 3 and loop[-1][0] == 2, f"loop 3: {loop}")
endless = [int(t["t"]) for t in timer if t["image"] == "2"]
start = min((int(t["t"]) for t in timer), default=0)
check(endless and endless[-1] - start >= 5000, f"loop 0 stopped: last frame at {endless[-1:]} ms, start {start}")

# A transparent GIF in a blue cell shows blue; disposal 2 clears its first column.
write("cell.htm", "<table><tr><td bgcolor=#0000FF><img src=tr.gif width=8 height=8></td></tr></table>")
run("--set", "ViewImages=1", "--lines", "cell.htm", "--wait", "50", "--shot", "cell1.bmp", "--wait", "400",
    "--shot", "cell2.bmp")
first, later = read_bmp("cell1.bmp"), read_bmp("cell2.bmp")
black = [(x, y) for y in range(60) for x in range(60) if first(x, y) == BLACK]
check(len(black) >= 8, f"a transparent GIF's opaque column: {len(black)} black pixels")
if black:
    x0, y0 = min(black, key=lambda p: (p[1], p[0]))
    check(first(x0 + 4, y0 + 4) == BLUE, f"a transparent GIF in a blue cell shows {first(x0 + 4, y0 + 4)}")
    check(later(x0, y0) == BLUE, f"disposal 2 left {later(x0, y0)}")

for f in failures:
    print("FAIL:", f)
print(f"{len(failures)} failures")
sys.exit(1 if failures else 0)
