# Writes isoweeks.txt: the ISO 8601 week number (Python's date.isocalendar) of the first day of
# every month and of the days around each new year, 1900-2100.
import datetime

with open("isoweeks.txt", "w", newline="\n") as f:
    for year in range(1900, 2101):
        days = [datetime.date(year, m, 1) for m in range(1, 13)]
        days += [datetime.date(year, 1, d) for d in (2, 3, 4)]
        days += [datetime.date(year, 12, d) for d in (28, 29, 30, 31)]
        for d in sorted(days):
            f.write(f"{d.isoformat()} {d.isocalendar()[1]}\n")
