#!/usr/bin/env python3
"""Runs `htmlprobe tokens` over the cases of a fixture table and compares its
output with the table.

usage: run_probe_fixture.py FIXTURE PROBE [EMULATOR]

Cases with the same probe options run in one probe process (one input file
each); a case that expects the open-comment error runs alone. EMULATOR is
the command that runs a Windows program (CMake's cross-compiling emulator).
"""
import os
import re
import subprocess
import sys
import tempfile

SOURCES = ("--mem", "--lines", "--file")


def read_cases(path):
    cases = []
    with open(path, encoding="ascii") as f:
        lines = f.read().split("\n")
    i = 0
    while i < len(lines):
        line = lines[i]
        if not line.startswith("== "):
            i += 1
            continue
        words = line[3:].split()
        name, options = words[0], words[1:]
        source = [o for o in options if o in SOURCES]
        if len(source) != 1:
            sys.exit(f"{path}: case {name}: give exactly one of {', '.join(SOURCES)}")
        options = [o for o in options if o not in SOURCES]
        text = lines[i + 1]
        if lines[i + 2] != "--":
            sys.exit(f"{path}: case {name}: the input must be one line followed by --")
        expected = []
        i += 3
        while i < len(lines) and lines[i] and not lines[i].startswith("== "):
            expected.append(lines[i])
            i += 1
        cases.append({"name": name, "source": source[0], "options": options, "input": unescape(text),
                      "expected": expected})
    return cases


def unescape(text):
    return re.sub(rb"\\(x[0-9A-Fa-f]{2}|\\)",
                  lambda m: b"\\" if m.group(1) == b"\\" else bytes([int(m.group(1)[1:], 16)]),
                  text.encode("latin-1"))


def run(probe, emulator, cases, work):
    args = emulator + [probe, "tokens"]
    for case in cases:
        file_name = case["name"] + ".html"
        with open(os.path.join(work, file_name), "wb") as f:
            f.write(case["input"])
        args += [case["source"], file_name]
    args += cases[0]["options"]
    done = subprocess.run(args, cwd=work, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    out = done.stdout.decode("latin-1").split("\n")
    if out and out[-1] == "":
        out.pop()
    # One input: all of the output is its own; several: "== FILE" heads each.
    outputs = {}
    if len(cases) == 1:
        outputs[cases[0]["name"]] = out
    else:
        current = None
        for line in out:
            if line.startswith("== "):
                current = line[3:-len(".html")]
                outputs[current] = []
            elif current is not None:
                outputs[current].append(line)
    return done.returncode, done.stderr.decode("latin-1"), outputs


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    fixture, probe, emulator = sys.argv[1], os.path.abspath(sys.argv[2]), sys.argv[3:]
    cases = read_cases(fixture)
    groups = {}
    for case in cases:
        alone = any(line.startswith("error ") for line in case["expected"])
        key = (" ".join(case["options"]), case["name"] if alone else "")
        groups.setdefault(key, []).append(case)
    failures = 0
    with tempfile.TemporaryDirectory() as work:
        for (_, alone), members in groups.items():
            status, stderr, outputs = run(probe, emulator, members, work)
            want_status = 1 if alone else 0
            if status != want_status:
                print(f"probe exited with {status}, expected {want_status} for {[c['name'] for c in members]}")
                print(stderr)
                failures += 1
            for case in members:
                got = outputs.get(case["name"], [])
                if got != case["expected"]:
                    failures += 1
                    print(f"case {case['name']}: output differs")
                    for n in range(max(len(got), len(case["expected"]))):
                        g = got[n] if n < len(got) else "<missing>"
                        e = case["expected"][n] if n < len(case["expected"]) else "<missing>"
                        if g != e:
                            print(f"  line {n + 1}: expected {e}\n  {' ' * len(str(n + 1))}        got {g}")
    print(f"{len(cases)} cases, {failures} failures")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
