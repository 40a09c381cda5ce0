# Predictions of the program's two AdaBoost scripts on 20 rows, run by python3 outside the
# program: a stand-in module "varelo" holds the inputs as the bridge publishes them (rows
# first), the global numpy generator is seeded with 0 first, as the test does in the program.
# Writes adaboost_20.txt: x1 x2 class target classprediction targetprediction per row.
import sys
import types

import numpy as np

rows = 20
x1 = np.array([float(i) for i in range(rows)])
x2 = np.array([float((i * 7) % 5) for i in range(rows)])
cls = np.array([1.0 if a + b > 12 else 2.0 for a, b in zip(x1, x2)])
target = np.array([0.5 * a + b for a, b in zip(x1, x2)])


def template(kind, algorithm):
    return "\r\n".join([
        "import varelo as vr",
        "from varelo import *",
        "import numpy as np",
        "import pickle",
        "from sklearn.ensemble import AdaBoost" + kind,
        "from sklearn.tree import DecisionTree" + kind,
        "X = vr.matx",
        "y = np.ravel(vr.maty)",
        "bdt = AdaBoost" + kind + "(DecisionTree" + kind + "(max_depth=3), " + algorithm
        + "n_estimators=10, learning_rate=0.50)",
        "bdt.fit(X, y)",
        "Z = bdt.predict(X)",
        "vr.resmat = Z"])


def run(text, y):
    vr = types.ModuleType("varelo")
    vr.matx = np.array([x1, x2]).T.copy()
    vr.maty = np.array([y]).T.copy()
    vr.resmat = np.zeros((rows, 1))
    sys.modules["varelo"] = vr
    np.random.seed(0)
    exec(text.replace("\r\n", "\n"), {})
    return np.ravel(vr.resmat)


pc = run(template("Classifier", 'algorithm="SAMME", ') + "\r\n", cls)
pr = run(template("Regressor", ""), target)
with open("adaboost_20.txt", "w") as f:
    for row in zip(x1, x2, cls, target, pc, pr):
        f.write(" ".join(repr(float(v)) for v in row) + "\n")
