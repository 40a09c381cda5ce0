# Reference correlation tables: numpy.corrcoef and np.cov on the full wine data, pandas'
# pairwise Pearson and Spearman on a block of it with empty cells, and the pairs scipy's pearsonr
# finds significant at 5 %. Run by hand from this folder:
#   python3 gen_corrtables.py > corrtables.txt
import numpy as np
import pandas as pd
from scipy import stats

rows = [l.split('\t') for l in open('../../../resources/samples/wine.asc', encoding='cp1252').read().splitlines()[5:183]]
X = np.array([[float(v) for v in r[2:16]] for r in rows])
m, n = X.shape

def table(name, M):
    print("TABLE\t%s\t%d" % (name, M.shape[0]))
    for i in range(M.shape[0]):
        print("\t".join(repr(float(M[i, j])) for j in range(i + 1)))

table("wine_pearson", np.corrcoef(X, rowvar=False))
table("wine_cov", np.cov(X, rowvar=False))
table("wine_spearman", pd.DataFrame(X).corr(method="spearman").to_numpy())
sig = [(i + 1, j + 1) for i in range(n) for j in range(i) if stats.pearsonr(X[:, i], X[:, j])[1] < 0.05]
print("SIGNIFICANT5\t" + " ".join("%d,%d" % p for p in sig))

# The first 30 rows of columns 1 to 5 with some cells empty.
B = X[:30, :5].copy()
for r in range(30):
    for c in range(5):
        if (r * 7 + c * 3) % 11 == 0:
            B[r, c] = np.nan
print("BLOCK\t30\t5")
for r in range(30):
    print("\t".join("EMPTY" if np.isnan(v) else repr(float(v)) for v in B[r]))
df = pd.DataFrame(B)
table("block_pearson", df.corr(method="pearson").to_numpy())
table("block_spearman", df.corr(method="spearman").to_numpy())
