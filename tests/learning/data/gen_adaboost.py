# Reference numbers of the AdaBoost window on the sample wine.asc, made by python3 outside the
# program (numpy, scikit-learn of the system):
# - the scanned learning rates and numbers of trees, transcribed from their description;
# - for a classification (target: 1 for cultivar 1, else 0; descriptors Alcohol and Malic acid;
#   10 trees of depth 1 at learning rate 0.50) and a regression (target Alcohol; descriptors
#   Malic acid, Flavanoids, Color intensity, Proline; 50 trees of depth 2 at 1.00): the fitted
#   values of the program's script run against a stand-in module "varelo" that holds the arrays
#   as the bridge publishes them, with numpy's global generator seeded with 0 first, as the tests
#   do in the program; the statistics of the pairs (fitted, actual) with numpy, the analysis of
#   variance without a constant term, and for the classification sklearn's roc_auc_score.
# Writes adaboost_wine.txt: lines "name values...". tests/python/data/gen_adaboost.py runs its
# scripts through script() and fit() of this file.
import math
import os
import sys
import types

import numpy as np
from sklearn.metrics import roc_auc_score

here = os.path.dirname(os.path.abspath(__file__))
wine = os.path.join(here, "..", "..", "..", "resources", "samples", "wine.asc")


def read_wine():
    with open(wine, encoding="cp1252") as f:
        lines = f.read().splitlines()
    rows = [l.split("\t") for l in lines[5:5 + 178]]
    return np.array([[float(v) for v in r[2:]] for r in rows])


def lrates():
    out, rate = [], 0.1
    while len(out) < 50:
        out.append(rate)
        rate = rate + 0.1
    return out


def trees():
    out, n = [], 1
    while n < 500:
        out.append(n)
        n = n + 1 if n <= 9 else n + round(math.log(n))
    return out


def script(kind, algorithm, ending, depth, trees, rate):
    lines = [
        "import varelo as vr",
        "from varelo import *",
        "import numpy as np",
        "import pickle",
        "from sklearn.ensemble import AdaBoost" + kind,
        "from sklearn.tree import DecisionTree" + kind,
        "X = vr.matx",
        "y = np.ravel(vr.maty)",
        "bdt = AdaBoost" + kind + "(DecisionTree" + kind + "(max_depth=%d), " % depth + algorithm
        + "n_estimators=%d, learning_rate=%.2f)" % (trees, rate),
        "bdt.fit(X, y)",
        "Z = bdt.predict(X)",
        "vr.resmat = Z",
    ]
    return "\r\n".join(lines) + ending


def fit(text, x, y):
    vr = types.ModuleType("varelo")
    vr.matx = np.ascontiguousarray(x, dtype=np.float64)
    vr.maty = np.ascontiguousarray(y.reshape(-1, 1), dtype=np.float64)
    vr.resmat = np.zeros((len(y), 1))
    sys.modules["varelo"] = vr
    np.random.seed(0)
    exec(text.replace("\r\n", "\n"), {})
    return np.ravel(np.asarray(vr.resmat, dtype=np.float64))


def stats(fitted, actual, k):
    d = fitted - actual
    n = len(d)
    sse = float(np.sum(d * d))
    ssr = float(np.sum(actual * actual))
    sst = float(np.sum(fitted * fitted))
    mse = sse / (n - k)
    msr = ssr / k
    f = 0.0 if msr == 0 else (msr / mse if mse != 0 else 1e10)
    return [float(np.corrcoef(fitted, actual)[0, 1]), sse, ssr, sst, mse, msr, f,
            float(d.min()), float(d.max()), float(d.mean()), float(d.std(ddof=1))]


def line(name, values):
    return name + " " + " ".join(repr(float(v)) for v in values) + "\n"


def main():
    data = read_wine()
    cultivar_one = (data[:, 13] == 1).astype(np.float64)
    cls_x = data[:, [0, 1]]
    reg_x = data[:, [1, 6, 9, 12]]
    alcohol = data[:, 0]
    cls_script = script("Classifier", 'algorithm="SAMME", ', "\r\n", 1, 10, 0.5)
    cls_fit = fit(cls_script, cls_x, cultivar_one)
    reg_fit = fit(script("Regressor", "", "", 2, 50, 1.0), reg_x, alcohol)
    with open(os.path.join(here, "adaboost_wine.txt"), "w") as out:
        out.write(line("lrates", lrates()))
        out.write(line("trees", trees()))
        out.write(line("class_fit", cls_fit))
        out.write(line("class_stats", stats(cls_fit, cultivar_one, 2)))
        out.write(line("class_auc", [roc_auc_score(cultivar_one, cls_fit)]))
        out.write(line("reg_fit", reg_fit))
        out.write(line("reg_stats", stats(reg_fit, alcohol, 4)))


if __name__ == "__main__":
    main()
