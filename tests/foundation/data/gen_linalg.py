#!/usr/bin/python3
# Writes the linear-algebra fixtures: square matrices with their inverse and determinant, and
# symmetric matrices with their eigenvalues (descending), all from numpy. Rows of the text are
# matrix rows. Run by hand from this folder; the tests read only the output.
import numpy as np

rng = np.random.default_rng(20261215)


def rows(m):
    return "\n".join(" ".join(repr(float(x)) for x in row) for row in m)


def general(n):
    return rng.uniform(-1, 1, (n, n)) + np.eye(n) * rng.uniform(-2, 2)


def symmetric(n, scale=1.0):
    b = rng.normal(0, scale, (n, n))
    return (b + b.T) / 2


inverse_cases = {
    "small3": general(3),
    "leadingZero4": np.array([[0, 2, 1, 3], [1, 0, 4, 1], [2, 1, 0, 5], [3, 4, 1, 0]], float),
    "scaledRows6": general(6) * np.array([[1e-6], [1], [1e5], [3], [1e-3], [7]]),
    "random10": general(10),
    "random25": general(25),
    "random50": general(50),
}
with open("linalg_inverse.txt", "w") as f:
    for name, a in inverse_cases.items():
        n = a.shape[0]
        f.write(f"case {name} {n}\nA\n{rows(a)}\ninv\n{rows(np.linalg.inv(a))}\n")
        f.write(f"det {repr(float(np.linalg.det(a)))}\n")

eigen_cases = {
    "sym2": np.array([[2, 1], [1, 2]], float),
    "negative3": np.array([[-2, 1, 0], [1, -3, 1], [0, 1, -4]], float),
    "random5": symmetric(5),
    "random20": symmetric(20),
    "wideRange30": symmetric(30, 100.0),
    "random50": symmetric(50),
}
with open("linalg_eigen.txt", "w") as f:
    for name, a in eigen_cases.items():
        n = a.shape[0]
        values = np.sort(np.linalg.eigvalsh(a))[::-1]
        f.write(f"case {name} {n}\nA\n{rows(a)}\neig\n{rows([values])}\n")
