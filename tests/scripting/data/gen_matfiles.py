#!/usr/bin/python3
# Makes the MAT fixtures of the script tests with Debian's python3-scipy: fromscipy5.mat and
# fromscipy4.mat written by savemat (level 5 and format='4') for the scripts that read them, and
# toscipy5.mat, the file the writing script must produce (laid out with the helpers of
# tests/dataedit/data/gen_mat.py and checked with loadmat). The values follow the rules the
# scripts use: 2-D a[r, c] = 10 r + c + 1, 3-D a[r, c, l] = 100 l + 10 r + c (0-based).
# Run once by hand: tests/scripting/data/gen_matfiles.py
import os
import sys

import numpy as np
import scipy.io as sio

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "dataedit", "data"))
import gen_mat  # noqa: E402


def table(rows, cols):
    return np.array([[10.0 * r + c + 1 for c in range(cols)] for r in range(rows)])


def cube(rows, cols, layers):
    a = np.zeros((rows, cols, layers))
    for r in range(rows):
        for c in range(cols):
            for l in range(layers):
                a[r, c, l] = 100.0 * l + 10 * r + c
    return a


def main():
    hyper = np.arange(16, dtype=float).reshape((2, 2, 2, 2), order="F") - 7.5
    sio.savemat(os.path.join(HERE, "fromscipy5.mat"),
                {"A": table(2, 3), "cube": cube(2, 3, 2), "hyper": hyper, "txt": "hello"})
    sio.savemat(os.path.join(HERE, "fromscipy4.mat"),
                {"m1": table(2, 3), "m2": np.array([[0.5, -1.5, 2.25, 1e10]])}, format="4")

    written = [("X", table(2, 3)), ("Y", cube(3, 2, 2))]
    data = gen_mat.le_header()
    for name, value in written:
        data += gen_mat.le_array(6, value.shape, name, 9, gen_mat.doubles(value))
    data += gen_mat.le_array(4, (1, 5), "note", 17, "abcde".encode("utf-16-le"))
    target = os.path.join(HERE, "toscipy5.mat")
    with open(target, "wb") as f:
        f.write(data)
    back = sio.loadmat(target)
    for name, value in written:
        assert np.array_equal(back[name], value), name
    assert back["note"][0] == "abcde"


if __name__ == "__main__":
    main()
