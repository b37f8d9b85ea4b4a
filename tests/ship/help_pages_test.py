#!/usr/bin/env python3
"""The help pages shipped in app/ship/Help: Windows-1252 bytes, every link and
anchor resolves, every picture is one the installer installs, every page is
reached from the start page, and every caption the pages quote in bold is a
caption of the program's sources (so the help cannot drift from the program).

Convention of the pages: <B> marks program captions only (menus, tabs, labels,
buttons and their hints, quoted exactly, menu accelerators left out); other
emphasis uses <I>.

Usage: help_pages_test.py SOURCE_ROOT LAYOUT
  LAYOUT prints the files the installer installs (velk-install-layout).
"""
import html.parser
import pathlib
import re
import subprocess
import sys
import tempfile
import unittest

ROOT = pathlib.Path(sys.argv[1])
LAYOUT = sys.argv[2]
START = "visao_geral.html"
BANNER = "velk_banner.gif"
# A two- or three-byte UTF-8 sequence: what an editor saving UTF-8 leaves in
# place of one accented letter.
UTF8_SEQUENCE = re.compile(rb"[\xC2-\xDF][\x80-\xBF]|[\xE0-\xEF][\x80-\xBF]{2}")
CHARSET = re.compile(r'<META\s+HTTP-EQUIV="Content-Type"\s+CONTENT="text/html;\s*charset=windows-1252"\s*>', re.I)


def installed_names(layout_lines, folder):
    """The names of the files the installer puts right in one folder, in its order."""
    prefix = folder + "/"
    return [line[len(prefix):] for line in layout_lines if line.startswith(prefix) and "/" not in line[len(prefix):]]


def source_literals(app_dir):
    """Every string literal of the program's sources, as the user reads it."""
    literals = set()
    escapes = {"n": "\n", "t": "\t", "r": "\r", '"': '"', "\\": "\\", "'": "'"}
    for path in sorted(app_dir.rglob("*")):
        if path.suffix not in (".cpp", ".h", ".rc"):
            continue
        text = path.read_text(encoding="utf-8")
        text = re.sub(r"'(?:[^'\\\n]|\\.)'", "''", text)  # '"' would open a literal
        for raw in re.findall(r'"((?:[^"\\\n]|\\.)*)"', text):
            value = re.sub(r"\\(.)", lambda m: escapes.get(m.group(1), "\\" + m.group(1)), raw)
            literals.add(normalise(value.replace("&&", "\0").replace("&", "").replace("\0", "&")))
    return literals


def normalise(text):
    return " ".join(text.split())


class Page(html.parser.HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.links, self.anchors, self.images, self.captions = [], set(), [], []
        self._bold = None

    def handle_starttag(self, tag, attrs):
        a = {k: v or "" for k, v in attrs}
        if tag == "a" and "href" in a:
            self.links.append(a["href"])
        if tag == "a" and "name" in a:
            self.anchors.add(a["name"])
        if tag == "img":
            self.images.append(a)
        if tag == "b":
            self._bold = []

    def handle_endtag(self, tag):
        if tag == "b" and self._bold is not None:
            self.captions.append(normalise("".join(self._bold)))
            self._bold = None

    def handle_data(self, data):
        if self._bold is not None:
            self._bold.append(data)


def check_help(help_dir, pages_listed, pictures_listed, literals):
    """Returns the list of faults found; empty when the pages are sound."""
    faults = []
    present = sorted(p.name for p in help_dir.iterdir() if p.is_file())
    for name in sorted(set(pages_listed) - set(present)):
        faults.append(f"{name}: listed by the installer but missing")
    for name in sorted(set(present) - set(pages_listed)):
        faults.append(f"{name}: in the help folder but not installed")

    parsed = {}
    for name in sorted(set(pages_listed) & set(present)):
        data = (help_dir / name).read_bytes()
        bad = UTF8_SEQUENCE.search(data)
        if bad:
            faults.append(f"{name}: UTF-8 sequence {bad.group().hex()} at byte {bad.start()}")
        try:
            text = data.decode("cp1252")
        except UnicodeDecodeError as e:
            faults.append(f"{name}: not Windows-1252: {e}")
            continue
        if not CHARSET.search(text):
            faults.append(f"{name}: no windows-1252 charset declaration")
        page = Page()
        page.feed(text)
        page.close()
        parsed[name] = page

    used_pictures = set()
    graph = {}
    for name, page in parsed.items():
        graph[name] = set()
        for href in page.links:
            if re.match(r"[a-z][a-z0-9+.-]*:", href, re.I):
                continue  # mail and web addresses leave the help
            target, _, anchor = href.partition("#")
            target = target or name
            if target not in parsed:
                faults.append(f"{name}: link to missing page {href!r}")
                continue
            graph[name].add(target)
            if anchor and anchor not in parsed[target].anchors:
                faults.append(f"{name}: link to missing anchor {href!r}")
        if START not in graph[name] and name != START:
            faults.append(f"{name}: no link back to {START}")
        missing = set(parsed) - graph[name] - {name}
        if missing:
            faults.append(f"{name}: navigation lacks {', '.join(sorted(missing))}")
        for i, img in enumerate(page.images):
            src = img.get("src", "")
            picture = src[len("Imagens/"):] if src.startswith("Imagens/") else None
            if picture not in pictures_listed:
                faults.append(f"{name}: picture {src!r} is not an installed picture")
            used_pictures.add(picture)
            if not img.get("alt", "").strip():
                faults.append(f"{name}: picture {src!r} without ALT text")
            if "width" in img or "height" in img:
                faults.append(f"{name}: picture {src!r} with a fixed size")
        if not page.images or page.images[0].get("src") != "Imagens/" + BANNER:
            faults.append(f"{name}: the banner is not the page's first picture")
        for caption in page.captions:
            if caption not in literals:
                faults.append(f"{name}: caption {caption!r} is not in the program's sources")
    for picture in sorted(set(pictures_listed) - used_pictures):
        faults.append(f"{picture}: installed but shown by no page")

    if START in graph:
        reached, todo = {START}, [START]
        while todo:
            for target in graph[todo.pop()] - reached:
                reached.add(target)
                todo.append(target)
        for name in sorted(set(parsed) - reached):
            faults.append(f"{name}: not reachable from {START}")
    return faults


class ShippedHelp(unittest.TestCase):
    def test_the_shipped_pages_are_sound(self):
        layout = subprocess.run([LAYOUT], check=True, capture_output=True, text=True).stdout.splitlines()
        pages = installed_names(layout, "Help")
        literals = source_literals(ROOT / "app")
        self.assertEqual(pages[0], START)
        self.assertIn(START, literals, "the help command opens another page")
        faults = check_help(ROOT / "app/ship/Help", pages, installed_names(layout, "Help/Imagens"), literals)
        self.assertEqual(faults, [])


def _page(body, charset="windows-1252"):
    return (f'<HTML><HEAD><META HTTP-EQUIV="Content-Type" CONTENT="text/html; charset={charset}"></HEAD>'
            f'<BODY><IMG SRC="Imagens/{BANNER}" ALT="Banner">{body}</BODY></HTML>')


class FaultsFound(unittest.TestCase):
    """The check itself, on a two-page fixture broken one way at a time."""
    PICTURES = [BANNER, "tab1.jpg"]
    LITERALS = {"Buscar", "&Legenda"}

    def run_check(self, start_body, other_body='<A HREF="visao_geral.html">Voltar</A>', extra=None,
                  encoding="cp1252"):
        with tempfile.TemporaryDirectory() as d:
            folder = pathlib.Path(d)
            (folder / START).write_bytes(start_body.encode(encoding))
            (folder / "outra.html").write_bytes(_page(other_body).encode("cp1252"))
            for name, body in (extra or {}).items():
                (folder / name).write_bytes(body)
            literals = {normalise(t.replace("&", "")) for t in self.LITERALS}
            return check_help(folder, [START, "outra.html"], self.PICTURES, literals)

    def test_sound_fixture(self):
        sound = _page('<A NAME="x"></A><A HREF="outra.html">Outra</A> <A HREF="#x">x</A> '
                      '<IMG SRC="Imagens/tab1.jpg" ALT="Aba"> <B>Buscar</B> <B>Legenda</B> Busca rápida')
        self.assertEqual(self.run_check(sound), [])

    def test_each_fault_is_reported(self):
        good_links = '<A HREF="outra.html">Outra</A> <IMG SRC="Imagens/tab1.jpg" ALT="Aba">'
        cases = [
            ("UTF-8 text", _page(good_links + " Eletrônica"), "utf-8", "UTF-8 sequence c3b4"),
            ("undefined byte", _page(good_links) + "\x81", "latin-1", "not Windows-1252"),
            ("no charset", _page(good_links, charset="iso-8859-1"), "cp1252", "no windows-1252 charset"),
            ("missing page", _page(good_links + '<A HREF="nada.html">n</A>'), "cp1252", "missing page 'nada.html'"),
            ("missing anchor", _page(good_links + '<A HREF="outra.html#fim">f</A>'), "cp1252",
             "missing anchor 'outra.html#fim'"),
            ("missing local anchor", _page(good_links + '<A HREF="#fim">f</A>'), "cp1252", "missing anchor '#fim'"),
            ("unknown picture", _page(good_links + '<IMG SRC="Imagens/tab9.jpg" ALT="x">'), "cp1252",
             "'Imagens/tab9.jpg' is not an installed picture"),
            ("picture outside Imagens", _page(good_links + '<IMG SRC="tab1.jpg" ALT="x">'), "cp1252",
             "'tab1.jpg' is not an installed picture"),
            ("no ALT", _page(good_links + '<IMG SRC="Imagens/tab1.jpg">'), "cp1252", "without ALT"),
            ("fixed size", _page(good_links + '<IMG SRC="Imagens/tab1.jpg" ALT="x" WIDTH="10">'), "cp1252",
             "with a fixed size"),
            ("unused picture", _page('<A HREF="outra.html">Outra</A>'), "cp1252", "tab1.jpg: installed but shown"),
            ("unknown caption", _page(good_links + "<B>Pesquisar tudo</B>"), "cp1252",
             "caption 'Pesquisar tudo' is not in"),
            ("unreachable page", _page('<IMG SRC="Imagens/tab1.jpg" ALT="Aba">'), "cp1252",
             "outra.html: not reachable"),
        ]
        for label, start, encoding, expected in cases:
            with self.subTest(label):
                faults = self.run_check(start, encoding=encoding)
                self.assertTrue(any(expected in f for f in faults), faults)

    def test_pages_not_installed_or_not_linked_back(self):
        start = _page('<A HREF="outra.html">Outra</A> <IMG SRC="Imagens/tab1.jpg" ALT="Aba">')
        faults = self.run_check(start, other_body="sem links", extra={"velha.html": b"<HTML></HTML>"})
        self.assertIn("velha.html: in the help folder but not installed", faults)
        self.assertIn("outra.html: no link back to visao_geral.html", faults)

    def test_banner_first(self):
        start = ('<HTML><HEAD><META HTTP-EQUIV="Content-Type" CONTENT="text/html; charset=windows-1252"></HEAD>'
                 '<BODY><IMG SRC="Imagens/tab1.jpg" ALT="Aba"><A HREF="outra.html">o</A></BODY></HTML>')
        faults = self.run_check(start)
        self.assertIn("visao_geral.html: the banner is not the page's first picture", faults)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
