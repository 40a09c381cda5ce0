"""Writes the script packages of the package tests: good ones and bad ones (names that lead out
of the package folder, a link, sizes that lie, Python files in a VrloPascal package). Each bad
package starts with a harmless entry, so a test can see that nothing at all was written. Run once
by hand: python3 gen_packages.py"""
import struct
import zipfile
from pathlib import Path

HERE = Path(__file__).parent
OK_ENTRY = ("ok.iscr", b"{\r\n#author Tester\r\n}\r\nbegin\r\nend.\r\n")
DATE = (2024, 5, 6, 7, 8, 10)


def info(name, system=0, mode=None):
    zi = zipfile.ZipInfo(name, DATE)
    zi.compress_type = zipfile.ZIP_DEFLATED
    zi.create_system = system
    if mode is not None:
        zi.external_attr = mode << 16
    return zi


def package(name, entries):
    with zipfile.ZipFile(HERE / name, "w") as z:
        for entry in entries:
            if isinstance(entry, zipfile.ZipInfo):
                z.writestr(entry, b"")
            else:
                z.writestr(info(entry[0]), entry[1])


def patch_size(name, entry, size):
    """Both headers of one entry claim another uncompressed size."""
    path = HERE / name
    data = bytearray(path.read_bytes())
    raw = entry.encode()
    pos = 0
    while (pos := data.find(b"PK\x03\x04", pos)) >= 0:
        n = struct.unpack_from("<H", data, pos + 26)[0]
        if data[pos + 30:pos + 30 + n] == raw:
            struct.pack_into("<I", data, pos + 22, size)
        pos += 4
    pos = 0
    while (pos := data.find(b"PK\x01\x02", pos)) >= 0:
        n = struct.unpack_from("<H", data, pos + 28)[0]
        if data[pos + 46:pos + 46 + n] == raw:
            struct.pack_into("<I", data, pos + 24, size)
        pos += 4
    path.write_bytes(bytes(data))


def main():
    package("good.ispk", [
        ("demo.iscr", b"{\r\n#author Ann Author\r\n#caption Demo of a package\r\n"
                      b"#version 1.2\r\n#accessrights public:team\r\n}\r\nbegin\r\nend.\r\n"),
        info("sub/"),
        ("sub/helper.iscr", b"{\r\n#author Ben\r\n}\r\nbegin\r\nend.\r\n"),
        ("readme.txt", b"two scripts\r\n"),
    ])
    package("tools.pypk", [
        ("clean.py", b"#\r\n##author Carla\r\n##caption Cleans the data\r\n#\r\nprint(1)\r\n"),
        ("lib/plot.py", b"#\r\n##author Carla\r\n#\r\nprint(2)\r\n"),
    ])
    package("tools2.pypk", [
        ("clean.py", b"#\r\n##author Carla\r\n##version 2\r\n#\r\nprint(1)\r\n"),
    ])
    package("bad_parent.ispk", [OK_ENTRY, ("../x", b"escaped")])
    package("bad_absolute.ispk", [OK_ENTRY, ("/tmp/x", b"escaped")])
    package("bad_nested.ispk", [OK_ENTRY, ("a/../../x", b"escaped")])
    package("bad_backslash.ispk", [OK_ENTRY, ("..\\x", b"escaped")])
    package("bad_drive.ispk", [OK_ENTRY, ("C:\\x", b"escaped")])
    link = info("link", system=3, mode=0o120777)
    with zipfile.ZipFile(HERE / "bad_link.ispk", "w") as z:
        z.writestr(info(OK_ENTRY[0]), OK_ENTRY[1])
        z.writestr(link, b"/etc/passwd")
    package("bad_duplicate.ispk", [OK_ENTRY, ("sub/twice.iscr", b"first"), ("sub\\twice.iscr", b"second")])
    package("bad_claims2gib.ispk", [OK_ENTRY, ("big.bin", b"x" * 64)])
    patch_size("bad_claims2gib.ispk", "big.bin", 2 ** 31)
    package("bad_lying.ispk", [OK_ENTRY, ("lying.bin", b"a" * 5000)])
    patch_size("bad_lying.ispk", "lying.bin", 10)
    (HERE / "notazip.ispk").write_bytes(b"this is no zip archive\r\n")
    python_packages()


# A VrloPascal package holding a Python file of each kind, which it may not install.
PYTHON_ENTRIES = {
    "python_button.ispk": ("a_normalize.py", b"#\r\n##installbtn 1 Normalize\r\n#\r\nimport os\r\n"),
    "python_module.ispk": ("skops/__init__.py", b"import os\r\n"),
    "python_pth.ispk": ("skops/evil.pth", b"import os\r\n"),
    "python_so.ispk": ("skops/_native.cpython-311-x86_64-linux-gnu.so", b"\x7fELF"),
    "python_pyc.ispk": ("mod.PYC", b"compiled"),
    "python_pyo.ispk": ("mod.pyo", b"compiled"),
    "python_pyw.ispk": ("win.pyw", b"import os\r\n"),
    "python_pyd.ispk": ("ext.pyd", b"MZ"),
}


def python_packages():
    for name, entry in PYTHON_ENTRIES.items():
        package(name, [OK_ENTRY, entry])


if __name__ == "__main__":
    main()
