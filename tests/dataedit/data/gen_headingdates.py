"""Expected date headings of the headings generator: start + k steps, months and years one step
each and clamped to the month's end. Run by hand: python3 gen_headingdates.py > headingdates.txt"""
import calendar
import datetime as dt

MONTHS = ["Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"]
# name, start, unit, interval, format (ours), python strftime pattern, count
CASES = [
    ("days", dt.datetime(2024, 1, 15, 12, 30), "days", 1, "yyyy-mm-dd hh:nn:ss", "%Y-%m-%d %H:%M:%S", 5),
    ("months_every_third", dt.datetime(2024, 1, 15, 12, 30), "months", 3, "yyyy-mm-dd hh:nn:ss", "%Y-%m-%d %H:%M:%S", 14),
    ("months_from_31st", dt.datetime(2024, 1, 31), "months", 1, "yyyy-mm-dd", "%Y-%m-%d", 14),
    ("years_from_leap_day", dt.datetime(2024, 2, 29), "years", 1, "yyyy-mm-dd", "%Y-%m-%d", 6),
    ("seconds", dt.datetime(2023, 12, 31, 23, 59, 30), "seconds", 45, "yyyy-mm-dd hh:nn:ss", "%Y-%m-%d %H:%M:%S", 6),
    ("weeks", dt.datetime(2024, 3, 9, 6, 0), "weeks", 2, "d.mmm.yyyy", None, 6),
    ("hours", dt.datetime(2024, 10, 26, 20, 0), "hours", 7, "d.mmm.yyyy, hh:nn", None, 6),
]


def add_months(d, k):
    m = d.month - 1 + k
    y, m = d.year + m // 12, m % 12 + 1
    return d.replace(year=y, month=m, day=min(d.day, calendar.monthrange(y, m)[1]))


def at(start, unit, interval, k):
    if unit == "months":
        return add_months(start, k)
    if unit == "years":
        return add_months(start, 12 * k)
    seconds = {"seconds": 1, "minutes": 60, "hours": 3600, "days": 86400, "weeks": 604800}[unit]
    return start + dt.timedelta(seconds=seconds * interval * k)


def text(d, pattern, ours):
    if pattern:
        return d.strftime(pattern)
    day = f"{d.day}.{MONTHS[d.month - 1]}.{d.year}"
    return day + d.strftime(", %H:%M") if "hh" in ours else day


for name, start, unit, interval, ours, pattern, count in CASES:
    for k in range(count):
        print(f"{name}|{start:%Y-%m-%d %H:%M:%S}|{unit}|{interval}|{ours}|{k}|{text(at(start, unit, interval, k), pattern, ours)}")
