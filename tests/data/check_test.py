#!/usr/bin/env python3
"""The data check reads its layouts from the table generator and applies
them: each case changes a copy of the shipped tables (or the layouts the
generator prints) and expects the check's verdict.

    python3 tests/data/check_test.py TABLEGEN
"""
import csv
import json
import os
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.join(HERE, "..", "..")
CHECK = os.path.join(SOURCE, "data", "check.py")
TABLES = os.path.join(SOURCE, "data", "tables")
SHIPPED_INI = os.path.join(SOURCE, "app", "ship", "velk.ini")


def edit_rows(folder, table, change):
    path = os.path.join(folder, table + ".csv")
    with open(path, newline="", encoding="utf-8") as f:
        rows = list(csv.reader(f, strict=True))
    change(rows)
    with open(path, "w", newline="", encoding="utf-8") as f:
        csv.writer(f, lineterminator="\r\n").writerows(rows)


def column(rows, name):
    return rows[0].index(name)


def same_ic_other_maker(rows):
    row = list(rows[1])
    row[column(rows, "Fabricante")] = "Philips" if row[column(rows, "Fabricante")] != "Philips" else "Toshiba"
    rows.append(row)


def ic_of_a_maker_without_links(rows):
    row = list(rows[1])
    row[column(rows, "Identificacao")] = "XYZ1"
    row[column(rows, "Fabricante")] = "Fabricante Novo"
    rows.append(row)


def long_ic_description(rows):
    rows[1][column(rows, "Descricao")] = "x" * 121


def cross_reference_list_too_long_with_crlf(rows):
    # 240 characters as written, 241 once the line break is CR LF.
    rows[1][column(rows, "Similar")] = "A" * 119 + "\n" + "B" * 120
    rows[1][column(rows, "Equivalente")] = ""


def repeated_repair_case(rows):
    rows.append(list(rows[1]))


def comma_in_stock_cost(rows):
    rows[1][column(rows, "Custo")] = "1,5"


def order_number_without_zeros(rows):
    rows[1][column(rows, "Serie")] = "2024/1"


# (what, table, change, expected status, texts the output must hold)
CASES = [
    ("an IC name from two makers is allowed", "Integrados", same_ic_other_maker, 0, ["tables ok"]),
    ("an IC maker without a datasheet address", "Integrados", ic_of_a_maker_without_links, 1,
     ["maker 'Fabricante Novo' has no datasheet address", "[Links] Fabricante Novo1 is ''"]),
    ("an IC description over its length", "Integrados", long_ic_description, 1,
     ["Integrados.csv row 2: Descricao: 121 characters as stored, at most 120"]),
    ("a cross-reference list counted as stored", "ds", cross_reference_list_too_long_with_crlf, 1,
     ["ds.csv row 2: Similar: 241 characters as stored, at most 240"]),
    ("a repair case twice", "Reparos", repeated_repair_case, 1, ["Reparos.csv row", "duplicate key"]),
    ("a cost with a decimal comma", "Estoque", comma_in_stock_cost, 1,
     ["Estoque.csv row 2: Custo: '1,5' is not a number"]),
    ("an order number not padded as the program records it", "OS", order_number_without_zeros, 1,
     ["OS.csv row 2: Serie '2024/1' is not year/number of five digits"]),
]


def run(tablegen, folder, *options):
    p = subprocess.run([sys.executable, CHECK, "--tablegen", tablegen, *options, folder], capture_output=True,
                       text=True)
    return p.returncode, p.stdout + p.stderr


def main():
    tablegen = sys.argv[1]
    failures = 0

    def verdict(what, status, out, want_status, texts):
        nonlocal failures
        missing = [t for t in texts if t not in out]
        if status != want_status or missing:
            failures += 1
            print(f"FAIL {what}: status {status} (expected {want_status}), missing {missing}\n{out}")
        else:
            print(f"ok   {what}")

    with tempfile.TemporaryDirectory() as work:
        for what, table, change, want_status, texts in CASES:
            folder = os.path.join(work, table + "-" + change.__name__)
            shutil.copytree(TABLES, folder)
            edit_rows(folder, table, change)
            verdict(what, *run(tablegen, folder), want_status, texts)

        # A template without a scheme would reach no page: the shell is never
        # handed a bare name.
        ini = os.path.join(work, "velk.ini")
        with open(SHIPPED_INI, encoding="cp1252") as f:
            text = f.read()
        with open(ini, "w", encoding="cp1252") as f:
            f.write(text.replace("Toshiba1=https://", "Toshiba1=", 1))
        verdict("an IC maker's address without a scheme", *run(tablegen, TABLES, "--ini", ini), 1,
                ["maker 'Toshiba' has no datasheet address", "[Links] Toshiba1 is 'www."])

        # The check has no layouts of its own: a generator whose IC description
        # is 10 characters long makes the shipped tables fail there.
        layouts = json.loads(subprocess.run([tablegen, "--layouts"], capture_output=True, text=True,
                                            check=True).stdout)
        for t in layouts["tables"]:
            for f in t["fields"]:
                if t["file"] == "Integrados.db" and f["name"] == "Descricao":
                    f["size"] = 10
        fake = os.path.join(work, "fake-tablegen")
        with open(fake, "w") as f:
            f.write("#!/bin/sh\ncat <<'END'\n" + json.dumps(layouts) + "\nEND\n")
        os.chmod(fake, 0o755)
        verdict("the layouts come from the generator", *run(fake, TABLES), 1,
                ["Integrados.csv row 2: Descricao:", "at most 10"])
        verdict("no generator, no check", *run(os.path.join(work, "none"), TABLES), 2,
                ["cannot read the table layouts", "tools/build.sh host"])

    if failures:
        print(f"{failures} case(s) failed")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
