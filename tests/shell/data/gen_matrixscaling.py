# Writes matrixscaling.txt: a table with a nominal column, empty and not-a-number cells and marks,
# and the table after TransformMatrixData for every mode and type, by numpy one-liners.
# Run with Debian's python3 (numpy) in this folder.
import numpy as np

NAN_BIT, EMPTY_BIT, MARK_A, MARK_B = 0x01, 0x02, 0x40, 0x80
scales = np.array([3, 4, 1, 3, 4])  # interval, ratio, nominal, interval, ratio
values = np.array([
    [1.5, 10.0, 1, -2.0, 0.25],
    [2.5, 12.0, 2, 4.0, 0.75],
    [4.0, 7.0, 1, 1.0, 1.5],
    [3.0, 99.0, 3, 0.5, 2.0],
    [8.0, 11.0, 2, -1.0, 3.5],
    [6.5, 14.0, 2, 2.5, 0.5],
    [7.0, 9.0, 3, 3.0, 1.0],
    [5.0, 13.0, 1, -3.5, 4.0],
])
states = np.zeros(values.shape, dtype=int)
states[3, 1] |= NAN_BIT      # 99 is not a number
states[2, 0] |= EMPTY_BIT
for r_, c_ in [(0, 0), (1, 0), (4, 0), (0, 2), (1, 3), (5, 3), (6, 3), (2, 4), (5, 4)]:
    states[r_, c_] |= MARK_A
for r_, c_ in [(4, 0), (5, 1), (6, 1), (3, 1), (7, 2), (1, 4)]:
    states[r_, c_] |= MARK_B

rows, cols = values.shape
number = (states & (NAN_BIT | EMPTY_BIT)) == 0
metric = np.isin(scales, [3, 4])
marked = (states & (MARK_A | MARK_B)) != 0
categorial = np.isin(scales, [1, 2])
PARAMS = {0: (0, 0), 1: (0, 0), 2: (100, 0), 3: (1, 0), 4: (2, 0), 5: (-1, 3), 6: (75, 0),
          7: (4, 0.5)}


def squash(x, a, b):
    return np.tanh(b * (x - a))


# One group: the cells its statistics count, the cells its extremes count, the cells it writes.
def groups(mode):
    M = np.broadcast_to(metric, values.shape)
    col = [np.broadcast_to(np.arange(cols) == c, values.shape) for c in range(cols)]
    row = [np.broadcast_to((np.arange(rows) == r)[:, None], values.shape) for r in range(rows)]
    if mode == 0:
        return [(number & col[c], number & col[c], col[c]) for c in range(cols) if metric[c]]
    if mode == 1:
        return [(number & M & row[r], number & M & row[r], row[r]) for r in range(rows)]
    if mode == 2:
        return [(number & M, number & M, M)]
    if mode == 3:
        return [(number & marked & col[c], number & marked & col[c], marked & col[c])
                for c in range(cols) if metric[c] and marked[:, c].any()]
    if mode == 4:
        return [(number & M & marked & row[r], number & marked & row[r], marked & row[r])
                for r in range(rows) if marked[r].any()]
    return [(number & M & marked, number & marked, marked & M)]


def categorial_flag(mode):
    if mode == 0:
        return not metric.all()
    if mode == 1:
        return categorial.any()
    if mode == 2:
        return not metric.all()
    if mode == 4:
        return (categorial & marked.any(axis=0)).any()
    return (~metric & marked.any(axis=0)).any()


def transform(mode, typ, a, b):
    x = np.where(categorial, np.round(values), values)
    out = values.copy()
    flags = 0x01 if categorial_flag(mode) else 0
    for stat, ext, write in groups(mode):
        s, e = values[stat], values[ext]
        w = x[write]
        if typ == 0:
            new = w - s.mean() if s.size else w
        elif typ == 1:
            v = s.var(ddof=1) if s.size >= 2 else 1.0
            if v == 0:
                flags |= 0x08
                continue
            new = (w - s.mean()) / np.sqrt(v) if s.size else w
        elif typ == 2:
            if abs(s.sum()) < 1e-100:
                flags |= 0x02
                continue
            new = a * w / s.sum()
        elif typ == 3:
            q = (s ** 2).sum()
            if abs(q) < 1e-100:
                flags |= 0x02
                continue
            new = w * np.sqrt(a) / np.sqrt(q)
        elif typ == 4:
            m = np.abs(e).max() if e.size else 0
            if m == 0:
                flags |= 0x10
                continue
            new = a * w / m
        elif typ == 5:
            r = e.max() - e.min() if e.size else 0
            if (abs(r) < 1e-100) if mode == 4 else r == 0:
                flags |= 0x04
                continue
            new = w * (b - a) / r + (a * e.max() - b * e.min()) / r
        elif typ == 6:
            med = np.percentile(s, 50) if s.size else 0
            d = abs(med - (np.percentile(s, a) if s.size else 0))
            if d < 1e-100:
                flags |= 0x08
                continue
            new = (w - med) / d
        else:
            new = squash(w, a, b)
        out[write] = new
    return flags, out


with open("matrixscaling.txt", "w") as f:
    f.write(f"table {cols} {rows}\n")
    f.write("scales " + " ".join(map(str, scales)) + "\n")
    for r in range(rows):
        f.write(" ".join(repr(float(v)) for v in values[r]) + "\n")
    for r in range(rows):
        f.write(" ".join(str(int(s)) for s in states[r]) + "\n")
    for mode in range(6):
        for typ in range(8):
            a, b = PARAMS[typ]
            flags, out = transform(mode, typ, a, b)
            f.write(f"case {mode} {typ} {a!r} {b!r} {flags}\n")
            for r in range(rows):
                f.write(" ".join(repr(float(v)) for v in out[r]) + "\n")
