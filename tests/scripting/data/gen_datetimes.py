#!/usr/bin/python3
# TDateTime values (days since 1899-12-30, the fraction the time of day; before that day the
# date counts backwards and the time forwards) of a table of dates and times, from Python's
# datetime: year month day hour minute second millisecond value, one a line.
from datetime import datetime, timedelta

ORIGIN = datetime(1899, 12, 30)
cases = [
    (1899, 12, 30, 0, 0, 0, 0), (1899, 12, 30, 12, 0, 0, 0), (1900, 1, 1, 6, 0, 0, 0),
    (1900, 2, 28, 23, 59, 59, 999), (1900, 3, 1, 0, 0, 0, 0), (1970, 1, 1, 0, 0, 0, 1),
    (2000, 2, 29, 13, 45, 30, 250), (2023, 2, 28, 8, 15, 0, 0), (2024, 12, 31, 23, 0, 0, 500),
    (9999, 12, 31, 23, 59, 59, 999), (1, 1, 1, 0, 0, 0, 0), (1899, 12, 29, 6, 0, 0, 0),
    (1800, 6, 15, 18, 30, 0, 0),
]
with open("datetimes.txt", "w") as out:
    for y, mo, d, h, mi, s, ms in cases:
        day = datetime(y, mo, d)
        days = (day - ORIGIN).days
        frac = (timedelta(hours=h, minutes=mi, seconds=s, milliseconds=ms) / timedelta(days=1))
        value = days + frac if days >= 0 else days - frac
        out.write(f"{y} {mo} {d} {h} {mi} {s} {ms} {value!r}\n")
