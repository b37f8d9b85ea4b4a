#!/usr/bin/env python3
"""Checks the viewer control through `htmlprobe view` under Wine: links and
history, properties, scrolling, the mouse, copying and painting.

usage: run_view_checks.py PROBE [EMULATOR...]

Pages are written to a work folder and named relative to it, so that the
names mean the same under Wine. Each run is one probe process with a script
of actions; its event lines are checked.
"""
import os
import re
import subprocess
import sys
import tempfile

from probe_checks import lines_of, read_bmp as read_bmp_file, run_view

probe, emulator = os.path.abspath(sys.argv[1]), sys.argv[2:]
failures = []
work = tempfile.mkdtemp(prefix="view-checks-")


def page(name, html):
    with open(os.path.join(work, name), "wb") as f:
        f.write(html.encode("cp1252"))


def run(*actions):
    return run_view(emulator, probe, work, failures, ["--size", "400x300", "--events", *actions])


def check(condition, what):
    if not condition:
        failures.append(what)


def states(out):
    found = []
    for line in lines_of(out, "STATE"):
        fields = re.findall(r"(\w+) (\"[^\"]*\"|-?\d+(?: -?\d+)?)", line[6:])
        found.append({k: v.strip('"') for k, v in fields})
    return found


def state_int(state, key):
    return int(state[key].split()[0])


def read_bmp(name):
    return read_bmp_file(os.path.join(work, name))


# --- Pages ---------------------------------------------------------------
page("a.htm", '<html><head><title>A</title></head><body><p><a href="b.HTM#Sec">to b</a> '
     '<a href="#nope">nope</a> <a href="x.txt">txt</a> <a href="nope.htm">gone</a></p>'
     '<p>ação, casa</p></body></html>')
# The anchor 3000 px down: a spacer image of that height comes first.
page("b.htm", '<html><head><title>B</title></head><body><img src="none.gif" width=10 height=3000>'
     '<p><a name="sec">Section here</a></p>' + "<p>after</p>" * 200 + "</body></html>")
for name in ("c.htm", "d.htm", "e.htm"):
    page(name, f"<html><body><p>{name}</p></body></html>")
page("meta.htm", '<html><head><meta http-equiv="Refresh" content="5; URL=next.htm"></head><body>m</body></html>')
page("meta2.htm", '<html><head><meta http-equiv="refresh" content="5"></head><body>m</body></html>')
page("rows.htm", "<html><body><table border=1>\n" +
     "".join(f"<tr><td>row {i}</td><td>value {i}</td></tr>" for i in range(5000)) + "\n</table></body></html>")
page("wide.htm", "<html><body><pre>" + "x" * 300 + "</pre></body></html>")
page("short.htm", "<html><body><p>short page</p></body></html>")
page("comment.htm", "<p>a<table><tr><td>b</table><!-- x")
page("red.htm", '<html><body bgcolor="red"><p>red</p></body></html>')
page("sel.htm", "<html><body><p>first line of text</p><p>second line of text</p></body></html>")

# --- Links and history -------------------------------------------------
out = run("--load", "a.htm", "--at", "20", "30", "--click", "20", "30", "--state")
check(lines_of(out, "HOTSPOT") == ['HOTSPOT "b.HTM#Sec"'], f"one HOTSPOT for the link: {out}")
s = states(out)
check(s and s[-1]["file"] == "b.HTM" and s[-1]["title"] == "B", f"b.htm loaded: {s}")
check(s and state_int(s[-1], "pos") >= 3000 and state_int(s[-1], "pos") < 3100,
      f"the anchor's section at the top, 3000 px down: {s}")

out = run("--load", "a.htm", "--set", "HistoryMaxCount=5", *sum((["--at", str(x), "30"] for x in range(30, 200, 4)), []))
links = {}
for line in lines_of(out, "AT"):
    parts = line.split(" ", 5)
    url = line.split("link ", 1)[1].strip('"')
    links.setdefault(url, int(parts[1]))
check({"#nope", "x.txt", "nope.htm"} <= set(links), f"links found along the first line: {links}")
if {"#nope", "x.txt", "nope.htm"} <= set(links):
    out = run("--set", "HistoryMaxCount=5", "--load", "a.htm", "--click", str(links["#nope"]), "30", "--state",
              "--click", str(links["x.txt"]), "30", "--state", "--click", str(links["nope.htm"]), "30", "--state")
    s = states(out)
    check(all(st["file"] == "a.htm" and st["pos"] == "0" for st in s), f"#nope and x.txt change nothing: {s}")
    after = out[out.index('HOTSPOT "#nope"'):] if 'HOTSPOT "#nope"' in out else out
    check(not lines_of(after, "HISTORY"), f"no history event from the links: {out}")
    msgs = lines_of(out, "MSGBOX")
    check(len(msgs) == 1 and msgs[0].startswith('MSGBOX "Can\'t locate file: ') and msgs[0].endswith('nope.htm"'),
          f"a link to a missing file: {msgs}")

out = run("--load", "nope.htm")
check(lines_of(out, "MSGBOX") == ['MSGBOX "Can\'t locate file: nope.htm"'], f"exact missing-file text: {out}")
check("PROCESSING 0" in out and 'MSGBOX "Can\'t locate file: nope.htm"' in out and
      out.index('MSGBOX "Can\'t locate file: nope.htm"') > out.index("PROCESSING 0"),
      f"the flag is off before the error: {out}")

out = run("--set", "HistoryMaxCount=2", "--load", "c.htm", "--load", "d.htm", "--load", "e.htm")
hist = lines_of(out, "HISTORY")
check(hist == ["HISTORY 1 c.htm", "HISTORY 2 d.htm c.htm", "HISTORY 2 e.htm d.htm"], f"history of 2: {hist}")
out = run("--load", "c.htm", "--load", "d.htm", "--load", "e.htm")
check(not lines_of(out, "HISTORY"), f"HistoryMaxCount 0 records nothing: {out}")

# --- Properties, processing, META --------------------------------------
out = run("--set", "MarginWidth=51", "--get", "MarginWidth", "--set", "DefFontSize=4", "--get", "DefFontSize",
          "--set", "ImageCacheCount=30", "--get", "ImageCacheCount", "--set", "HistoryMaxCount=3",
          "--set", "HistoryMaxCount=-1", "--get", "HistoryMaxCount", "--set", "MarginHeight=-1",
          "--get", "MarginHeight")
check(lines_of(out, "PROP") == ["PROP MarginWidth=10", "PROP DefFontSize=6", "PROP ImageCacheCount=20",
                                "PROP HistoryMaxCount=3", "PROP MarginHeight=5"], f"property clamps: {out}")

out = run("--load", "c.htm", "--load-on-processing", "e.htm", "--load", "d.htm", "--state")
check(lines_of(out, "NESTED") == ['NESTED "c.htm" unchanged'], f"a load from OnProcessing does nothing: {out}")
check(states(out)[-1]["file"] == "d.htm", f"the outer load went on: {out}")

out = run("--load", "meta.htm")
check(lines_of(out, "METAREFRESH") == ['METAREFRESH 5 "next.htm"'], f"refresh META: {out}")
check(out.index('METAREFRESH 5 "next.htm"') > out.index("PROCESSING 0"), f"refresh after the load: {out}")
out = run("--load", "meta2.htm")
check(lines_of(out, "META") and not lines_of(out, "METAREFRESH"), f"a delay alone: {out}")

# --- Scrolling -----------------------------------------------------------
out = run("--lines", "rows.htm", "--state", "--key", "END", "--state", "--shot", "end.bmp", "--key", "HOME",
          "--key", "DOWN", "--state", "--key", "NEXT", "--state", "--key", "HOME", "--state",
          "--vbar", "track:99999999", "--state", "--vbar", "track:60000", "--state", "--at", "20", "10",
          "--resize", "300x250", "--at", "20", "10", "--state")
s = states(out)
if len(s) == 8:
    height, panel = state_int(s[0], "height"), state_int(s[0], "panel")
    check(height > 70000, f"5000 rows are over 70 000 px: {height}")
    check(state_int(s[1], "pos") == height - panel, f"End: {s[1]}")
    check(state_int(s[2], "pos") == 16, f"Down: {s[2]}")
    check(state_int(s[3], "pos") == 16 + panel - 16, f"PageDown: {s[3]}")
    check(state_int(s[4], "pos") == 0, f"Home: {s[4]}")
    check(state_int(s[5], "pos") == height - panel, f"the thumb at the bottom: {s[5]}")
    check(state_int(s[6], "pos") == 60000 and state_int(s[7], "pos") == 60000, f"resize keeps the position: {s[6:]}")
else:
    failures.append(f"scrolling states: {out}")
ats = lines_of(out, "AT")
check(len(ats) == 2 and ats[0] == ats[1].replace("AT 20 10", "AT 20 10"), f"the same row at the top after a resize: {ats}")
w, h, pixel = read_bmp("end.bmp")
# The last row's cell border sits just above the panel's bottom edge.
dark_rows = [y for y in range(h - 40, h - 1) if any(sum(pixel(x, y)) < 300 for x in range(12, 40))]
check(dark_rows, "the shot at the end shows the last row")

# Key names in any case; an unknown one is refused by name, never sent as key 0.
out = run("--lines", "rows.htm", "--key", "End", "--state", "--key", "home", "--state")
s = states(out)
check(len(s) == 2 and state_int(s[0], "pos") == state_int(s[0], "height") - state_int(s[0], "panel") > 0
      and state_int(s[1], "pos") == 0,
      f"End and home by any case: {s}")
for bad in ("Fim", "ctrl+", "999"):
    # Into files, not pipes: a wineserver this quick run happens to start
    # would hold a pipe open long after the probe is gone.
    with tempfile.TemporaryFile() as out_file, tempfile.TemporaryFile() as err_file:
        status = subprocess.run(emulator + [probe, "view", "--events", "--lines", "rows.htm", "--key", bad, "--state"],
                                cwd=work, stdout=out_file, stderr=err_file, timeout=120).returncode
        out_file.seek(0)
        err_file.seek(0)
        printed, message = out_file.read().decode("cp1252"), err_file.read().decode("cp1252")
    check(status == 2 and f'"{bad}"' in message and "END" in message and "STATE" not in printed,
          f"--key {bad} is refused: status {status}, {message!r}")

out = run("--lines", "wide.htm", "--key", "RIGHT", "--state", "--key", "LEFT", "--state")
s = states(out)
check([st["h"] for st in s] == ["15", "0"], f"Right and Left move 15: {s}")

out = run("--lines", "short.htm", "--resize", "350x200", "--state")
s = states(out)
check(s and s[-1]["vbar"] == "0" and s[-1]["pos"] == "0", f"a short page has no bar and POS 0: {s}")

# --- Mouse and copying -------------------------------------------------
out = run("--load", "a.htm", "--drag", "11", "30", "30", "30", "--state")
check(not lines_of(out, "HOTSPOT"), f"a drag over the link follows nothing: {out}")
check(states(out)[-1]["sel"] != "0 0", f"the drag selected: {out}")

out = run("--lines", "a.htm", *sum((["--at", str(x), "62"] for x in range(11, 80, 3)), []))
chars = [(int(l.split()[1]), int(l.split()[4])) for l in lines_of(out, "AT")]
word_x = next((x for x, c in chars if c >= 0), None)
comma_x = None
if word_x is not None:
    first = dict((c, x) for x, c in reversed(chars))
    comma_x = first.get(min(c for _, c in chars if c >= 0) + 4)
check(word_x is not None and comma_x is not None, f"characters of the second line: {chars}")
if word_x is not None and comma_x is not None:
    out = run("--lines", "a.htm", "--dblclick", str(word_x + 2), "62", "--key", "ctrl+C", "--clip", "word.txt",
              "--dblclick", str(comma_x + 1), "62", "--state")
    with open(os.path.join(work, "word.txt"), "rb") as f:
        check(f.read() == b"a\xe7\xe3o", "a double click on a Latin-1 word selects it")
    s = states(out)
    sel = s[-1]["sel"].split()
    check(sel[0] == sel[1], f"a double click on a comma selects nothing: {s}")

out = run("--lines", "rows.htm", "--drag", "50", "40", "50", "329", "--hold", "1000", "--state", "--wait", "400",
          "--state")
pos = [(int(m.group(1)), int(m.group(2))) for m in
       (re.match(r"POS (\d+) \d+ t=(\d+)", line) for line in lines_of(out, "POS")) if m]
steps = [b[0] - a[0] for a, b in zip(pos, pos[1:])]
check(len(pos) >= 5 and all(step == 128 for step in [pos[0][0]] + steps), f"128 px per step: {pos}")
# The probe samples the position on its own timer, so single gaps jitter
# under load; over the 1000 ms hold, one step per 100 ms makes at most 11.
check(len(pos) <= 12, f"at most one step per 100 ms: {pos}")
s = states(out)
check(len(s) == 2 and s[0]["pos"] == s[1]["pos"], f"released outside, the scrolling stops: {s}")
check(s and s[0]["sel"].split()[0] != s[0]["sel"].split()[1], f"the drag selected rows: {s}")

out = run("--lines", "rows.htm", "--down", "50", "40", "--move", "50", "329", "--wait", "350", "--move", "50",
          "100", "--wait", "400", "--state", "--wait", "300", "--state", "--up", "50", "100")
s = states(out)
check(len(s) == 2 and s[0]["pos"] == s[1]["pos"] and s[0]["pos"] != "0", f"back inside, it stops: {s}")

out = run("--lines", "rows.htm", "--drag", "20", "40", "60", "70", "--key", "ctrl+C", "--clip", "rows.txt",
          "--clip-set", "KEEP", "--key", "ctrl+INSERT", "--clip", "rows2.txt", "--click", "300", "200",
          "--clip-set", "KEEP", "--key", "ctrl+C", "--clip", "none.txt")
texts = []
for name in ("rows.txt", "rows2.txt", "none.txt"):
    with open(os.path.join(work, name), "rb") as f:
        texts.append(f.read())
check(b"value 1\r\nrow 2" in texts[0] and b"\n" not in texts[0].replace(b"\r\n", b""),
      f"two rows copied with CR LF: {texts[0]!r}")
check(texts[1] == texts[0], f"Ctrl+Insert copies the same: {texts[1]!r}")
check(texts[2] == b"KEEP", f"nothing selected leaves the clipboard: {texts[2]!r}")

# --- Painting ------------------------------------------------------------
out = run("--lines", "short.htm", "--shot", "focused.bmp", "--set", "BorderStyle=htSingle", "--shot", "single.bmp",
          "--lines", "red.htm", "--shot", "red.bmp", "--lines", "sel.htm", "--drag", "11", "30", "60", "30",
          "--shot", "sel.bmp", "--lines", "sel.htm", "--shot", "nosel.bmp")
_, _, focused = read_bmp("focused.bmp")
_, _, single = read_bmp("single.bmp")
text_colour = single(0, 150)
check(sum(text_colour) < 100 and single(399, 150) == text_colour and single(200, 0) == text_colour,
      f"htSingle: a 1-px frame in the button-text colour: {text_colour}")
check(single(1, 150) != text_colour, "the frame is one pixel wide")
check(focused(0, 150) == focused(1, 150), f"htFocused without focus: no frame {focused(0, 150)}")
_, _, red = read_bmp("red.bmp")
check(red(200, 250) == (255, 0, 0) and red(5, 5) == (255, 0, 0), f"BODY BGCOLOR red fills the panel: {red(200, 250)}")
_, _, sel = read_bmp("sel.bmp")
_, _, nosel = read_bmp("nosel.bmp")
inverted = sum(1 for x in range(11, 40) for y in range(22, 40)
               if sel(x, y) != nosel(x, y) and sum(sel(x, y)) < 200 < sum(nosel(x, y)))
check(inverted > 50, f"selected text is inverted: {inverted} pixels")

# --- A comment left open ---------------------------------------------
out = run("--lines", "comment.htm", "--state", "--shot", "comment.bmp", "--key", "END", "--key", "NEXT",
          "--resize", "120x80", "--resize", "400x300", "--state")
check(lines_of(out, "MSGBOX") == ['MSGBOX "Open Comment at End of HTML File"'], f"the caller gets the error: {out}")
s = states(out)
check(len(s) == 2 and int(s[0]["height"].split()[0]) > 20, f"the page was laid out: {s}")
_, _, comment = read_bmp("comment.bmp")
dark = sum(1 for x in range(10, 30) for y in range(10, 60) if sum(comment(x, y)) < 200)
check(dark > 10, f"'a' and the table are painted: {dark} dark pixels")

for failure in failures:
    print("FAIL:", failure)
print(f"{'FAILED' if failures else 'passed'}: view checks, {len(failures)} failure(s); work folder {work}")
sys.exit(1 if failures else 0)
