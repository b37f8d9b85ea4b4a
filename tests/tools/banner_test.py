#!/usr/bin/env python3
"""The help pages' banner as the build draws it, read by our GIF reader:
one 468x60 picture, the same pixels gif2rgb (giflib's tool, as a black box)
reads, the band running from blue at the left edge to black at the right,
and the product's name drawn in white, shaded in grey, inside the band.

    banner_test.py GIFDUMP BANNER
"""
import subprocess
import sys

W, H = 468, 60


def main():
    gifdump, banner = sys.argv[1:3]
    failures = []
    head = subprocess.run([gifdump, banner], check=True, capture_output=True, text=True).stdout.splitlines()
    if not head[0].startswith("screen %dx%d frames 1 " % (W, H)):
        failures.append("the reader sees: %s" % head[0])
    ours = subprocess.run([gifdump, "--composed", "1", banner], check=True, capture_output=True).stdout
    oracle = subprocess.run(["gif2rgb", "-1", banner], check=True, capture_output=True).stdout
    if ours != oracle:
        failures.append("our pixels differ from gif2rgb's")
    if len(ours) != W * H * 3:
        failures.append("%d bytes of pixels" % len(ours))
        ours = bytes(W * H * 3)

    def pixel(x, y):
        i = (y * W + x) * 3
        return tuple(ours[i:i + 3])

    left, right = pixel(0, 0), pixel(W - 1, H - 1)
    if left[2] < 224 or left[0] > 16 or left[1] > 16:
        failures.append("the left edge is %s, not blue" % (left,))
    if max(right) > 16:
        failures.append("the right edge is %s, not black" % (right,))
    # The band alone has no red or green: the name's white and grey pixels
    # are the ones that have, all inside the band, away from its ends.
    white = [(x, y) for y in range(H) for x in range(W) if min(pixel(x, y)) >= 240]
    grey = [(x, y) for y in range(H) for x in range(W) if pixel(x, y)[0] > 96 and pixel(x, y)[0] < 160
            and pixel(x, y)[0] == pixel(x, y)[1]]
    if len(white) < 500:
        failures.append("only %d white pixels: no name drawn" % len(white))
    if len(grey) < 100:
        failures.append("only %d grey pixels: no shade" % len(grey))
    if white and (min(x for x, _ in white) < 40 or max(x for x, _ in white) > W - 40
                  or min(y for _, y in white) < 5 or max(y for _, y in white) > H - 5):
        failures.append("the name reaches the banner's edge")
    for line in failures:
        print("FAIL", line)
    print("banner: %d white, %d grey pixels" % (len(white), len(grey)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
