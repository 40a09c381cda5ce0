#!/usr/bin/python3
# Makes the MAT fixtures of the dataedit tests with Debian's python3-scipy and checks them with
# loadmat: savemat files (level 5 plain and compressed, level 4), big-endian files and writer
# golden files laid out byte by byte with struct, and for each file the arrays that loadmat reads,
# named as our reader names them, in <file>.expected. Run once by hand: tests/dataedit/data/gen_mat.py
import os
import struct
import zlib

import numpy as np
import scipy.io as sio
import scipy.sparse as sp

HERE = os.path.dirname(os.path.abspath(__file__))


def path(name):
    return os.path.join(HERE, name)


def level5_vars():
    s = np.zeros((1, 1), dtype=[("a", object), ("b", object), ("c", object)])
    s[0, 0]["a"] = np.arange(1, 7, dtype=float).reshape(2, 3)
    s[0, 0]["b"] = "hello"
    cell = np.empty((1, 2), dtype=object)
    cell[0, 0] = np.array([[1.5]])
    cell[0, 1] = np.array([[2.5, -3.25]])
    s[0, 0]["c"] = cell
    t = np.zeros((1, 2), dtype=[("x", object)])
    t[0, 0]["x"] = np.array([[10.0]])
    t[0, 1]["x"] = np.array([[20.0, 30.0]])
    c = np.empty((1, 2), dtype=object)
    c[0, 0] = np.array([[7.0]])
    c[0, 1] = np.array([[8.0, 9.0]])
    v = {
        "d2": np.array([[1.0, 2.0, 3.0], [4.0, 5.0, 6.5]]),
        "sgl": np.array([[1.5, -2.25]], dtype=np.float32),
        "cplx": np.array([[1 + 2j, 3 - 4j]]),
        "lg": np.array([[True, False, True]]),
        "chr": "abc",
        "chr2": np.array(["abc", "def"]),
        "d3": np.arange(24, dtype=float).reshape(2, 3, 4) + 0.5,
        "d4": np.arange(120, dtype=float).reshape(2, 3, 4, 5) * -1.0,
        "d5": np.ones((2, 2, 2, 2, 2)),
        "spm": sp.csc_matrix(np.array([[0.0, 1.0], [2.0, 0.0]])),
        "after": np.array([[42.0]]),
        "c": c,
        "s": s,
        "t": t,
        "emp": np.zeros((0, 3)),
    }
    for name in ("int8", "uint8", "int16", "uint16", "int32", "uint32", "int64", "uint64"):
        dt = np.dtype(name)
        lo = np.iinfo(dt).min
        hi = np.iinfo(dt).max
        v["i_" + name] = np.array([[lo, 0], [1, hi]], dtype=dt)
    return v


def flatten(value, name, out):
    """Our reader's view of a loadmat value: numeric arrays of 2 to 4 dimensions (real part),
    char arrays as one string in column-major order, cells as name{k}, structures as name.f and
    name(j).f; empty, sparse and other arrays are left out."""
    if sp.issparse(value) or not isinstance(value, np.ndarray) or value.size == 0:
        return
    if value.dtype.names:
        for j, el in enumerate(value.flatten(order="F")):
            base = name if j == 0 else "%s(%d)" % (name, j + 1)
            for f in value.dtype.names:
                flatten(el[f], base + "." + f, out)
    elif value.dtype == object:
        for k, el in enumerate(value.flatten(order="F")):
            flatten(el, "%s{%d}" % (name, k + 1), out)
    elif value.dtype.kind == "U":
        out.append(("char", name, "".join(value.flatten(order="F"))))
    elif 2 <= value.ndim <= 4:
        out.append(("%dd" % value.ndim, name, np.real(value).astype(float)))


def write_expected(matfile, contents):
    out = []
    for name, value in contents.items():
        if not name.startswith("__"):
            flatten(value, name, out)
    with open(matfile + ".expected", "w") as f:
        for kind, name, value in out:
            if kind == "char":
                f.write("char %s %s\n" % (name, " ".join(str(ord(ch)) for ch in value)))
            else:
                shape = " ".join(str(n) for n in value.shape)
                vals = " ".join(repr(float(x)) for x in value.flatten(order="F"))
                f.write("%s %s %s %s\n" % (kind, name, shape, vals))


def save_and_expect(name, **kw):
    sio.savemat(path(name), level5_vars() if kw.get("format", "5") == "5" else level4_vars(), **kw)
    write_expected(path(name), sio.loadmat(path(name), chars_as_strings=False))


def level4_vars():
    return {
        "dbl": np.array([[1.0, 2.0, 3.0], [4.0, 5.0, 6.0]]),
        "sgl": np.array([[1.5, 2.5]], dtype=np.float32),
        "i16": np.array([[-1, 2, 3], [4, -5, 6], [7, 8, 32767]], dtype=np.int16),
        "u8": np.array([[0, 255]], dtype=np.uint8),
        "cplx": np.array([[1 + 2j, 3 - 4j]]),
        "last": np.array([[99.0]]),
    }


# ---- big-endian files, laid out by hand ----

def be_tag(typ, data):
    return struct.pack(">II", typ, len(data)) + data + b"\0" * ((-len(data)) % 8)


def be_array(cls, dims, name, data_type, data):
    body = be_tag(6, struct.pack(">II", cls, 0)) + be_tag(5, struct.pack(">%di" % len(dims), *dims))
    body += be_tag(1, name.encode()) + be_tag(data_type, data)
    return struct.pack(">II", 14, len(body)) + body


def write_big_endian_level5():
    header = b"MATLAB 5.0 MAT-file, written big-endian by gen_mat.py".ljust(116, b" ")
    header += b"\0" * 8 + struct.pack(">H", 0x0100) + b"MI"
    d2 = be_array(6, (2, 3), "bd", 9, struct.pack(">6d", 1, 4, 2, 5, 3, 6.25))
    i16 = be_array(10, (1, 3), "bi", 3, struct.pack(">3h", -300, 0, 300))
    chars = be_array(4, (1, 2), "bc", 4, struct.pack(">2H", ord("h"), ord("i")))
    inner = be_array(6, (1, 2), "bz", 9, struct.pack(">2d", -1.5, 1e300))
    z = zlib.compress(inner)
    compressed = struct.pack(">II", 15, len(z)) + z
    with open(path("be5.mat"), "wb") as f:
        f.write(header + d2 + i16 + chars + compressed)
    write_expected(path("be5.mat"), sio.loadmat(path("be5.mat"), chars_as_strings=False))


def write_big_endian_level4():
    def matrix(code, rows, cols, name, fmt, values):
        head = struct.pack(">5i", code, rows, cols, 0, len(name) + 1) + name.encode() + b"\0"
        return head + struct.pack(">%d%s" % (len(values), fmt), *values)
    data = matrix(1000, 2, 2, "bd", "d", [1.0, 3.0, 2.0, -4.5]) + matrix(1030, 1, 3, "bi", "h", [-7, 0, 7])
    with open(path("be4.mat"), "wb") as f:
        f.write(data)
    write_expected(path("be4.mat"), sio.loadmat(path("be4.mat"), chars_as_strings=False))


# ---- writer golden files, laid out from the file layout of the writer ----

CLOCK_TEXT = "Tue Mar 05 14:07:09 2024"


def le_tag(typ, data):
    return struct.pack("<II", typ, len(data)) + data + b"\0" * ((-len(data)) % 8)


def le_array(cls, dims, name, data_type, data):
    body = le_tag(6, struct.pack("<II", cls, 0)) + le_tag(5, struct.pack("<%di" % len(dims), *dims))
    body += le_tag(1, name.encode("latin-1")) + le_tag(data_type, data)
    return struct.pack("<II", 14, len(body)) + body


def le_header():
    text = ("MATLAB 5.0 MAT-file, Platform: Linux, Created on: " + CLOCK_TEXT).ljust(116)
    return text.encode("latin-1") + b"\0" * 8 + b"\x00\x01" + b"IM"


def doubles(a):
    flat = np.asarray(a, dtype=float).flatten(order="F")
    return struct.pack("<%dd" % flat.size, *flat)


def golden_arrays():
    """The arrays of the golden workspace: (written name, kind, value)."""
    return [
        ("X", "2d", np.array([[1.0, -2.0, 3.5], [4.0, 1e-300, np.pi]])),
        ("Y", "3d", np.arange(24, dtype=float).reshape((2, 3, 4), order="F") / 8),
        ("Z", "4d", np.arange(120, dtype=float).reshape((2, 3, 4, 5), order="F") - 60),
        ("txt", "char", "hello"),
    ]


def write_golden():
    one = le_header() + le_array(6, (2, 3), "A", 9, doubles(np.arange(1, 7).reshape((2, 3), order="F")))
    assert len(one) == 240
    with open(path("golden_one.mat"), "wb") as f:
        f.write(one)
    data = le_header()
    for name, kind, value in golden_arrays():
        if kind == "char":
            data += le_array(4, (1, len(value)), name, 17, value.encode("utf-16-le"))
        else:
            data += le_array(6, value.shape, name, 9, doubles(value))
    with open(path("golden_all.mat"), "wb") as f:
        f.write(data)
    back = sio.loadmat(path("golden_all.mat"), chars_as_strings=True)
    for name, kind, value in golden_arrays():
        if kind == "char":
            assert back[name][0] == value, name
        else:
            assert np.array_equal(back[name], value), name
    assert np.array_equal(sio.loadmat(path("golden_one.mat"))["A"], np.arange(1, 7).reshape((2, 3), order="F"))


def main():
    save_and_expect("v5.mat")
    save_and_expect("v5z.mat", do_compression=True)
    save_and_expect("v4.mat", format="4")
    write_big_endian_level5()
    write_big_endian_level4()
    write_golden()


if __name__ == "__main__":
    main()
