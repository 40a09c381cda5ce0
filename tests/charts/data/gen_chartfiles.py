#!/usr/bin/python3
"""Golden chart files, packed from the byte layout of the item record (104 bytes, little-endian).

Run by hand once from this folder: /usr/bin/python3 gen_chartfiles.py
Writes chart_data.bin (every stored kind, short and long texts), chart_anno.bin (annotations)
and chart_sixty.bin (60 text items with 60 long texts).
The field values follow the formulas of item_fields(); the chart tests build the same items.
"""
import struct

REC = 104
EURO = "Long text \u2013 \u20ac and \u00fc more"
TWO_LINES = "two\nlines of a long text"

# kind, pen style, frame style, coordinate mode, text, long text
DATA_ROWS = [
    (1, 0, 0, 0, None, None), (2, 1, 0, 1, None, None), (3, 2, 0, 2, None, None),
    (4, 3, 0, 3, None, None), (5, 4, 2, 4, None, None), (5, 0, 5, 5, None, None),
    (6, 5, 0, 0, None, None), (7, 6, 0, 0, "short", None), (7, 7, 0, 1, None, EURO),
    (8, 8, 0, 0, None, None), (9, 0, 0, 0, None, None), (12, 0, 0, 1, None, None),
    (13, 0, 0, 1, None, None), (14, 0, 0, 0, None, None), (15, 0, 0, 0, None, None),
    (16, 0, 0, 0, None, TWO_LINES), (16, 1, 0, 0, "ofs", None), (17, 0, 0, 0, None, None),
    (18, 0, 0, 0, None, None), (19, 0, 0, 0, None, None), (20, 0, 0, 0, None, None),
    (21, 0, 0, 0, None, None), (22, 0, 0, 0, None, None), (23, 0, 0, 0, None, None),
]
ANNO_ROWS = [(1, 0, 0, 0, None, None), (7, 0, 0, 0, None, "Annotation with a long text"),
             (22, 2, 0, 1, None, None)]


def short_string(text):
    b = text.encode("cp1252")[:17]
    return bytes([len(b)]) + b + bytes(17 - len(b))


def record(x, y, x2, y2, color, fill, shadow, hilite, pen, tag, lwid, cls, kind, layer,
           transp, frame, text, p1, p2, p3, mode):
    r = bytearray(REC)
    struct.pack_into("<dddd", r, 0, x, y, x2, y2)
    struct.pack_into("<IIII", r, 32, color, fill, shadow, hilite)
    struct.pack_into("<B", r, 48, pen)
    struct.pack_into("<ii", r, 52, tag, lwid)
    struct.pack_into("<BB", r, 60, cls, kind)
    struct.pack_into("<i", r, 64, layer)
    struct.pack_into("<BB", r, 68, transp, frame)
    r[70:88] = short_string(text)
    struct.pack_into("<iii", r, 88, p1, p2, p3)
    struct.pack_into("<B", r, 100, mode)
    return bytes(r)


def header(mark, n, m):
    return record(0.0, 0.0, 0.0, 0.0, 0, 16777215, 8421504, 16777215, 0, 0, -2, 0, 0, 1, 0, 0,
                  mark, n, m, 0, 0)


def item_fields(i, row, slot):
    kind, pen, frame, mode, text, long_text = row
    is_text = kind in (7, 16)
    if long_text is not None:
        text, lwid = long_text[:15], slot
    else:
        text, lwid = text or "", 0 if is_text else i % 4
    return record(i + 0.25, -2.5 * i, 1000.0 / (i + 1), i * 1e-3,
                  (0x010203 * (i + 1)) & 0xFFFFFF, 0x00FF8000 ^ i, 8421504 + i, 0xFFFFFF - i,
                  pen, -1000 * i - 7, lwid, (i * 37) % 256, kind, 1 + i % 16, i % 2, frame, text,
                  i * 1000 - 5000, -i, i * i, mode)


def chart_file(mark, rows):
    recs, texts = [], []
    for i, row in enumerate(rows):
        if row[5] is not None:
            texts.append(row[5])
        recs.append(item_fields(i, row, len(texts)))
    lines = b"".join(t.encode("cp1252") + b"\r\n" for t in texts)
    return header(mark, len(recs), len(texts)) + b"".join(recs) + lines


def sixty():
    recs, lines = [], b""
    for j in range(60):
        t = "long text no %02d is long" % j
        recs.append(record(j, j, 0.0, 0.0, 0, 0, 0, 0, 0, j, j + 1, 0, 7, 1, 0, 0, t[:15], 10, 0,
                           2, 0))
        lines += t.encode("cp1252") + b"\r\n"
    return header("[DATAFORMAT]", 60, 60) + b"".join(recs) + lines


with open("chart_data.bin", "wb") as f:
    f.write(chart_file("[DATAFORMAT]", DATA_ROWS))
with open("chart_anno.bin", "wb") as f:
    f.write(chart_file("[ANNOFORMAT]", ANNO_ROWS))
with open("chart_sixty.bin", "wb") as f:
    f.write(sixty())
