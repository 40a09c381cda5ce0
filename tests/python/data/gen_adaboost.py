# Predictions of the program's two AdaBoost scripts on 20 rows, run by python3 outside the
# program: a stand-in module "varelo" holds the inputs as the bridge publishes them (rows
# first), the global numpy generator is seeded with 0 first, as the test does in the program.
# Writes adaboost_20.txt: x1 x2 class target classprediction targetprediction per row.
import importlib.util
import os

import numpy as np

# The script text and the stand-in run of the AdaBoost window's generator.
here = os.path.dirname(os.path.abspath(__file__))
spec = importlib.util.spec_from_file_location(
    "adaboost_window", os.path.join(here, "..", "..", "learning", "data", "gen_adaboost.py"))
shared = importlib.util.module_from_spec(spec)
spec.loader.exec_module(shared)

rows = 20
x1 = np.array([float(i) for i in range(rows)])
x2 = np.array([float((i * 7) % 5) for i in range(rows)])
cls = np.array([1.0 if a + b > 12 else 2.0 for a, b in zip(x1, x2)])
target = np.array([0.5 * a + b for a, b in zip(x1, x2)])
x = np.array([x1, x2]).T
pc = shared.fit(shared.script("Classifier", 'algorithm="SAMME", ', "\r\n", 3, 10, 0.5), x, cls)
pr = shared.fit(shared.script("Regressor", "", "", 3, 10, 0.5), x, target)
with open(os.path.join(here, "adaboost_20.txt"), "w") as f:
    for row in zip(x1, x2, cls, target, pc, pr):
        f.write(" ".join(repr(float(v)) for v in row) + "\n")
