#!/usr/bin/env python3
"""Checks the shipped table data in data/tables/*.csv.

    python3 data/check.py [TABLEDIR]

Checks every file against the table layouts: field names and order, declared
text lengths, that every character exists in Windows-1252 (the programs' text),
numbers that parse, unique keys, minimum row counts, and the cross-field rules
of the shop tables (stock order numbers, service-order series, dates, money
texts and parallel item lists whose part codes exist in the stock).
Exits 1 and lists every problem found; prints one summary line otherwise.
"""
import csv
import os
import re
import sys

# Field layouts: ("A", n) text of at most n characters, ("T", n) text without a
# declared type whose length we fix, "N" number, "$" money, "I" 32-bit integer,
# "M" memo (any length).
A = lambda n: ("A", n)
T = lambda n: ("T", n)

LAYOUTS = {
    "Transistores": [
        ("Identificacao", A(20)), ("Fabricante", A(20)), ("Uso", A(20)), ("Polaridade", A(6)),
        ("Vceo", "N"), ("Vceosus", "N"), ("Vcev", "N"), ("Vbrceo", "N"), ("Vcbo", "N"),
        ("Vebo", "N"), ("Ic", "N"), ("Icm", "N"), ("Ib", "N"), ("Ibm", "N"), ("Pd", "N"),
        ("Tpd", A(15)), ("Hfe1", A(15)), ("Ichfe1", A(15)), ("Hfe2", A(15)), ("Ichfe2", A(15)),
        ("Vcesat", A(15)), ("Icibvce", A(15)), ("Vbesat", A(15)), ("Icibvbe", A(15)),
        ("Toff", A(15)), ("Ictoff", A(15)), ("Ft", A(15)), ("Ftip", A(15)), ("Fftip", A(15)),
        ("Encapsulamento", A(20)), ("Observacoes", A(250))],
    "DiodosR": [
        ("Identificacao", A(20)), ("Uso", A(26)), ("Vrm", A(6)), ("Vr", "N"), ("Io", "N"),
        ("Ifsm", A(6)), ("Pd", "N"), ("Nota", A(50)), ("Encapsulamento", A(20)),
        ("Fabricante", A(22))],
    "DiodosZ": [
        ("Identificacao", A(20)), ("Marca", A(6)), ("Tn", "N"), ("Iz", "N"), ("Pd", "N"),
        ("Tj", A(5)), ("Rij", A(4)), ("Nota", A(50)), ("Tolerancia", A(3)),
        ("Encapsulamento", A(20)), ("Fabricante", A(22))],
    "Integrados": [
        ("Identificacao", T(20)), ("Descricao", T(120)), ("Fabricante", T(22))],
    "Reparos": [
        ("Fabricante", A(15)), ("Equipamento", A(15)), ("Modelo", A(15)), ("Defeito", A(60)),
        ("Descricao", "M")],
    "Estoque": [
        ("Ordem", A(8)), ("Ordem1", A(2)), ("Ordem2", A(5)), ("Codigo", A(20)), ("Nome", A(20)),
        ("Unidade", A(3)), ("Descricao", A(70)), ("Custo", "$"), ("Venda", "$"), ("Estoque", "I")],
    "OS": [
        ("Serie", A(10)), ("Cliente", A(35)), ("Endereco", A(35)), ("Telefone", A(18)),
        ("Equipamento", A(35)), ("Defeito", A(35)), ("Maodeobra", A(10)), ("Data", A(10)),
        ("Peca", "M"), ("Quantidade", "M"), ("Valor", "M")],
    "ds": [
        ("Original", T(25)), ("Fabricante", T(20)), ("Descricao", T(50)), ("Similar", T(240)),
        ("Equivalente", T(240))],
}

KEYS = {
    "Transistores": ["Identificacao"], "DiodosR": ["Identificacao"], "DiodosZ": ["Identificacao"],
    "Integrados": ["Identificacao"], "Reparos": ["Fabricante", "Equipamento", "Modelo", "Defeito"],
    "Estoque": ["Ordem"], "OS": ["Serie"], "ds": ["Original", "Fabricante"],
}

MINIMUM = {"Transistores": 300, "DiodosR": 100, "DiodosZ": 100, "Integrados": 300, "ds": 150,
           "Reparos": 10, "Estoque": 15, "OS": 3}

NUMBER = re.compile(r"^-?\d+(\.\d+)?$")
MONEY_TEXT = re.compile(r"^\d{1,3}(\.\d{3})*,\d{2}$")  # "###,##0.00" with the users' separators
TEXT_NUMBER_FREE = re.compile(r"^[^\"]*$")


class Report:
    def __init__(self):
        self.problems = []

    def __call__(self, table, row, msg):
        where = f"{table}.csv" + (f" row {row}" if row else "")
        self.problems.append(f"{where}: {msg}")


def read(path):
    with open(path, newline="", encoding="utf-8") as f:
        return list(csv.reader(f, strict=True))


def check_table(name, rows, bad):
    layout = LAYOUTS[name]
    names = [f for f, _ in layout]
    if not rows or rows[0] != names:
        bad(name, 0, f"header {rows[0] if rows else None} is not {names}")
        return []
    out = []
    for i, cells in enumerate(rows[1:], start=2):
        if len(cells) != len(names):
            bad(name, i, f"{len(cells)} fields, expected {len(names)}")
            continue
        rec = dict(zip(names, cells))
        for field, kind in layout:
            v = rec[field]
            try:
                v.encode("cp1252")
            except UnicodeEncodeError as e:
                bad(name, i, f"{field}: character {v[e.start]!r} has no Windows-1252 code")
            if '"' in v:
                bad(name, i, f"{field}: double quote in {v!r}")
            if isinstance(kind, tuple):
                if len(v) > kind[1]:
                    bad(name, i, f"{field}: {len(v)} characters, at most {kind[1]}: {v!r}")
                if v != v.strip() or "\r" in v:
                    bad(name, i, f"{field}: blanks around or CR inside {v!r}")
            elif kind in ("N", "$"):
                if not NUMBER.match(v):
                    bad(name, i, f"{field}: {v!r} is not a number with a point as decimal separator")
            elif kind == "I":
                if not re.match(r"^-?\d+$", v) or not -2**31 <= int(v) < 2**31:
                    bad(name, i, f"{field}: {v!r} is not a 32-bit integer")
        out.append((i, rec))
    keys = {}
    for i, rec in out:
        k = tuple(rec[f].upper() for f in KEYS[name])  # the key order ignores letter case
        if not all(rec[f] for f in KEYS[name]):
            bad(name, i, f"empty key field in {k}")
        if k in keys:
            bad(name, i, f"duplicate key {k} (first in row {keys[k]})")
        keys.setdefault(k, i)
    if len(out) < MINIMUM[name]:
        bad(name, 0, f"{len(out)} rows, expected at least {MINIMUM[name]}")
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
        if not re.match(r"^\d{4}/\d{1,5}$", r["Serie"]):
            bad("OS", i, f"Serie {r['Serie']!r} is not year/number")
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


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "tables")
    bad = Report()
    tables = {}
    for name in LAYOUTS:
        path = os.path.join(folder, name + ".csv")
        if not os.path.isfile(path):
            bad(name, 0, "missing")
            continue
        try:
            tables[name] = check_table(name, read(path), bad)
        except (csv.Error, UnicodeDecodeError) as e:
            bad(name, 0, f"not valid UTF-8 CSV: {e}")
    if len(tables) == len(LAYOUTS):
        check_semiconductors(tables, bad)
        check_ds(tables, bad)
        check_shop(tables, bad)
    if bad.problems:
        print("\n".join(bad.problems), file=sys.stderr)
        print(f"{len(bad.problems)} problem(s) in {folder}", file=sys.stderr)
        return 1
    counts = ", ".join(f"{n} {len(t)}" for n, t in tables.items())
    print(f"tables ok: {counts}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
