# Expected results of a table of formulas on wine.asc, computed with numpy: for each formula the
# result code, the cell where an evaluation error stops, and every cell the formula writes.
# Run by hand from this folder: python3 gen_formulas.py > formulas_wine.txt
import numpy as np

rows = [l.split('\t') for l in open('../../../resources/samples/wine.asc', encoding='cp1252').read().splitlines()[5:183]]
X = np.array([[float(v) for v in r[2:16]] for r in rows])  # X[row, col], 0-based
m, n = X.shape
C = lambda j: X[:, j - 1]
rix = np.arange(1, m + 1, dtype=float)

def column(f, col):
    return [(col, r + 1, v) for r, v in enumerate(f)]

cases = []
cases.append(("C1 = ln(C2) + 2*C3", 0, None, column(np.log(C(2)) + 2 * C(3), 1)))
cases.append(("c5 := sqrt(C4)*C6^2", 0, None, column(np.sqrt(C(4)) * C(6) ** 2, 5)))
cases.append(("C6 = exp(C1/10) - abs(C2-3)", 0, None, column(np.exp(C(1) / 10) - np.abs(C(2) - 3), 6)))
cases.append(("C3 = ° * 2 + sin(C4)", 0, None, column(C(3) * 2 + np.sin(C(4)), 3)))
block = []
for c in (2, 3):
    for r in range(10, 21):
        block.append((c, r, r * c + X[r - 1, 0]))
cases.append(("C2R10:C3R20 = rix*cix + C1", 0, None, block))
cases.append(("C4 = C1R3 - C2", 0, None, column(X[2, 0] - C(2), 4)))
cases.append(("C2R5:C13R5 = C1 * 0.5 + NCol", 0, None, [(c, 5, X[4, 0] * 0.5 + n) for c in range(2, 14)]))
# Column 8 row 1 divides by zero: the cells before it are not written.
cases.append(("C8 = C9/(C9-C9)", -5, (8, 1), []))
cases.append(("C8 = C99 + 1", 0, None, [(8, r, None) for r in range(1, m + 1)]))
cases.append(("C14 = 1", -8, None, []))
# A target outside the table is refused; one that cannot be read spans the whole table, whose
# column 14 is nominal.
cases.append(("C15 = 1", -2, None, []))
cases.append(("C0 = 1", -2, None, []))
cases.append(("X = 1", -8, None, []))

for formula, code, stop, cells in cases:
    print("FORMULA\t" + formula)
    print("CODE\t%d" % code)
    if stop:
        print("STOP\t%d\t%d" % stop)
    for c, r, v in cells:
        print("CELL\t%d\t%d\t%s" % (c, r, "EMPTY" if v is None else repr(float(v))))
    print("END")
