#!/usr/bin/python3
"""Rotation matrices of the 3D display as products of elementary rotations, and a lasso over
projected points answered by matplotlib.

Run by hand once from this folder: /usr/bin/python3 gen_rot3d.py > rot3d.txt
Lines:
"rot2 X Z m11 .. m33": Rx(X) . Rz(Z), entries round(1000 m) half to even;
"rot3 X Y Z m11 .. m33": Rz(Z) . Ry(Y) . Rx(X);
"view X Z magnify centx centy": the view of the lasso case, then "point x y z" in rotation
units, then "polygon x1 y1 x2 y2 ...", then "inside n1 n2 ..." (1-based point numbers).
"""
import numpy as np
from matplotlib.path import Path

rng = np.random.default_rng(7)


def rx(a):
    c, s = np.cos(a), np.sin(a)
    return np.array([[1, 0, 0], [0, c, -s], [0, s, c]])


def ry(a):
    c, s = np.cos(a), np.sin(a)
    return np.array([[c, 0, s], [0, 1, 0], [-s, 0, c]])


def rz(a):
    c, s = np.cos(a), np.sin(a)
    return np.array([[c, -s, 0], [s, c, 0], [0, 0, 1]])


def rad(d):
    return d * (1.0 / 180) * np.pi


def stored(m):
    return np.rint(1000 * m).astype(int)


def row(m):
    return " ".join(str(v) for v in m.flatten())


angles = [(110, 150, 210), (0, 0, 0), (90, 45, -30), (375, 200, 15), (60, -720, 200),
          (33.3, 12.7, 301.9)]
for x, y, z in angles + [tuple(rng.uniform(-400, 400, 3)) for _ in range(6)]:
    print(f"rot2 {x!r} {z!r} {row(stored(rx(rad(x)) @ rz(rad(z))))}")
    print(f"rot3 {x!r} {y!r} {z!r} {row(stored(rz(rad(z)) @ ry(rad(y)) @ rx(rad(x))))}")

X, Z, MAG, CX, CY = 110.0, 210.0, 5000, 225, 150
m = stored(rx(rad(X)) @ rz(rad(Z)))
print(f"view {X!r} {Z!r} {MAG} {CX} {CY}")
pts = rng.integers(-600, 601, size=(400, 3))
for p in pts:
    print("point", *p)


def project(p):
    sx = int(np.fix((m[0] @ p) / MAG)) + CX
    sy = int(np.fix((m[1] @ p) / MAG)) + CY
    return sx, sy


screen = np.array([project(p) for p in pts], dtype=float)
ang = np.sort(rng.uniform(0, 2 * np.pi, 24))
rad_ = rng.uniform(30, 110, 24)
poly = np.column_stack([CX + rad_ * np.cos(ang), CY + rad_ * np.sin(ang)]) + 0.25
print("polygon", " ".join(f"{v!r}" for v in poly.flatten()))
inside = np.nonzero(Path(poly).contains_points(screen))[0] + 1
print("inside", *inside)
