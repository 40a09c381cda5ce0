#!/usr/bin/python3
"""Nearest-item, axis and window queries on 10^4 random chart items, answered by brute force.

Run by hand once from this folder: /usr/bin/python3 gen_nearest.py > nearest.txt
The chart maps layer 1 with x pixel = 0.5 * x + 50 and y pixel = -0.5 * y + 168 (rounded half to
even); coordinates are on a coarse grid so that many distances tie (the lower index wins).

Lines: "item kind class layer x y x2 y2", then queries:
"real|screen mx my itemid class visonly index dist",
"axis axis pos itemid class visonly index dist",
"window xlo ylo xhi yhi itemid count",
"minmax layer xlo ylo xhi yhi minx miny maxx maxy".
Layer 2 is hidden for the queries.
"""
import numpy as np

rng = np.random.default_rng(42)
N = 10000
TWO_POINT = {2, 4, 5, 6, 14, 15, 19}
TEXT = {7, 16}
KINDS = np.array([1, 1, 1, 2, 3, 4, 7, 8, 9, 12, 16, 18])
EVERYTHING, NOTMOVETO, NONE = 10, 11, 0
HIDDEN_LAYER = 2

kind = rng.choice(KINDS, N)
cls = rng.integers(0, 4, N)
layer = rng.integers(1, 4, N)
x = rng.integers(-20, 46, N) * 10.0
y = rng.integers(-20, 33, N) * 10.0
x2 = rng.integers(-20, 46, N) * 10.0
y2 = rng.integers(-20, 33, N) * 10.0
x[::7] += 1.0  # odd world units: pixel ties rounded half to even
y[::11] += 1.0


def px(v):
    return np.rint(0.5 * v + 50)


def py(v):
    return np.rint(-0.5 * v + 168)


def selected(itemid, c, vis):
    if itemid == NONE:
        sel = np.zeros(N, bool)
    elif itemid == EVERYTHING:
        sel = np.ones(N, bool)
    elif itemid == NOTMOVETO:
        sel = kind != 8
    else:
        sel = kind == itemid
    if c != 255:
        sel &= cls == c
    if vis:
        sel &= layer != HIDDEN_LAYER
    return sel


def first_min(d, sel):
    d = np.where(sel, d, np.inf)
    i = int(np.argmin(d))  # argmin keeps the first of equal values
    return (i, d[i]) if np.isfinite(d[i]) and d[i] < 1.7e308 else (-1, None)


out = []
for i in range(N):
    out.append("item %d %d %d %r %r %r %r" % (kind[i], cls[i], layer[i], x[i], y[i], x2[i], y2[i]))

ITEMIDS = [NONE, EVERYTHING, NOTMOVETO, 1, 2, 7, 16, 8]
CLASSES = [255, 0, 1, 2, 3]
for q in range(300):
    itemid = int(rng.choice(ITEMIDS))
    c = int(rng.choice(CLASSES))
    vis = int(rng.integers(0, 2))
    mx = float(rng.integers(-30, 50) * 10 + rng.choice([0, 1, 5]))
    my = float(rng.integers(-30, 40) * 10 + rng.choice([0, 1, 5]))
    sel = selected(itemid, c, vis)
    i, d = first_min((x - mx) ** 2 + (y - my) ** 2, sel)
    out.append("real %r %r %d %d %d %d %r" % (mx, my, itemid, c, vis, i,
                                              np.sqrt(d) if i >= 0 else np.sqrt(1.7e308)))
    i, d = first_min((px(x) - px(mx)) ** 2 + (py(y) - py(my)) ** 2, sel)
    out.append("screen %r %r %d %d %d %d %r" % (mx, my, itemid, c, vis, i,
                                                np.sqrt(d) if i >= 0 else np.sqrt(1.7e308)))
    two = np.isin(kind, list(TEXT | TWO_POINT))
    for axis, pos, first, second, mapped in ((0, mx, x, x2, px), (1, my, y, y2, py)):
        s = mapped(first)
        s = np.where(np.isin(kind, list(TWO_POINT)), np.fix((s + mapped(second)) / 2), s)
        s = np.where(np.isin(kind, list(TEXT)), s + np.rint(second), s)
        i, d = first_min(np.abs(s - mapped(pos)), sel)
        out.append("axis %d %r %d %d %d %d %r" % (axis, pos, itemid, c, vis, i,
                                                  d if i >= 0 else 1.7e308))

for q in range(100):
    itemid = int(rng.choice(ITEMIDS[:-1]))
    a, b = sorted(rng.integers(-20, 46, 2) * 10.0)
    c_, d_ = sorted(rng.integers(-20, 33, 2) * 10.0)
    sel = selected(itemid, 255, 0)
    inside = sel & (a <= x) & (x <= b) & (c_ <= y) & (y <= d_)
    # the window given with swapped x bounds: the chart orders them
    out.append("window %r %r %r %r %d %d" % (b, c_, a, d_, itemid, int(inside.sum())))

for q in range(100):
    L = int(rng.integers(0, 4))
    a, b = sorted(rng.integers(-20, 46, 2) * 10.0 + 5)
    c_, d_ = sorted(rng.integers(-20, 33, 2) * 10.0 + 5)
    onl = (np.ones(N, bool) if L == 0 else layer == L) & ~np.isin(kind, [12, 13])
    pts = [(x[onl], y[onl]),
           (x2[onl & np.isin(kind, list(TWO_POINT))], y2[onl & np.isin(kind, list(TWO_POINT))])]
    X = np.concatenate([p[0] for p in pts])
    Y = np.concatenate([p[1] for p in pts])
    ins = (a < X) & (X < b) & (c_ < Y) & (Y < d_)
    if ins.any():
        r = (X[ins].min(), Y[ins].min(), X[ins].max(), Y[ins].max())
    else:
        r = (1.7e308, 1.7e308, -1.7e308, -1.7e308)
    out.append("minmax %d %r %r %r %r %r %r %r %r" % ((L, a, d_, b, c_) + r))

print("\n".join(out))
