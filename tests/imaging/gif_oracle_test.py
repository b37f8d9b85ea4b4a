#!/usr/bin/env python3
"""Our GIF reader against gif2rgb (giflib's tool, as a black box): every
frame of every fixture gives the same RGB pixels. Animated files are split
into single-image files first, byte for byte, by the small block walker
below, which shares nothing with the reader under test.

    gif_oracle_test.py MAKE_GIF_FIXTURES GIFDUMP
"""
import os
import shutil
import subprocess
import sys
import tempfile

CONVERT = os.environ.get("CONVERT", "/usr/bin/convert")


def sub_blocks_end(data, i):
    while True:
        n = data[i]
        i += 1
        if n == 0:
            return i
        i += n


def split(data):
    """The header and global table, then for each image its graphic
    control (when it has one) and its image block: (head, [(gce, image)])."""
    flags = data[10]
    i = 13 + (3 << ((flags & 7) + 1) if flags & 0x80 else 0)
    head, images, gce = data[:i], [], b""
    while i < len(data) and data[i] != 0x3B:
        if data[i] == 0x21:
            end = sub_blocks_end(data, i + 2)
            if data[i + 1] == 0xF9:
                gce = data[i:end]
            i = end
        elif data[i] == 0x2C:
            packed = data[i + 9]
            j = i + 10 + (3 << ((packed & 7) + 1) if packed & 0x80 else 0)
            end = sub_blocks_end(data, j + 1)
            images.append((gce, data[i:end]))
            gce, i = b"", end
        else:
            raise ValueError("unexpected block 0x%02x at %d" % (data[i], i))
    return head, images


def frame_lines(gifdump, path):
    out = subprocess.run([gifdump, path], check=True, capture_output=True, text=True).stdout.splitlines()
    frames = []
    for line in out[1:]:
        words = line.split()
        left, top = map(int, words[3].split(","))
        width, height = map(int, words[5].split("x"))
        frames.append((left, top, width, height))
    return out[0], frames


def crop(rgb, screen_width, left, top, width, height):
    rows = []
    for y in range(top, top + height):
        at = (y * screen_width + left) * 3
        rows.append(rgb[at:at + width * 3])
    return b"".join(rows)


def main():
    make_fixtures, gifdump = sys.argv[1], sys.argv[2]
    for tool in ("gif2rgb", CONVERT):
        if not shutil.which(tool):
            print("missing %s: run tools/setup.sh (giflib-tools, imagemagick)" % tool)
            return 1
    work = tempfile.mkdtemp(prefix="gif-oracle-")
    try:
        subprocess.run([make_fixtures, work], check=True)
        im = lambda *args: subprocess.run([CONVERT, *args], check=True)
        im("-size", "61x47", "plasma:fractal", "-seed", "4", "-colors", "200", os.path.join(work, "im_plasma.gif"))
        im("-size", "53x41", "gradient:red-blue", "-colors", "16", "-interlace", "GIF",
           os.path.join(work, "im_interlaced.gif"))
        im("-size", "30x20", "xc:none", "-fill", "red", "-draw", "circle 15,10 15,3",
           os.path.join(work, "im_transparent.gif"))
        im("-delay", "10", "-size", "32x24", "xc:yellow", "(", "-size", "12x10", "plasma:fractal", "-colors", "50",
           "-repage", "+9+7", ")", "(", "-size", "5x5", "xc:blue", "-repage", "+20+15", ")", "+map",
           os.path.join(work, "im_animated.gif"))
        failures, frames_checked = [], 0
        for name in sorted(os.listdir(work)):
            path = os.path.join(work, name)
            with open(path, "rb") as f:
                data = f.read()
            head, images = split(data)
            screen, frames = frame_lines(gifdump, path)
            if len(frames) != len(images):
                failures.append("%s: %d frames read, %d in the file" % (name, len(frames), len(images)))
                continue
            sw = int.from_bytes(data[6:8], "little")
            for n, ((gce, image), rect) in enumerate(zip(images, frames), 1):
                single = os.path.join(work, "%s.frame%d" % (name, n))
                with open(single, "wb") as f:
                    f.write(head + gce + image + b";")
                expected = subprocess.run(["gif2rgb", "-1", single], check=True, capture_output=True).stdout
                ours = subprocess.run([gifdump, "--raw", str(n), path], check=True, capture_output=True).stdout
                if crop(expected, sw, *rect) != ours:
                    failures.append("%s frame %d differs from gif2rgb" % (name, n))
                frames_checked += 1
        for line in failures:
            print(line)
        print("%d frames compared, %d differ" % (frames_checked, len(failures)))
        return 1 if failures or frames_checked == 0 else 0
    finally:
        shutil.rmtree(work)


if __name__ == "__main__":
    sys.exit(main())
