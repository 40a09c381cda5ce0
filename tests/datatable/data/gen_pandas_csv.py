# Two small CSV files as pandas writes them: missing values as empty fields, infinities as "inf"
# and "-inf", an object column with a text typed among its numbers; and the same frame turned
# to text first, which writes "nan" and "None". Run by hand (pandas 1.5 of Debian 12):
#   /usr/bin/python3 gen_pandas_csv.py
import numpy as np
import pandas as pd

df = pd.DataFrame({
    "mean_area": [386.1, 1001.0, np.nan, 0.1471, np.inf],
    "mean_smoothness": [0.1184, -np.inf, 0.08474, "n/a", 0.1096],
    "diagnosis": ["M", "B", None, "M", "B"],
    "ratio": [1e-300, 2.5, 3.0, np.nan, 5e-324],
})
df.to_csv("pandas_tocsv.csv")
df.astype(str).to_csv("pandas_astype_str.csv", index=False)
