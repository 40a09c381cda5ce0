# Files whose load must remark on something it kept: pandas' date-time stamps, whose first 10
# characters are the day (5 stamps, 2 days), and a file of Python's csv module whose lines end with
# the separator and whose header names a column twice. Run by hand (pandas 1.5 of Debian 12):
#   /usr/bin/python3 gen_remarks_csv.py
# ssconvert_times.csv is written by hand in the form gnumeric's ssconvert gives a sheet of
# date-times ("2024/03/01 08:30:15", fields unquoted, LF line ends); gnumeric is not installed
# here.
import csv

import pandas as pd

df = pd.DataFrame({
    "stamp": pd.date_range("2024-03-01 08:30", periods=5, freq="9H"),
    "value": [1.5, 2.5, 3.5, 4.5, 5.5],
})
df.to_csv("pandas_stamps.csv", index=False)

with open("csvmodule_trailing.csv", "w", newline="") as f:
    w = csv.writer(f)
    w.writerow(["x", "y", "x", ""])
    for i in range(1, 4):
        w.writerow([i, i * 10, i * 100, ""])
