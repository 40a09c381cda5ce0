# A CSV file as pandas writes the signed zeros, the infinities, NaN and the edges of the double
# range: column x as floats (NaN an empty field), column s the same turned to text ("nan").
# Run by hand (pandas 1.5 of Debian 12):
#   /usr/bin/python3 gen_pandas_signs.py
import sys

import numpy as np
import pandas as pd

x = [-0.0, 0.0, np.inf, -np.inf, np.nan, 1 / 3, 2.0**53 + 1, 1e-7, 5e-324, sys.float_info.max]
df = pd.DataFrame({"x": x})
df["s"] = df["x"].astype(str)
df.to_csv("pandas_signs.csv")
