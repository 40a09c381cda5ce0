#!/usr/bin/python3
"""Golden files of the vector and matrix file formats, built from their byte layouts.

Run by hand once from this folder: /usr/bin/python3 gen_containerfiles.py
It writes the files here and the open-array ones to ../../foundation/data/.
"""
import math
import struct

CRLF = b"\r\n"


def ext80(d):
    """The 10-byte x87 extended form of a double (exact)."""
    sign = 0x8000 if math.copysign(1.0, d) < 0 else 0
    if d == 0:
        return struct.pack("<QH", 0, sign)
    m, e = math.frexp(abs(d))  # abs(d) = m * 2**e, 0.5 <= m < 1
    mant = int(m * 2**64)
    return struct.pack("<QH", mant, sign | (e - 1 + 16383))


def dbl(d):
    return struct.pack("<d", d)


def sci(v, width):
    """Scientific form: sign or blank, d.ddd with width-9 decimals, E, sign, 4 digits."""
    text = "%.*E" % (width - 9, abs(v))
    mant, exp = text.split("E")
    return ("-" if v < 0 else " ") + mant + "E" + exp[0] + "%04d" % abs(int(exp))


def lines(*ls):
    return b"".join(l.encode("cp1252") + CRLF for l in ls)


def matbin(nc, nr, cells, data_id, fmt=1, layers=0, slots=0):
    head = struct.pack("<4i", nc, nr, layers, slots)
    ident = data_id.encode("cp1252")[:255]
    head += bytes([len(ident)]) + ident.ljust(255, b"\0")
    head += struct.pack("<i", fmt)
    head = head.ljust(4096, b"\0")
    body = b"".join(dbl(c) for c in cells)
    records = max(1, math.ceil(len(cells) / 512))
    return head + body.ljust(4096 * records, b"\0")


def write(name, data):
    with open(name, "wb") as f:
        f.write(data)


# 3 x 2 matrix, cell (c, r) = c + r / 10, stored column by column
cells = [c + r / 10 for c in (1, 2, 3) for r in (1, 2)]
write("matrix_3x2.bin", matbin(3, 2, cells, "sample1"))
write("../../foundation/data/matrix_3x2.bin", matbin(3, 2, cells, "sample1"))

# the XML element of a 2 x 2 matrix (1, 1) = 1.5, (2, 2) = -2, id AB, without declaration
write("matrix_ab.xml", lines(
    "",
    "<!-- TMatrix / QKT Component Suite -->",
    '<matrix sig="QKTCSuite" vers="6.0" dim="2" id="AB">',
    "<numcols>2</numcols>",
    "<numrows>2</numrows>",
    '<cell ix="1" iy="1">1.5</cell>',
    '<cell ix="2" iy="2">-2</cell>',
    "</matrix>"))

# StoreOnFile(2, 1, 3, 2) of the 3 x 2 matrix with the default precision (15, -1)
write("matrix_store.txt", lines(
    "1 2", "2 3",
    "".join(sci(c + r / 10, 15) + " " for c in (2, 3) for r in (1,)),
    "".join(sci(c + r / 10, 15) + " " for c in (2, 3) for r in (2,))))

# ExportAsASC of the 2 x 1 matrix (1.5, -2.25), precision 3, comment "test", with custom data
FLAGS = "FALSE FALSE FALSE FALSE\t;row attributes, column names, row names, nominal variables"
asc = lines("test", "2\t;nr. of columns", "1\t;nr. of rows", FLAGS,
            "\t%12.3f\t%12.3f" % (1.5, -2.25))
write("matrix_2x1.asc", asc)
write("matrix_2x1_custdata.asc", asc + lines(
    "<CUSTDATA>",
    "<unit>mg&lt;l</unit>",
    "<a&amp;b>&#233;t&#233;</a&amp;b>",
    "</CUSTDATA>"))

# ExportAsASC of the vector (1.5, -2), precision 2, comment "vec"
write("vector.asc", lines("vec", "1\t;nr. of columns", "2\t;nr. of rows", FLAGS,
                          "%12.2f" % 1.5, "%12.2f" % -2))

# StoreOnFile(0, 0, 3) of the vector (1.5, -2); StoreOnFile(3, 1, -1) of (1..5) / 3
write("vector_list_p3.txt", lines("1 2", "1.500", "-2.000"))
write("vector_list_e13.txt", lines("1 3", *(sci(i / 3, 13) for i in (1, 2, 3))))

# SaveToStream of elements 2..4 of (10, 20.5, -30.25, 40, 50) in both widths
vec = [10, 20.5, -30.25, 40, 50]
write("vector_block_ext80.bin", b"".join(ext80(x) for x in [2, 4] + vec[1:4]))
write("vector_block_double.bin", b"".join(dbl(x) for x in [2, 4] + vec[1:4]))

# SaveToStream of the whole 2 x 2 matrix (1, 1) = 1.5, (2, 1) = -2, (1, 2) = 3e-300, (2, 2) = 1e300
block = [1, 2, 1, 2, 1.5, -2, 3e-300, 1e300]
write("matrix_block_ext80.bin", b"".join(ext80(x) for x in block))

# WriteMatrixTextFile of the 2-column, 1-row array (1.5, -2) with the comment "a<TAB>b"
write("../../foundation/data/matrix_text.txt", lines(
    "1", "ab", "2 1", sci(1.5, 23) + " " + sci(-2, 23) + " "))
