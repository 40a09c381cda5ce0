#!/usr/bin/env python3
"""Writes wine.asc, the bundled sample data set, from wine.csv beside this script.

The 178 wines of the UCI wine recognition data: 13 constituents of wines of three Italian
cultivars. The cultivar is the class number of each row and also a nominal column with the
cultivar names. Run by hand once: python3 gen_wine_asc.py
"""
import csv
import os

HERE = os.path.dirname(os.path.abspath(__file__))
CULTIVARS = {1: "Barolo", 2: "Grignolino", 3: "Barbera"}
PRECISION = 6
TITLE = "Wine recognition data: 13 constituents of wines of three Italian cultivars"


def name_field(name):
    name = name.strip().replace('"', '""')
    if not name:
        return "(.;#;.)"
    return f'"{name}"' if " " in name else name


def cell(value):
    return f"{value:12.{PRECISION}f}"


def main():
    with open(os.path.join(HERE, "wine.csv"), newline="") as f:
        rows = list(csv.reader(f))
    header, data = rows[0], rows[1:]
    variables = header[1:-1]
    columns = variables + ["Cultivar"]
    lines = [
        TITLE,
        f"{len(columns)}\t;nr. of columns",
        f"{len(data)}\t;nr. of rows",
        "TRUE TRUE TRUE TRUE\t;row attributes, column names, row names, nominal variables",
        "".join("\t" + name_field(c) for c in columns),
    ]
    for row in data:
        cultivar = int(row[-1])
        cells = [cell(float(v)) for v in row[1:-1]] + [cell(cultivar)]
        lines.append(f"{cultivar}\t{name_field(row[0])}" + "".join("\t" + c for c in cells))
    ids = "".join(f"<{k}={v}>" for k, v in sorted(CULTIVARS.items()))
    lines += ["<VARTYPES>", f"{len(columns)} Nominal {ids}", "</VARTYPES>"]
    with open(os.path.join(HERE, "wine.asc"), "wb") as f:
        f.write(("\r\n".join(lines) + "\r\n").encode("cp1252"))


if __name__ == "__main__":
    main()
