#!/usr/bin/python3
# Temp x Month of R's airquality (Temp 56..97: 42 categories, of which 2 hold no day):
# scipy's chi2_contingency on the 40 observed categories, the table of
# Chi2OfContTab.EmptyCategoriesTakeNoDegreesOfFreedom.
# Run by hand: Rscript -e 'write.csv(airquality, "airquality.csv", row.names=FALSE)';
#              /usr/bin/python3 gen_contingency_empty.py airquality.csv
import sys

import numpy as np
import pandas as pd
from scipy import stats

aq = pd.read_csv(sys.argv[1])
print("Temp:", ", ".join(str(v) for v in aq.Temp))
print("Month:", ", ".join(str(v) for v in aq.Month))
full = pd.crosstab(pd.Categorical(aq.Temp, categories=range(56, 98)), aq.Month, dropna=False)
print("empty Temp categories:", [t for t in full.index if full.loc[t].sum() == 0])
observed = full[full.sum(axis=1) > 0].to_numpy()
chi2, p, df, _ = stats.chi2_contingency(observed, correction=False)
print(f"chi2={chi2!r} df={df} p={p!r}")
# The small table of the same test: {{3, 0, 2}, {0, 0, 0}, {1, 0, 4}} without its empty row and
# column.
chi2, p, df, _ = stats.chi2_contingency(np.array([[3, 2], [1, 4]]), correction=False)
print(f"small: chi2={chi2!r} df={df} p={p!r}")
