#!/usr/bin/python3
"""Writes the workbook fixtures of the spreadsheet import and, beside each, the cells a reader
must find (read back with openpyxl 3.0.9 and xlrd 1.2, Debian's python3-openpyxl, python3-xlwt,
python3-xlrd). One workbook is also converted by LibreOffice (libreoffice-calc-nogui) for formula
results and a real-world layout. Run by hand: /usr/bin/python3 gen_workbooks.py

Expected files: one line per sheet "sheet<TAB>name", then per cell
"row<TAB>col<TAB>kind<TAB>value" (0-based), kinds T text, N number, D date/time serial (days since
1899-12-30), B boolean, E error, F numeric formula result, S text formula result. Numbers are
Python's repr (the shortest text that reads back)."""
import datetime
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import zipfile

import openpyxl
import xlrd
import xlwt
from openpyxl.utils.datetime import CALENDAR_MAC_1904

HERE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "workbooks")
EPOCH = datetime.datetime(1899, 12, 30)


def serial(value):
    if isinstance(value, datetime.timedelta):
        return value.total_seconds() / 86400
    if isinstance(value, datetime.time):
        return (value.hour * 3600 + value.minute * 60 + value.second + value.microsecond / 1e6) / 86400
    if isinstance(value, datetime.date) and not isinstance(value, datetime.datetime):
        value = datetime.datetime(value.year, value.month, value.day)
    return (value - EPOCH).total_seconds() / 86400


def esc(text):
    return text.replace("\\", "\\\\").replace("\t", "\\t").replace("\n", "\\n")


def expected_xlsx(path):
    wb = openpyxl.load_workbook(path)
    values = openpyxl.load_workbook(path, data_only=True)
    lines = []
    for ws in wb.worksheets[:20]:
        lines.append("sheet\t" + ws.title)
        vs = values[ws.title]
        for row in ws.iter_rows():
            for c in row:
                v = vs.cell(row=c.row, column=c.column).value
                if c.value is None:
                    continue
                r, col = c.row - 1, c.column - 1
                if c.data_type == "f":
                    kind = "F" if isinstance(v, (int, float)) and not isinstance(v, bool) else "S"
                    text = repr(float(v)) if kind == "F" else esc(str(v))
                elif c.data_type == "b":
                    kind, text = "B", "1" if c.value else "0"
                elif c.data_type == "e":
                    kind, text = "E", c.value
                elif c.is_date:
                    kind, text = "D", repr(serial(c.value))
                elif c.data_type == "n":
                    kind, text = "N", repr(float(c.value))
                else:
                    kind, text = "T", esc(str(c.value))
                lines.append("%d\t%d\t%s\t%s" % (r, col, kind, text))
    write(path + ".expected", lines)


def expected_xls(path, formulas=()):
    """formulas: (sheet, row, col) of formula cells (xlrd does not tell them), marked F or S."""
    book = xlrd.open_workbook(path, formatting_info=True)
    lines = []
    for sh in book.sheets()[:20]:
        lines.append("sheet\t" + sh.name)
        for r in range(sh.nrows):
            for c in range(sh.ncols):
                cell = sh.cell(r, c)
                if cell.ctype in (xlrd.XL_CELL_EMPTY, xlrd.XL_CELL_BLANK):
                    continue
                if cell.ctype == xlrd.XL_CELL_TEXT:
                    kind, text = "T", esc(cell.value)
                elif cell.ctype == xlrd.XL_CELL_DATE:
                    v = cell.value + (1462 if book.datemode == 1 else 0)
                    kind, text = "D", repr(float(v))
                elif cell.ctype == xlrd.XL_CELL_BOOLEAN:
                    kind, text = "B", str(int(cell.value))
                elif cell.ctype == xlrd.XL_CELL_ERROR:
                    kind, text = "E", xlrd.error_text_from_code[cell.value]
                else:
                    kind, text = "N", repr(float(cell.value))
                if (sh.name, r, c) in formulas:
                    kind = "F" if kind == "N" else "S"
                lines.append("%d\t%d\t%s\t%s" % (r, c, kind, text))
    write(path + ".expected", lines)


def write(path, lines):
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write("\n".join(lines) + "\n")


def fill_kinds(ws):
    ws.append(["name", "value", "when", "flag"])
    ws.append(["abc", 1, datetime.datetime(2024, 2, 29, 13, 45), True])
    ws.append(["ABC", 0.1, datetime.date(1900, 3, 1), False])
    ws.append(["abcdefghijklm", 1 / 3, datetime.time(6, 30, 15), "#DIV/0!"])
    ws.append(["Grüße, ½", -2.5e-300, datetime.datetime(1999, 12, 31, 23, 59, 59), None])
    ws.append([None, 1e300, None, "#N/A"])
    ws["C2"].number_format = "yyyy-mm-dd hh:mm"
    ws["C3"].number_format = "d.m.yyyy"
    ws["C4"].number_format = "[h]:mm:ss"
    ws["C5"].number_format = 'dd"."mm"."yy'
    ws["B3"].number_format = '"days "0.0'  # quoted letters: no date
    ws["B4"].number_format = "[Red]0.000"  # bracketed letters: no date
    ws["B6"].number_format = "0.00E+00"
    ws["E2"] = 42
    ws["E2"].number_format = "mm/dd/yy"  # built-in date 14
    ws["E3"] = 43000
    ws["E3"].number_format = "General"


def write_xlsx_fixtures():
    wb = openpyxl.Workbook()
    ws = wb.active
    ws.title = "Kinds"
    fill_kinds(ws)
    blank = wb.create_sheet("Blanks and gaps")
    blank["B2"] = "first"
    blank["D7"] = 7
    blank["A10"] = "last row"
    wide = wb.create_sheet("Wide")
    for c in range(1, 731):
        wide.cell(row=1, column=c, value=c)
    wide.cell(row=3, column=16384, value="XFD")
    wb.save(os.path.join(HERE, "kinds.xlsx"))

    wb = openpyxl.Workbook()
    wb.epoch = CALENDAR_MAC_1904
    ws = wb.active
    ws.title = "Mac"
    ws.append([datetime.datetime(2001, 5, 17, 12, 0), 5])
    ws["A1"].number_format = "yyyy-mm-dd hh:mm"
    ws.append([datetime.date(1904, 1, 2), 1904])
    ws["A2"].number_format = "yyyy-mm-dd"
    wb.save(os.path.join(HERE, "date1904.xlsx"))

    wb = openpyxl.Workbook()
    wb.active.title = "S1"
    for i in range(2, 26):
        wb.create_sheet("S%d" % i)
    for i, ws in enumerate(wb.worksheets, 1):
        ws["A1"] = i
    wb.save(os.path.join(HERE, "sheets25.xlsx"))


def write_xls_fixtures():
    wb = xlwt.Workbook(encoding="utf-8")
    ws = wb.add_sheet("Kinds")
    date_style = xlwt.easyxf(num_format_str="yyyy-mm-dd hh:mm")
    day_style = xlwt.easyxf(num_format_str="d.m.yyyy")
    time_style = xlwt.easyxf(num_format_str="hh:mm:ss")
    rows = [
        ["name", "value", "when", "flag"],
        ["abc", 1, (datetime.datetime(2024, 2, 29, 13, 45), date_style), True],
        ["ABC", 0.1, (datetime.date(1900, 3, 1), day_style), False],
        ["abcdefghijklm", 1 / 3, (datetime.time(6, 30, 15), time_style), None],
        ["Grüße, ½", -2.5e-300, (datetime.datetime(1999, 12, 31, 23, 59, 59), date_style), None],
    ]
    for r, row in enumerate(rows):
        for c, v in enumerate(row):
            if v is None:
                continue
            if isinstance(v, tuple):
                ws.write(r, c, v[0], v[1])
            else:
                ws.write(r, c, v)
    wide = wb.add_sheet("Wide")
    for c in range(256):
        wide.write(0, c, c + 1)
    wide.write(65535, 255, "last")
    wb.save(os.path.join(HERE, "kinds.xls"))

    wb = xlwt.Workbook()
    wb.dates_1904 = True
    ws = wb.add_sheet("Mac")
    ws.write(0, 0, datetime.datetime(2001, 5, 17, 12, 0), xlwt.easyxf(num_format_str="yyyy-mm-dd hh:mm"))
    ws.write(0, 1, 5)
    wb.save(os.path.join(HERE, "date1904.xls"))

    wb = xlwt.Workbook()
    for i in range(1, 26):
        wb.add_sheet("S%d" % i).write(0, 0, i)
    wb.save(os.path.join(HERE, "sheets25.xls"))


# Hand-written parts for what openpyxl does not write: rich runs and phonetic runs in shared
# strings, inline strings, "d" cells, cells and rows without references, relative targets.
HAND_PARTS = {
    "[Content_Types].xml": '<?xml version="1.0"?><Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"/>',
    "_rels/.rels": '<?xml version="1.0"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
    '<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="book/main.xml"/></Relationships>',
    "book/_rels/main.xml.rels": '<?xml version="1.0"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
    '<Relationship Id="a" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="sheets/one.xml"/>'
    '<Relationship Id="b" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings" Target="/book/strings.xml"/>'
    '<Relationship Id="c" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="./styles.xml"/></Relationships>',
    "book/main.xml": '<?xml version="1.0"?><x:workbook xmlns:x="http://schemas.openxmlformats.org/spreadsheetml/2006/main" '
    'xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><x:sheets><x:sheet name="Hand &amp; made" sheetId="1" r:id="a"/></x:sheets></x:workbook>',
    "book/strings.xml": '<?xml version="1.0"?><sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" count="2" uniqueCount="2">'
    '<si><r><rPr><b/></rPr><t>bold </t></r><r><t xml:space="preserve">and plain</t></r></si>'
    '<si><t>\u6f22\u5b57</t><rPh sb="0" eb="2"><t>\u304b\u3093\u3058</t></rPh></si></sst>',
    "book/styles.xml": '<?xml version="1.0"?><styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">'
    '<numFmts count="1"><numFmt numFmtId="170" formatCode="yyyy\\-mm\\-dd"/></numFmts>'
    '<cellXfs count="3"><xf numFmtId="0"/><xf numFmtId="170"/><xf numFmtId="22"/></cellXfs></styleSheet>',
    "book/sheets/one.xml": '<?xml version="1.0"?><worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>'
    '<row r="1"><c r="A1" t="s"><v>0</v></c><c t="s"><v>1</v></c><c t="inlineStr"><is><t>inline &lt;text&gt;</t></is></c></row>'
    '<row><c t="d"><v>2020-01-31T06:00:00</v></c><c s="1"><v>45000</v></c><c s="2"><v>45000.25</v></c><c t="b"><v>1</v></c></row>'
    '<row r="5"><c r="B5" t="e"><v>#REF!</v></c><c r="C5" t="str"><f>A1&amp;"x"</f><v>bold x</v></c><c r="D5"><f>1+1</f><v>2</v></c><c r="E5" s="1"/></row>'
    "</sheetData></worksheet>",
}

HAND_EXPECTED = [
    "sheet\tHand & made",
    "0\t0\tT\tbold and plain",
    "0\t1\tT\t\u6f22\u5b57",
    "0\t2\tT\tinline <text>",
    "1\t0\tD\t" + repr(serial(datetime.datetime(2020, 1, 31, 6))),
    "1\t1\tD\t45000.0",
    "1\t2\tD\t45000.25",
    "1\t3\tB\t1",
    "4\t1\tE\t#REF!",
    "4\t2\tS\tbold x",
    "4\t3\tF\t2.0",
]


# A workbook in the form openpyxl 3 writes it: formula cells carry no stored value, "<v></v>"
# (or "<v/>", or no <v> at all where a formula was typed without one); each is an empty cell.
OPENPYXL_PARTS = {
    "[Content_Types].xml": '<?xml version="1.0"?><Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"/>',
    "_rels/.rels": '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
    '<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/></Relationships>',
    "xl/_rels/workbook.xml.rels": '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
    '<Relationship Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="/xl/worksheets/sheet1.xml" Id="rId1"/>'
    '<Relationship Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings" Target="sharedStrings.xml" Id="rId2"/></Relationships>',
    "xl/workbook.xml": '<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><workbookPr/><bookViews><workbookView/></bookViews>'
    '<sheets><sheet xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships" name="Sheet" sheetId="1" state="visible" r:id="rId1"/></sheets></workbook>',
    "xl/sharedStrings.xml": '<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" uniqueCount="3"><si><t>x</t></si><si><t>y</t></si><si><t>sum</t></si></sst>',
    "xl/worksheets/sheet1.xml": '<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetPr><outlinePr summaryBelow="1" summaryRight="1"/><pageSetUpPr/></sheetPr>'
    '<dimension ref="A1:C4"/><sheetData>'
    '<row r="1"><c r="A1" t="s"><v>0</v></c><c r="B1" t="s"><v>1</v></c><c r="C1" t="s"><v>2</v></c></row>'
    '<row r="2"><c r="A2" t="n"><v>1</v></c><c r="B2" t="n"><v>2.5</v></c><c r="C2"><f>A2+B2</f><v></v></c></row>'
    '<row r="3"><c r="A3" t="n"><v>3</v></c><c r="B3" t="n"><v>4</v></c><c r="C3"><f>A3+B3</f><v/></c></row>'
    '<row r="4"><c r="A4"><f>SUM(A2:A3)</f></c><c r="B4" t="str"><f>"t"&amp;A2</f><v></v></c><c r="C4" t="n"><v>5</v></c></row>'
    "</sheetData></worksheet>",
}

OPENPYXL_EXPECTED = [
    "sheet\tSheet",
    "0\t0\tT\tx",
    "0\t1\tT\ty",
    "0\t2\tT\tsum",
    "1\t0\tN\t1.0",
    "1\t1\tN\t2.5",
    "2\t0\tN\t3.0",
    "2\t1\tN\t4.0",
    "3\t2\tN\t5.0",
]


def write_parts(name, parts, expected):
    path = os.path.join(HERE, name)
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as z:
        for part, text in parts.items():
            z.writestr(part, text.encode("utf-8"))
    write(path + ".expected", expected)


def write_hand_made():
    write_parts("handmade.xlsx", HAND_PARTS, HAND_EXPECTED)


def write_openpyxl_form():
    write_parts("openpyxlformulas.xlsx", OPENPYXL_PARTS, OPENPYXL_EXPECTED)


def write_openpyxl_unstored():
    """A measurement table with formula columns, saved by openpyxl itself: it writes the formulas
    and no results (<f> with an empty <v>), so the reader finds those cells empty and counts them.
    The expected cells are the stored ones."""
    path = os.path.join(HERE, "openpyxl_unstored.xlsx")
    wb = openpyxl.Workbook()
    ws = wb.active
    ws.title = "Run"
    ws.append(["sample", "mass", "volume", "density", "label"])
    for i, (m, v) in enumerate([(12.5, 10.1), (13.25, 10.4), (11.0, 9.9)]):
        r = ws.max_row + 1
        ws.append(["S%d" % (i + 1), m, v, "=B%d/C%d" % (r, r), '=A%d&"-ok"' % r])
    wb.save(path)
    lines = ["sheet\tRun"]
    for row in ws.iter_rows():
        for c in row:
            if c.data_type == "f":
                continue
            kind, text = ("T", c.value) if c.data_type == "s" else ("N", repr(float(c.value)))
            lines.append("%d\t%d\t%s\t%s" % (c.row - 1, c.column - 1, kind, text))
    write(path + ".expected", lines)


def write_libreoffice():
    """A layout with a title, units, formulas and a sum row, converted by LibreOffice headless."""
    work = tempfile.mkdtemp()
    try:
        src = os.path.join(work, "measurements.xlsx")
        wb = openpyxl.Workbook()
        ws = wb.active
        ws.title = "Measurements"
        ws["A1"] = "Run 17, oven B"
        ws.append([])
        ws.append(["sample", "mass [g]", "volume [ml]", "density", "label"])
        for i, (m, v) in enumerate([(12.5, 10.1), (13.25, 10.4), (11.0, 9.9), (12.75, 10.0)]):
            r = ws.max_row + 1
            ws.append(["S%02d" % (i + 1), m, v, "=B%d/C%d" % (r, r), '=A%d&"-ok"' % r])
        ws.append(["sum", "=SUM(B4:B7)", "=SUM(C4:C7)", None, None])
        ws.append(["date", datetime.date(2023, 10, 4)])
        ws["B9"].number_format = "dd/mm/yyyy"
        wb.save(src)
        for fmt, filt in (("xlsx", "Calc MS Excel 2007 XML"), ("xls", "MS Excel 97")):
            subprocess.run(["soffice", "--headless", "--convert-to", fmt + ":" + filt, "--outdir",
                            os.path.join(work, fmt), src], check=True, capture_output=True)
            out = os.path.join(HERE, "libreoffice." + fmt)
            shutil.copy(os.path.join(work, fmt, "measurements." + fmt), out)
            if fmt == "xlsx":
                expected_xlsx(out)
            else:
                expected_xls(out, [(ws.title, c.row - 1, c.column - 1)
                                   for row in ws.iter_rows() for c in row if c.data_type == "f"])
    finally:
        shutil.rmtree(work)


def hand_made_with(path, **parts):
    """The hand-made workbook with some parts replaced (bytes) or removed (None)."""
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as z:
        for name, text in HAND_PARTS.items():
            data = parts.get(name.replace("/", "_").replace(".", "_"), text)
            if data is not None:
                z.writestr(name, data if isinstance(data, bytes) else data.encode("utf-8"))


def patch_sizes(path, name, claimed):
    """Makes the directory and the local header claim another uncompressed size for name."""
    data = bytearray(open(path, "rb").read())
    key = name.encode()
    for sig, off in ((b"PK\x01\x02", 24), (b"PK\x03\x04", 22)):
        pos = data.find(sig)
        while pos >= 0:
            name_off = pos + (46 if sig == b"PK\x01\x02" else 30)
            if data[name_off:name_off + len(key)] == key:
                data[pos + off:pos + off + 4] = claimed.to_bytes(4, "little")
            pos = data.find(sig, pos + 4)
    open(path, "wb").write(bytes(data))


def write_damaged():
    """Damaged workbooks; each must be refused with a reason."""
    out = os.path.join(HERE, "damaged")
    os.makedirs(out, exist_ok=True)
    good = open(os.path.join(HERE, "kinds.xlsx"), "rb").read()
    open(os.path.join(out, "truncated.xlsx"), "wb").write(good[: len(good) // 2])
    sheet = HAND_PARTS["book/sheets/one.xml"]
    hand_made_with(os.path.join(out, "badxml.xlsx"), book_sheets_one_xml=sheet.replace("</row>", "</rwo>", 1))
    hand_made_with(os.path.join(out, "endsearly.xlsx"), book_sheets_one_xml=sheet[: len(sheet) // 2])
    hand_made_with(os.path.join(out, "shorter.xlsx"))
    patch_sizes(os.path.join(out, "shorter.xlsx"), "book/sheets/one.xml", 40)
    hand_made_with(os.path.join(out, "longer.xlsx"))
    patch_sizes(os.path.join(out, "longer.xlsx"), "book/sheets/one.xml", 5000)
    hand_made_with(os.path.join(out, "hugeref.xlsx"), book_sheets_one_xml=sheet.replace('r="D5"', 'r="XFD1048577"'))
    hand_made_with(os.path.join(out, "widecol.xlsx"), book_sheets_one_xml=sheet.replace('r="D5"', 'r="XFE5"'))
    hand_made_with(os.path.join(out, "badstring.xlsx"), book_sheets_one_xml=sheet.replace("<v>1</v>", "<v>2</v>", 1))
    hand_made_with(os.path.join(out, "badnumber.xlsx"), book_sheets_one_xml=sheet.replace("<f>1+1</f><v>2</v>", "<v>abc</v>"))
    hand_made_with(os.path.join(out, "nosheet.xlsx"), book_sheets_one_xml=None)
    bomb = sheet.replace("<sheetData>", "<sheetData>" + " " * (64 << 20))
    hand_made_with(os.path.join(out, "bomb.xlsx"), book_sheets_one_xml=bomb)
    open(os.path.join(out, "notaworkbook.xlsx"), "wb").write(b"name;value\r\nabc;1\r\n")
    xls = open(os.path.join(HERE, "kinds.xls"), "rb").read()
    open(os.path.join(out, "truncated.xls"), "wb").write(xls[:1536])
    # Every sheet's DIMENSIONS record claims the whole sheet: a small file declaring 25 x 2^24 cells.
    many = bytearray(open(os.path.join(HERE, "sheets25.xls"), "rb").read())
    pos = many.find(b"\x00\x02\x0e\x00")
    while pos >= 0:
        many[pos + 4:pos + 18] = struct.pack("<IIHHH", 0, 65536, 0, 256, 0)
        pos = many.find(b"\x00\x02\x0e\x00", pos + 18)
    open(os.path.join(out, "hugedim.xls"), "wb").write(bytes(many))


def main():
    os.makedirs(HERE, exist_ok=True)
    write_xlsx_fixtures()
    write_xls_fixtures()
    write_hand_made()
    write_openpyxl_form()
    for name in ("kinds.xlsx", "date1904.xlsx", "sheets25.xlsx"):
        expected_xlsx(os.path.join(HERE, name))
    for name in ("kinds.xls", "date1904.xls", "sheets25.xls"):
        expected_xls(os.path.join(HERE, name))
    write_libreoffice()
    write_damaged()


if __name__ == "__main__":
    # Named writers alone (gen_workbooks.py write_openpyxl_unstored), else all of them.
    if len(sys.argv) > 1:
        for name in sys.argv[1:]:
            globals()[name]()
    else:
        main()
