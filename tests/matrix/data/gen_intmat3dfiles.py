#!/usr/bin/python3
"""Golden files of the integer and three-dimensional matrix file formats, built from their byte
layouts.

Run by hand once from this folder: /usr/bin/python3 gen_intmat3dfiles.py
"""
import math
import struct

CRLF = b"\r\n"


def lines(*ls):
    return b"".join(l.encode("cp1252") + CRLF for l in ls)


def header(nc, nr, layers, data_id, fmt):
    head = struct.pack("<4i", nc, nr, layers, 0)
    ident = data_id.encode("cp1252")[:255]
    head += bytes([len(ident)]) + ident.ljust(255, b"\0")
    head += struct.pack("<i", fmt)
    return head.ljust(4096, b"\0")


def records(cells, fmt_char, per_record):
    body = b"".join(struct.pack("<" + fmt_char, c) for c in cells)
    n = max(1, math.ceil(len(cells) / per_record))
    return body.ljust(4096 * n, b"\0")


def write(name, data):
    with open(name, "wb") as f:
        f.write(data)


# Integer matrix 3 x 2, cell (c, r) = 10 c + r, except (2, 1) = -7 and (3, 2) = 0.
def icell(c, r):
    return {(2, 1): -7, (3, 2): 0}.get((c, r), 10 * c + r)


cols, rows = 3, 2
write("intmatrix_3x2.bin",
      header(cols, rows, 0, "counts", 2) +
      records([icell(c, r) for c in range(1, cols + 1) for r in range(1, rows + 1)], "i", 1024))

write("intmatrix_3x2.xml", lines(
    '<?xml version="1.0"?>', "",
    "<!-- TIntMatrix / QKT Component Suite -->",
    '<matrix sig="QKTCSuite" vers="6.0" dim="2" id="counts">',
    "<numcols>3</numcols>", "<numrows>2</numrows>",
    *['<cell ix="%d" iy="%d">%d</cell>' % (c, r, icell(c, r))
      for r in range(1, rows + 1) for c in range(1, cols + 1) if icell(c, r) != 0],
    "</matrix>"))

write("intmatrix_3x2.txt", lines(
    "1 2", "1 3",
    *["".join("%d " % icell(c, r) for c in range(1, cols + 1)) for r in range(1, rows + 1)]))

write("intmatrix_3x2_stream.bin",
      struct.pack("<4i", 1, 2, 1, 3) +
      b"".join(struct.pack("<i", icell(c, r)) for r in range(1, rows + 1)
               for c in range(1, cols + 1)))

write("intmatrix_3x2.asc", lines(
    "counts table", "3\t;nr. of columns", "2\t;nr. of rows",
    "FALSE FALSE FALSE FALSE\t;row attributes, column names, row names, nominal variables",
    *["".join("\t%d" % icell(c, r) for c in range(1, cols + 1)) for r in range(1, rows + 1)],
    "<CUSTDATA>", "<unit>pieces &amp; boxes</unit>", "</CUSTDATA>"))

# Sparse matrix with the elements (1, 9) = 3, (5, 2) = -7, (12, 100) = 0.
elems = [(1, 9, 3), (5, 2, -7), (12, 100, 0)]
write("intmatrix_sparse.txt", lines(
    "QKT_sparse_matrix",
    "%6d     // number of elements in sparse matrix" % len(elems),
    "%6d %6d   // lowest and highest column" % (1, 12),
    "%6d %6d   // lowest and highest row" % (2, 100),
    *["[%d,%d]=%d" % e for e in elems]))
write("intmatrix_sparse_empty.txt", lines(
    "QKT_sparse_matrix",
    "%6d     // number of elements in sparse matrix" % 0,
    "%6d %6d   // lowest and highest column" % (2147483647, 1),
    "%6d %6d   // lowest and highest row" % (2147483647, 1)))


# Three-dimensional array 2 x 2 x 2 holding only (2, 1, 2) = 0.5 and (1, 2, 1) = -1.25e-7.
def dcell(x, y, z):
    return {(2, 1, 2): 0.5, (1, 2, 1): -1.25e-7}.get((x, y, z), 0.0)


write("mat3d_2x2x2.xml", lines(
    '<?xml version="1.0"?>', "",
    "<!-- TMat3D / QKT Component Suite -->",
    '<matrix sig="QKTCSuite" vers="6.0" dim="3" id="cube">',
    "<numcols>2</numcols>", "<numrows>2</numrows>", "<numplanes>2</numplanes>",
    '<cell ix="1" iy="2" iz="1">-1.25E-7</cell>',
    '<cell ix="2" iy="1" iz="2">0.5</cell>',
    "</matrix>"))

# 3 x 2 x 100: 600 cells, cell value x + 10 y + 100 z, column index fastest.
cells = [x + 10 * y + 100 * z for z in range(1, 101) for y in (1, 2) for x in (1, 2, 3)]
write("mat3d_3x2x100.bin", header(3, 2, 100, "scan", 1) + records(cells, "d", 512))
