#!/usr/bin/env python3
"""Expected transposition and serialization of a 3-column, 5-row table (editcommands.txt).

Line 1: the source, row by row; line 2: numpy's .T row by row; line 3: ravel(order='F'), the
serialized data column.
"""
import pathlib

import numpy as np

src = np.arange(15, dtype=float).reshape(5, 3) * 1.5 - 4.25
src[3, 1] = 1e-7
lines = [src.ravel(), src.T.ravel(), src.ravel(order="F")]
out = pathlib.Path(__file__).resolve().parent / "editcommands.txt"
out.write_text("\n".join(" ".join(repr(float(v)) for v in l) for l in lines) + "\n")
