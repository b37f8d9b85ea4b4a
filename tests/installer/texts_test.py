#!/usr/bin/env python3
"""The installer's Portuguese texts as a user reads them: no word written
twice in a row ("não não") in the translator's lines, the licence, the
readme, or any text the installer and the loader carry in their sources;
and the licence and readme given as paragraphs that the page's memo wraps
(a paragraph or a list item on one line), never wrapped by hand."""
import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parents[2]
CP1252_TEXTS = [
    "installer/engine/texts/qvriPortugese.txt",
    "installer/texts/licenca.txt",
    "installer/texts/leiame.txt",
]
PAGE_TEXTS = ["installer/texts/licenca.txt", "installer/texts/leiame.txt"]
SOURCE_DIRS = ["installer", "loader"]

# A word, then blanks, then the same word (any letter case); "%s %s" and
# the like are format fields, not words.
DOUBLED = re.compile(r"(?<![%\w])([^\W\d_]+)\s+\1(?![\w])", re.IGNORECASE)
LITERAL = re.compile(r'"((?:[^"\\\n]|\\.)*)"')
LIST_ITEM = re.compile(r"^\s*(-|\d+\.)\s")


def source_literals(text):
    """The string literals of a C++ source, adjacent ones joined as the
    compiler joins them, with \\xNN escapes read as Windows-1252."""
    joined, last_end = [], None
    for m in LITERAL.finditer(text):
        body = re.sub(r"\\x([0-9A-Fa-f]{2})", lambda e: bytes([int(e.group(1), 16)]).decode("cp1252", "replace"),
                      m.group(1))
        body = body.replace("\\n", "\n").replace('\\"', '"').replace("\\\\", "\\")
        if last_end is not None and text[last_end:m.start()].strip() == "":
            joined[-1] += body
        else:
            joined.append(body)
        last_end = m.end()
    return joined


def doubled_words(lines):
    return [(where, m.group(0)) for where, line in lines for m in DOUBLED.finditer(line)]


def hard_wraps(path):
    """Lines that continue the line before them: in a block of lines without
    a blank between them, only list items may follow the first line."""
    found = []
    previous = ""
    for number, line in enumerate((ROOT / path).read_text("cp1252").splitlines(), 1):
        if line.strip() and previous.strip() and not LIST_ITEM.match(line):
            found.append(f"{path}:{number}: {line.strip()}")
        previous = line
    return found


def main():
    lines = []
    for path in CP1252_TEXTS:
        for number, line in enumerate((ROOT / path).read_text("cp1252").splitlines(), 1):
            lines.append((f"{path}:{number}", line))
    for folder in SOURCE_DIRS:
        for source in sorted((ROOT / folder).rglob("*")):
            if source.suffix in (".cpp", ".h"):
                for literal in source_literals(source.read_text("utf-8")):
                    lines.append((str(source.relative_to(ROOT)), literal))
    failures = [f"{where}: doubled {words!r}" for where, words in doubled_words(lines)]
    for path in PAGE_TEXTS:
        failures += [f"wrapped by hand: {line}" for line in hard_wraps(path)]

    # The checks themselves, on texts with the faults.
    assert doubled_words([("x", "que o software não não funcione")]) == [("x", "não não")]
    assert doubled_words([("x", "Não não"), ("y", "%s %s"), ("z", "de desde")]) == [("x", "Não não")]
    assert source_literals('a = "o software " "software"; b = "n\\xE3o";') == ["o software software", "não"]

    for failure in failures:
        print(failure)
    print(f"{len(lines)} lines read, {len(failures)} faults")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
