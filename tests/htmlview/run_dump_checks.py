#!/usr/bin/env python3
"""Checks `htmlprobe dump` on small pages: table widths, spacing, spans,
floating tables, the column limit, copying and hit tests.

usage: run_dump_checks.py PROBE ICPAGE [EMULATOR...]

EMULATOR is the command that runs a Windows program (CMake's
cross-compiling emulator); ICPAGE writes the IC result page.
"""
import os
import re
import subprocess
import sys
import tempfile
import time

probe, icpage, emulator = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2]), sys.argv[3:]
failures = []
work = tempfile.mkdtemp(prefix="dump-checks-")


def run(html, *options, name="page.html"):
    path = os.path.join(work, name)
    with open(path, "wb") as f:
        f.write(html.encode("cp1252") if isinstance(html, str) else html)
    # Names relative to the work folder, so that they mean the same under Wine.
    started = time.monotonic()
    result = subprocess.run(emulator + [probe, "dump", "--file", name, *options], cwd=work,
                            stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=120)
    elapsed = time.monotonic() - started
    if result.returncode not in (0, 1):
        failures.append(f"probe failed ({result.returncode}) on {html[:40]!r}: {result.stderr.decode()}")
    return result.stdout.decode("cp1252").replace("\r\n", "\n"), elapsed


def tables(out):
    return [list(map(int, m.group(5).split())) + [int(m.group(1)), int(m.group(2)), int(m.group(3))]
            for m in re.finditer(r"table spacing (\d+) padding (\d+) width (\d+) box (\d+) x -?\d+ columns([ \d]*)", out)]


def table_line(out):
    m = re.search(r"table spacing (\d+) padding (\d+) width (\d+) box (\d+) x (-?\d+) columns([ \d]*)", out)
    if not m:
        return None
    return {"spacing": int(m.group(1)), "padding": int(m.group(2)), "width": int(m.group(3)),
            "box": int(m.group(4)), "columns": list(map(int, m.group(6).split()))}


def check(condition, what):
    if not condition:
        failures.append(what)


out, _ = run('<table width="50%"><tr><td>a<td>b</table>')
t = table_line(out)
check(t and sum(t["columns"]) == 298 and t["width"] == 300, f"50% table at 600: {t}")

for attributes, spacing, padding in (("border", 4, 1), ("border cellspacing=0", 2, 1), ("cellpadding=99", 2, 50)):
    out, _ = run(f"<table {attributes}><tr><td>a</table>")
    t = table_line(out)
    check(t and t["spacing"] == spacing and t["padding"] == padding, f"{attributes}: {t}")

out, _ = run("<table><tr><td>aa<td>bbbb<td>cccccc<tr><td colspan=3>x</table>")
t = table_line(out)
m = re.search(r"cell 1 0 box \d+ \d+ (\d+) \d+ span 3 1 content (\d+)", out)
check(t and m and int(m.group(1)) == sum(t["columns"]) and int(m.group(2)) == int(m.group(1)) - t["spacing"] - 2 * t["padding"],
      f"colspan 3: {out}")

out, _ = run("<table><tr><td rowspan=99>tall<td>a<tr><td>b</table>")
cells = re.findall(r"cell (\d) (\d) box \d+ (\d+) \d+ (\d+) span 1 (\d+)", out)
check(cells and cells[0][4] == "2" and int(cells[0][3]) == int(cells[2][2]) + int(cells[2][3]) - int(cells[0][2]) - 0,
      f"rowspan 99: {cells}")

with open(os.path.join(work, "ic3.html"), "wb") as f:
    f.write(subprocess.run(emulator + [icpage, "3"], stdout=subprocess.PIPE, check=True).stdout)
result = subprocess.run(emulator + [probe, "dump", "--file", "ic3.html", "--width", "1000"], cwd=work,
                        stdout=subprocess.PIPE, timeout=120)
t = table_line(result.stdout.decode("cp1252"))
if t:
    w = sum(t["columns"])
    check(len(t["columns"]) == 4 and all(abs(c - w * p / 100) <= 3 for c, p in zip(t["columns"], (7, 20, 60, 13))),
          f"icpage 3 at 1000: {t}")
else:
    failures.append("icpage 3: no table")

out, _ = run('<table align=left><tr><td><a href="http://in">link</a></table>text beside')
m = re.search(r"section ThtmlTable level \d+ justify 1 top \d+ height (\d+) draw (\d+)", out)
t = table_line(out)
left = re.search(r'line 0 \d+ height \d+ left (\d+) "text beside', out)
check(m and m.group(1) == "0" and int(m.group(2)) > 0, f"floating table heights: {out}")
check(t and left and int(left.group(1)) >= t["box"] + 6, f"text beside a floating table: {out}")
out, _ = run('<table align=left><tr><td><a href="http://in">link</a></table>text beside', "--at", "10", "8")
check('at link "http://in"' in out, f"link over a floating table: {out}")
check(re.search(r"at character (-1|\d+)$", out, re.M) and "at character 0" not in out
      and "in-text" not in out.split("at character")[1].split("\n")[0], f"character over a floating table: {out}")

wide = "<table><tr>" + "<td>c" * 31 + "</table>after"
out, _ = run(wide)
check(out.count('message "Table has too many Columns"') == 1 and '"after"' in out, f"31 columns: {out}")
out, elapsed = run("<table><tr><td colspan=2000000000>x</table>after")
check(out.count('message "Table has too many Columns"') == 1 and '"after"' in out and elapsed < 10,
      f"colspan 2000000000 ({elapsed:.1f} s): {out}")
out, _ = run("<table><tr><td>kept" + wide + "</table>")
check(out.count("dropped") == 1 and '"kept"' in out and '"after"' in out, f"31 columns in a cell: {out}")

out, _ = run("<p>one two<p>three", "--select", "0", "7", "--copy", "copy.txt")
with open(os.path.join(work, "copy.txt"), "rb") as f:
    copied = f.read()
check(copied.startswith(b"one two"), f"copy of [0, 7): {copied!r}")

out, _ = run("a<!-- b")
check('"a"' in out and "error" not in out, f"open comment from a file: {out}")

for f in failures:
    print("FAIL:", f)
print(f"{'failed' if failures else 'passed'}: dump checks")
sys.exit(1 if failures else 0)
