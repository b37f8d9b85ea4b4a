#!/usr/bin/env python3
"""Fails on a skipped test that the list of allowed skips does not give a reason for.

Usage: skips.py GTEST_REPORTS CTEST_OUTPUT ALLOWED

A skip is a GoogleTest case that skipped itself or is disabled (read from the
JSON reports in the folder GTEST_REPORTS, one per test program) or a CTest
entry that did not run as skipped or disabled (read from CTest's output).
ALLOWED lists the skips that may happen, one a line: the case as
Suite.Name, or the CTest entry's name, then its reason; "#" starts a
comment. Prints each skip seen, with its reason when listed; the status is
the number of skips not listed (at most 100), or 100 when a report or the
list can't be read.
"""
import json
import pathlib
import re
import sys


def allowed_skips(path):
    reasons = {}
    for number, line in enumerate(pathlib.Path(path).read_text(encoding="utf-8").splitlines(), 1):
        line = line.split("#", 1)[0].strip()
        if not line:
            continue
        parts = line.split(None, 1)
        if len(parts) < 2:
            raise ValueError(f"{path}:{number}: {parts[0]} is listed without its reason")
        reasons[parts[0]] = parts[1]
    return reasons


def gtest_skips(folder):
    skips = []
    reports = sorted(pathlib.Path(folder).glob("*.json"))
    # No report at all means the tests wrote none (GTEST_OUTPUT not taken),
    # not that nothing was skipped.
    if not reports:
        raise ValueError(f"{folder} holds no test report: the skips cannot be checked")
    for report in reports:
        data = json.loads(report.read_text(encoding="utf-8", errors="replace"))
        for suite in data.get("testsuites", []):
            for case in suite.get("testsuite", []):
                if case.get("result") in ("SKIPPED", "SUPPRESSED"):
                    kind = "skipped" if case["result"] == "SKIPPED" else "disabled"
                    skips.append((f"{suite['name']}.{case['name']}", f"{kind} ({report.stem})"))
    return skips


def ctest_skips(output):
    pattern = re.compile(r"^\s*\d+ - (\S+) \((Skipped|Disabled)\)\s*$")
    skips = []
    for line in pathlib.Path(output).read_text(encoding="utf-8", errors="replace").splitlines():
        match = pattern.match(line)
        if match:
            skips.append((match.group(1), match.group(2).lower() + " (ctest)"))
    return skips


def main(argv):
    if len(argv) != 4:
        print(__doc__, file=sys.stderr)
        return 100
    try:
        reasons = allowed_skips(argv[3])
        skips = gtest_skips(argv[1]) + ctest_skips(argv[2])
    except (OSError, ValueError) as error:
        print(f"skips.py: {error}", file=sys.stderr)
        return 100
    unlisted = 0
    for name, kind in skips:
        if name in reasons:
            print(f"allowed skip: {name}, {kind}: {reasons[name]}")
        else:
            unlisted += 1
            print(f"FAILED: {name} {kind}, and {argv[3]} gives no reason for it", file=sys.stderr)
    return min(unlisted, 100)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
