# Six rows in the form pandas' DataFrame.to_csv(index=False) writes them, then line 5 given one
# field too many and line 7 one too few, as a hand-edited file has them; pandas' read_csv stops
# at line 5 ("Expected 3 fields in line 5, saw 4"). pandas was not at hand: the csv module
# writes the same text. Run by hand: python3 gen_fieldcounts_csv.py
import csv
import io

rows = [["a", "b", "c"]] + [[i, i - 0.5, i + 6] for i in range(1, 7)]
out = io.StringIO()
csv.writer(out, lineterminator="\n").writerows(rows)
lines = out.getvalue().splitlines()
lines[4] += ",99"
lines[6] = lines[6].rsplit(",", 1)[0]
with open("pandas_fieldcounts.csv", "w", newline="") as f:
    f.write("\n".join(lines) + "\n")
