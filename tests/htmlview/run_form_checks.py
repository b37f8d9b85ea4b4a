#!/usr/bin/env python3
"""Checks form controls in the viewer through `htmlprobe view` under Wine:
real windows on the viewer's panel, driven by messages, with the submissions
read from the probe's SUBMIT lines, and the control's picture showing them.

usage: run_form_checks.py PROBE [EMULATOR...]

Every case is one page and one script; the whole table runs in one probe
process (a load between cases), so that the table costs one Wine start.
Controls are named by their index in the document's list of all controls.
"""
import os
import re
import struct
import subprocess
import sys
import tempfile

probe, emulator = os.path.abspath(sys.argv[1]), sys.argv[2:]
work = tempfile.mkdtemp(prefix="form-checks-")

TWO = "<form method=POSTED action=/cgi><input name=a value=1> <input name=b value=2> <input type=submit name=go></form>"
ALL = ("<form action=all><input name=e value=v><input type=checkbox name=c><input type=radio name=r value=1 checked>"
       "<input type=radio name=R value=2><select name=s><option>Um<option selected>Dois</select>"
       "<textarea name=t>x</textarea><input type=reset><input type=submit></form>")

# (name, page, actions, the SUBMIT lines expected, in order)
CASES = [
    ("two fields: Enter does not submit, the button sends both and its name", TWO,
     ["--form-key", "0", "ENTER", "--form-click", "2"],
     ['"POST" "/cgi" : "a=1" "b=2" "go=Submit"']),
    ("one field and hidden ones: Enter submits",
     "<form action=one><input name=q value=z><input type=hidden name=h value=9><input type=hidden></form>",
     ["--form-key", "0", "ENTER"],
     ['"Get" "one" : "q=z" "h=9" "="']),
    ("a check box gives On or nothing",
     "<form action=c><input type=checkbox name=c><input type=submit></form>",
     ["--form-click", "1", "--form-click", "0", "--form-click", "1", "--form-click", "0", "--form-click", "1"],
     ['"Get" "c" :', '"Get" "c" : "c=On"', '"Get" "c" :']),
    ("radios of one name are exclusive, in any case, within their form",
     "<form action=r><input type=radio name=r value=1 checked><input type=radio name=R value=2>"
     "<input type=submit></form><form action=o><input type=radio name=r value=3 checked><input type=submit></form>",
     ["--form-click", "1", "--form-click", "2", "--form-click", "4"],
     ['"Get" "r" : "R=2"', '"Get" "o" : "r=3"']),
    ("select kinds: a combo, a 4-row list, a multiple list with two items",
     "<form action=s><select name=a><option>Um<option value=2>Dois</select>"
     "<select name=b size=4><option>A<option>B<option>C</select>"
     "<select name=m multiple><option>X<option>Y<option>Z</select><input type=submit></form>",
     ["--forms", "--form-pick", "0", "1", "--form-pick", "1", "2", "--form-pick", "2", "0", "--form-pick", "2", "2",
      "--form-click", "3"],
     ['"Get" "s" : "a=2" "b=C" "m=X" "m=Z"']),
    ("a text area gives one item a line, and Enter adds a line",
     "<form action=t><textarea name=t>linha 1\nlinha 2</textarea><input type=submit></form>",
     ["--form-click", "1", "--form-key", "0", "ENTER", "--form-click", "1"],
     ['"Get" "t" : "t=linha 1" "t=linha 2"', '"Get" "t" : "t=" "t=linha 1" "t=linha 2"']),
    ("Enter in a text area alone never submits", "<form action=u><textarea name=u></textarea></form>",
     ["--form-key", "0", "ENTER"], []),
    ("an image input submits its point once",
     "<form action=i><input type=image name=p src=x.gif><input type=submit></form>",
     ["--click", "15", "12", "--wait", "100", "--form-click", "1"],
     ['"Get" "i" : "p.x=5" "p.y=7"', '"Get" "i" :']),
    ("reset restores everything", ALL,
     ["--form-text", "0", "mudou", "--form-click", "1", "--form-click", "3", "--form-pick", "4", "0",
      "--form-text", "5", "novo", "--form-click", "7", "--form-click", "6", "--form-click", "7"],
     ['"Get" "all" : "e=mudou" "c=On" "R=2" "s=Um" "t=novo"', '"Get" "all" : "e=v" "r=1" "s=Dois" "t=x"']),
    ("size=2000000000 is clamped", "<form><input name=g size=2000000000></form>",
     ["--forms"], []),
]


def main():
    # The control's picture shows its controls: a checked box on a white
    # page leaves dark pixels where nothing else is drawn.
    with open(os.path.join(work, "shot.htm"), "wb") as f:
        f.write(b"<input type=checkbox checked>")
    args = ["view", "--size", "600x300", "--events", "--set", "DefBackground=FFFFFF", "--lines", "shot.htm",
            "--wait", "50", "--shot", "shot.bmp"]
    for i, (name, html, actions, _) in enumerate(CASES):
        path = f"case{i}.htm"
        with open(os.path.join(work, path), "wb") as f:
            f.write(html.encode("cp1252"))
        args += ["--lines", path, "--wait", "50", "--get", f"case{i}"] + actions + ["--wait", "100"]
    result = subprocess.run(emulator + [probe] + args, cwd=work, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                            timeout=240)
    out = result.stdout.decode("cp1252").replace("\r\n", "\n").splitlines()
    failures = []
    if result.returncode != 0:
        failures.append(f"probe failed ({result.returncode}): {result.stderr.decode()}")
    with open(os.path.join(work, "shot.bmp"), "rb") as f:
        data = f.read()
    offset, = struct.unpack_from("<I", data, 10)
    width, height = struct.unpack_from("<ii", data, 18)
    row = (width * 3 + 3) & ~3
    # In the first line, inside the frame: the box's edge and its mark.
    dark = sum(1 for y in range(2, 30) for x in range(2, 40)
               if max(data[offset + (height - 1 - y) * row + x * 3:][:3]) < 64)
    if dark < 5:
        failures.append(f"the picture shows no check box ({dark} dark pixels)")
    # The output split at each case's marker line.
    per_case, current = {}, None
    for line in out:
        m = re.match(r"PROP case(\d+)=", line)
        if m:
            current = int(m.group(1))
            per_case[current] = []
        elif current is not None:
            per_case[current].append(line)
    for i, (name, _, _, expected) in enumerate(CASES):
        lines = per_case.get(i, [])
        submits = [re.sub(r' "" "" :', " :", l[len("SUBMIT "):]) for l in lines if l.startswith("SUBMIT ")]
        if submits != expected:
            failures.append(f"{name}: submitted {submits}, expected {expected}")
        controls = [l.split() for l in lines if l.startswith("CONTROL ")]
        if name.startswith("select kinds"):
            kinds = [int(c[2]) for c in controls[:3]]
            heights = [int(c[6]) for c in controls[:3]]
            # combo (8), lists (7); the 4-row list is taller than the 3-row one.
            if kinds != [8, 7, 7] or not heights[1] > heights[2] > heights[0]:
                failures.append(f"{name}: controls {controls}")
        if name.startswith("size="):
            width = int(controls[0][5]) if controls else -1
            if not 0 < width < 10000:
                failures.append(f"{name}: width {width}")
    for f in failures:
        print("FAIL:", f)
    print(f"{len(CASES)} cases, {len(failures)} failures")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
