#!/usr/bin/env python3
"""Checks the shipped table data in data/tables/*.csv.

    python3 data/check.py [--tablegen PATH] [--ini PATH] [TABLEDIR]

Checks every file against the table layouts, which the table generator prints
(`velk-tablegen --layouts`; by default the host build's,
build/host/tools/tablegen/velk-tablegen): field names and order, declared
text lengths, that every character exists in Windows-1252 (the programs' text),
numbers that parse, unique keys, minimum row counts, and the cross-field rules
of the shop tables (stock order numbers, service-order series, dates, money
texts and parallel item lists whose part codes exist in the stock), and that
every maker of the IC table has a datasheet address in the shipped velk.ini
(by default app/ship/velk.ini: section "Links", key maker + "1" beginning
with http:// or https://).
Exits 1 and lists every problem found; prints one summary line otherwise.
"""
import configparser
import csv
import json
import os
import re
import subprocess
import sys

MINIMUM = {"Transistores": 300, "DiodosR": 100, "DiodosZ": 100, "Integrados": 300, "ds": 150,
           "Reparos": 10, "Estoque": 15, "OS": 3}

NUMBER = re.compile(r"^-?\d+(\.\d+)?$")
MONEY_TEXT = re.compile(r"^\d{1,3}(\.\d{3})*,\d{2}$")  # "###,##0.00" with the users' separators


class Report:
    def __init__(self):
        self.problems = []

    def __call__(self, table, row, msg):
        where = f"{table}.csv" + (f" row {row}" if row else "")
        self.problems.append(f"{where}: {msg}")


def read(path):
    with open(path, newline="", encoding="utf-8") as f:
        return list(csv.reader(f, strict=True))


def load_layouts(tablegen):
    """The layouts of the tables made from CSV files, by table name, as the
    generator prints them: {"Transistores": {"fields": [...], "key": [...]}}."""
    out = subprocess.run([tablegen, "--layouts"], capture_output=True, text=True, check=True).stdout
    return {t["csv"][:-len(".csv")]: t for t in json.loads(out)["tables"] if t["csv"]}


def check_table(name, layout, rows, bad):
    fields = layout["fields"]
    names = [f["name"] for f in fields]
    if not rows or rows[0] != names:
        bad(name, 0, f"header {rows[0] if rows else None} is not {names}")
        return []
    out = []
    for i, cells in enumerate(rows[1:], start=2):
        if len(cells) != len(names):
            bad(name, i, f"{len(cells)} fields, expected {len(names)}")
            continue
        rec = dict(zip(names, cells))
        for f in fields:
            field, kind, v = f["name"], f["type"], rec[f["name"]]
            try:
                v.encode("cp1252")
            except UnicodeEncodeError as e:
                bad(name, i, f"{field}: character {v[e.start]!r} has no Windows-1252 code")
            if '"' in v:
                bad(name, i, f"{field}: double quote in {v!r}")
            if kind == "A":
                # The generator stores line breaks as CR LF, which counts.
                stored = len(v.replace("\n", "\r\n"))
                if stored > f["size"]:
                    bad(name, i, f"{field}: {stored} characters as stored, at most {f['size']}: {v!r}")
                if v != v.strip() or "\r" in v:
                    bad(name, i, f"{field}: blanks around or CR inside {v!r}")
            elif kind in ("N", "$"):
                if not NUMBER.match(v):
                    bad(name, i, f"{field}: {v!r} is not a number with a point as decimal separator")
            elif kind == "I":
                if not re.match(r"^-?\d+$", v) or not -2**31 <= int(v) < 2**31:
                    bad(name, i, f"{field}: {v!r} is not a 32-bit integer")
        out.append((i, rec))
    key = layout["key"]
    keys = {}
    for i, rec in out:
        if not key:
            break
        k = tuple(rec[f].upper() for f in key)  # the key order ignores letter case
        if not all(rec[f] for f in key):
            bad(name, i, f"empty key field in {k}")
        if k in keys:
            bad(name, i, f"duplicate key {k} (first in row {keys[k]})")
        keys.setdefault(k, i)
    if len(out) < MINIMUM.get(name, 1):
        bad(name, 0, f"{len(out)} rows, expected at least {MINIMUM.get(name, 1)}")
    return out


# Fields the equivalence searches bound with three decimals: a value with more
# would not find its own part at 0 %.
SEARCHED = {"Transistores": ("Pd", "Ic", "Icm", "Vceo", "Vceosus", "Vcev", "Vbrceo"),
            "DiodosR": ("Vr", "Io", "Pd"), "DiodosZ": ("Tn", "Iz", "Pd")}


def check_semiconductors(tables, bad):
    for name, fields in SEARCHED.items():
        for i, r in tables[name]:
            for f in fields:
                if "." in r[f] and len(r[f].split(".")[1].rstrip("0")) > 3:
                    bad(name, i, f"{f} {r[f]!r} has more than three decimals")
    for i, r in tables["Transistores"]:
        if r["Polaridade"] not in ("NPN", "PNP"):
            bad("Transistores", i, f"Polaridade {r['Polaridade']!r}")
        if not re.match(r"^(\*\*)?-?\d+$|^-$", r["Tpd"]):
            bad("Transistores", i, f"Tpd {r['Tpd']!r} is neither a temperature nor '-'")
        for f in ("Ic", "Pd"):
            if float(r[f]) <= 0:
                bad("Transistores", i, f"{f} missing for {r['Identificacao']}")
        if max(float(r[f]) for f in ("Vceo", "Vceosus", "Vcev", "Vbrceo")) <= 0:
            bad("Transistores", i, f"no collector-emitter voltage for {r['Identificacao']}")
    for i, r in tables["DiodosR"]:
        if not NUMBER.match(r["Vrm"]) or float(r["Vrm"]) <= 0:
            bad("DiodosR", i, f"Vrm {r['Vrm']!r}")
        if r["Ifsm"] != "-" and not NUMBER.match(r["Ifsm"]):
            bad("DiodosR", i, f"Ifsm {r['Ifsm']!r}")
    for i, r in tables["DiodosZ"]:
        if float(r["Tn"]) <= 0 or float(r["Iz"]) <= 0 or float(r["Pd"]) <= 0:
            bad("DiodosZ", i, f"Vz, Iz and Pd must be given for {r['Identificacao']}")
        if r["Tolerancia"] not in ("1", "2", "5", "10", "20"):
            bad("DiodosZ", i, f"Tolerancia {r['Tolerancia']!r}")


def check_ds(tables, bad):
    for i, r in tables["ds"]:
        for f in ("Similar", "Equivalente"):
            if not r[f]:
                continue
            items = r[f].split("\n")
            if any(not x or x != x.strip() for x in items):
                bad("ds", i, f"{f}: empty name or blanks in {items}")
            if len(set(items)) != len(items):
                bad("ds", i, f"{f}: a name appears twice in {items}")
            if r["Original"] in items:
                bad("ds", i, f"{f}: lists the original part itself")
        if set(r["Similar"].split("\n")) & set(r["Equivalente"].split("\n")) - {""}:
            bad("ds", i, "a part is both similar and equivalent")


def check_shop(tables, bad):
    codes = set()
    for i, r in tables["Estoque"]:
        if not re.match(r"^[A-Za-z]{2}$", r["Ordem1"]) or not re.match(r"^\d{1,5}$", r["Ordem2"]):
            bad("Estoque", i, f"order parts {r['Ordem1']!r} / {r['Ordem2']!r}")
        if r["Ordem"] != r["Ordem1"] + "." + r["Ordem2"]:
            bad("Estoque", i, f"Ordem {r['Ordem']!r} is not Ordem1 + '.' + Ordem2")
        if float(r["Custo"]) > float(r["Venda"]):
            bad("Estoque", i, "cost above the sale price")
        if int(r["Estoque"]) < 0:
            bad("Estoque", i, "negative quantity")
        codes.add(r["Codigo"].upper())
    for i, r in tables["OS"]:
        if not re.match(r"^\d{4}/\d{5}$", r["Serie"]):
            # the program records year "/" five digits; another form would be
            # a second order once the program records it
            bad("OS", i, f"Serie {r['Serie']!r} is not year/number of five digits")
        m = re.match(r"^(\d{2})/(\d{2})/(\d{4})$", r["Data"])
        if not m or not (1 <= int(m[1]) <= 31 and 1 <= int(m[2]) <= 12):
            bad("OS", i, f"Data {r['Data']!r} is not dd/mm/aaaa")
        if not MONEY_TEXT.match(r["Maodeobra"]):
            bad("OS", i, f"Maodeobra {r['Maodeobra']!r} is not formatted ###,##0.00")
        lists = [r[f].split("\n") for f in ("Peca", "Quantidade", "Valor")]
        if len({len(x) for x in lists}) != 1:
            bad("OS", i, "Peca, Quantidade and Valor have different numbers of lines")
            continue
        for peca, qtd, valor in zip(*lists):
            if peca.upper() not in codes:
                bad("OS", i, f"part {peca!r} is not a stock code")
            if not re.match(r"^[1-9]\d*$", qtd):
                bad("OS", i, f"quantity {qtd!r} is not a whole number")
            if not MONEY_TEXT.match(valor) or "." in valor:
                # a thousands point would be read back wrongly by the order sheet
                bad("OS", i, f"price {valor!r} is not formatted ##0,00")


def check_links(tables, ini, bad):
    """Every maker of the IC table links its parts to an address the shell
    opens. The file is Windows-1252 and its keys ignore letter case, as the
    program reads them."""
    parser = configparser.ConfigParser(delimiters=("=",), interpolation=None)
    try:
        with open(ini, encoding="cp1252") as f:
            parser.read_file(f)
    except (OSError, UnicodeDecodeError, configparser.Error) as e:
        bad("Integrados", 0, f"cannot read the link addresses in {ini}: {e}")
        return
    links = parser["Links"] if parser.has_section("Links") else {}
    for maker in sorted({r["Fabricante"] for _, r in tables["Integrados"]}):
        address = links.get(maker + "1", "")
        if not re.match(r"^https?://", address, re.IGNORECASE):
            bad("Integrados", 0, f"maker {maker!r} has no datasheet address in {ini} "
                                 f"([Links] {maker}1 is {address!r})")


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    args = sys.argv[1:]
    tablegen = os.path.join(here, "..", "build", "host", "tools", "tablegen", "velk-tablegen")
    ini = os.path.join(here, "..", "app", "ship", "velk.ini")
    while args[:1] in (["--tablegen"], ["--ini"]) and len(args) > 1:
        if args[0] == "--tablegen":
            tablegen = args[1]
        else:
            ini = args[1]
        args = args[2:]
    folder = args[0] if args else os.path.join(here, "tables")
    try:
        layouts = load_layouts(tablegen)
    except (OSError, subprocess.CalledProcessError, ValueError, KeyError, TypeError) as e:
        print(f"cannot read the table layouts from {tablegen} --layouts: {e}\n"
              "build the host configuration first (tools/build.sh host) or pass --tablegen PATH",
              file=sys.stderr)
        return 2
    bad = Report()
    tables = {}
    for name, layout in layouts.items():
        path = os.path.join(folder, layout["csv"])
        if not os.path.isfile(path):
            bad(name, 0, "missing")
            continue
        try:
            tables[name] = check_table(name, layout, read(path), bad)
        except (csv.Error, UnicodeDecodeError) as e:
            bad(name, 0, f"not valid UTF-8 CSV: {e}")
    # The cross-field rules read numbers and names: only well-formed tables.
    if len(tables) == len(layouts) and not bad.problems:
        check_semiconductors(tables, bad)
        check_ds(tables, bad)
        check_shop(tables, bad)
        check_links(tables, ini, bad)
    if bad.problems:
        print("\n".join(bad.problems), file=sys.stderr)
        print(f"{len(bad.problems)} problem(s) in {folder}", file=sys.stderr)
        return 1
    counts = ", ".join(f"{n} {len(t)}" for n, t in tables.items())
    print(f"tables ok: {counts}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
