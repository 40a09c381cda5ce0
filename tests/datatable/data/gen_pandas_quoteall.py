# Texts with quotes, line breaks, separators, a tab and letters beyond ASCII as pandas writes them
# with every field quoted (QUOTE_ALL), in UTF-8 as pandas does by default. Run by hand (pandas
# 1.5 of Debian 12):
#   /usr/bin/python3 gen_pandas_quoteall.py
import csv

import pandas as pd

df = pd.DataFrame({
    "x": [1.5, 2.0, 3.0, 4.0, 5.0, 6.0],
    "note": ["plain", "say \"hi\"", "two\nlines", "a,b;c", "tab\there", "M\u00fcller"],
    "y": [10, 20, 30, 40, 50, 60],
})
df.to_csv("pandas_quoteall.csv", quoting=csv.QUOTE_ALL)
