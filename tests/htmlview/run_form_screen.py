#!/usr/bin/env python3
"""The viewer's picture of its form controls (`htmlprobe view --shot`, the
control printing itself) against what the display shows of it (`--screen`),
pixel by pixel inside every control: frames, scroll bars and their thumbs
included. Runs on a real display (Xvfb).

usage: run_form_screen.py PROBE [EMULATOR...]
"""
import os
import struct
import subprocess
import sys
import tempfile

probe, emulator = os.path.abspath(sys.argv[1]), sys.argv[2:]
work = os.environ.get("VELK_FORM_SCREEN_DIR") or tempfile.mkdtemp(prefix="form-screen-")

LONG = "x" * 80
PAGE = ("<form><input name=e value=texto> <input type=submit> <input type=checkbox checked>"
        "<input type=radio checked><br>"
        f"<textarea name=a rows=3 cols=20>{LONG}\n" + "linha\n" * 8 + "</textarea> "
        "<textarea name=b rows=3 cols=12 wrap=soft>um dois tres quatro cinco seis sete oito nove dez</textarea> "
        "<select name=l size=3><option>A<option>B<option>C<option>D<option>E<option>F</select> "
        "<select name=c><option>Um<option>Dois</select></form>")


def read_bmp(path):
    with open(path, "rb") as f:
        data = f.read()
    offset, = struct.unpack_from("<I", data, 10)
    width, height = struct.unpack_from("<ii", data, 18)
    row = (width * 3 + 3) & ~3
    def pixel(x, y):
        at = offset + (height - 1 - y) * row + x * 3
        return data[at:at + 3]
    return width, height, pixel


def main():
    with open(os.path.join(work, "page.htm"), "wb") as f:
        f.write(PAGE.encode("cp1252"))
    args = ["view", "--size", "600x300", "--set", "DefBackground=FFFFFF", "--lines", "page.htm", "--wait", "300",
            "--forms", "--screen", "screen.bmp", "--shot", "shot.bmp"]
    result = subprocess.run(emulator + [probe] + args, cwd=work, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                            timeout=120)
    if result.returncode != 0:
        print(f"FAIL: probe failed ({result.returncode}): {result.stderr.decode(errors='replace')}")
        return 1
    out = result.stdout.decode("cp1252").replace("\r\n", "\n").splitlines()
    # CONTROL n kind left top width height visible (panel coordinates; the
    # panel sits at (1, 1) of the viewer).
    controls = [l.split() for l in out if l.startswith("CONTROL ")]
    w1, h1, screen = read_bmp(os.path.join(work, "screen.bmp"))
    w2, h2, shot = read_bmp(os.path.join(work, "shot.bmp"))
    failures = []
    if (w1, h1) != (w2, h2):
        failures.append(f"sizes differ: screen {w1}x{h1}, shot {w2}x{h2}")
    shown = [c for c in controls if c[7] == "1"]
    if len(shown) < 8:
        failures.append(f"only {len(shown)} controls shown: {controls}")
    for c in shown:
        left, top, width, height = (int(v) + (1 if i < 2 else 0) for i, v in enumerate(c[3:7]))
        if int(c[2]) == 8:
            height = min(height, 40)  # a combo box's window reaches over its list
        differ = [(x, y) for y in range(max(top, 0), min(top + height, h1))
                  for x in range(max(left, 0), min(left + width, w1)) if screen(x, y) != shot(x, y)]
        if differ:
            failures.append(f"control {c[1]} (kind {c[2]}) at {left},{top} {width}x{height}: {len(differ)} pixels "
                            f"differ, first at {differ[0]}: screen {screen(*differ[0]).hex()} "
                            f"shot {shot(*differ[0]).hex()}")
    for f in failures:
        print("FAIL:", f)
    print(f"{len(shown)} controls, {len(failures)} failures")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
