#!/usr/bin/env python3
"""Writes timeticks.txt: expected long ticks and labels of time and date-time axes.

The tick rules are restated here; dates, weekdays, month lengths and leap years come from
Python's datetime, not from the program's calendar code. Run by hand: python3 gen_timeticks.py
"""
import math
from datetime import date, datetime, timedelta

EPOCH = datetime(1899, 12, 30)
MON = ["Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"]
LAST_DAY = 2958465.0
TOL = 1e-8


def day_number(y, m, d):
    return float((date(y, m, d) - EPOCH.date()).days)


def dn(dt):
    return (dt - EPOCH) / timedelta(days=1)


def half_away(x):
    return int(math.copysign(math.floor(abs(x) + 0.5), x))


def moment(v):
    if abs(v) < 1e-8:
        v = 0.0
    return EPOCH + timedelta(milliseconds=half_away(v * 86400000.0))


def date_text(f, v, with_day=True):
    t = moment(v)
    s = f["dsep"]
    M = MON[t.month - 1] if f["monthname"] else "%02d" % t.month
    Y = {"none": "", "yy": "%02d" % (t.year % 100), "yyyy": "%04d" % t.year}[f["year"]]
    d = "%02d" % t.day
    order = f["order"]
    if not with_day:
        if not Y:
            return M
        return Y + s + M if order == "ymd" else M + s + Y
    if order == "dmy":
        return d + s + M + (s + Y if Y else "")
    if order == "ymd":
        return (Y + s if Y else "") + M + s + d
    return M + s + d + (s + Y if Y else "")


def time_text(unit, f, v):
    t = moment(v)
    sep = f["tsep"]
    h12 = (t.hour + 11) % 12 + 1
    ampm = "am" if t.hour < 12 else "pm"
    zz = ".%02d" % (t.microsecond // 1000) if unit == "hund" else ""
    fmt = f["time"]
    if fmt == "hhmmss":
        if unit in ("hour", "min"):
            return "%02d%s%02d" % (t.hour, sep, t.minute)
        return "%02d%s%02d%s%02d%s" % (t.hour, sep, t.minute, sep, t.second, zz)
    if fmt == "hhhmm":
        if unit == "hour":
            return "%dh" % t.hour
        if unit == "min":
            return "%dh%02d" % (t.hour, t.minute)
        return "%dh%02d%s%02d%s" % (t.hour, t.minute, sep, t.second, zz)
    if unit == "hour":
        return "%d%s" % (h12, ampm)
    if unit == "min":
        return "%d%s%02d%s" % (h12, sep, t.minute, ampm)
    return "%d%s%02d.%02d%s%s" % (h12, sep, t.minute, t.second, zz, ampm)


def clock_text(x, ms):
    total = half_away(abs(x) * 1000)
    sign = "-" if x < 0 and total != 0 else " "
    h, rest = divmod(total, 3600000)
    m, rest = divmod(rest, 60000)
    s, z = divmod(rest, 1000)
    return sign + "%02d:%02d:%02d" % (h, m, s) + (".%03d" % z if ms else "")


T_STEPS = [0, 0.001, 0.002, 0.005, 0.01, 0.02, 0.05, 0.1, 0.2, 0.5, 1, 2, 5, 10, 20, 30, 60,
           120, 180, 300, 600, 1200, 1800, 3600, 7200, 14400, 21600, 43200, 86400]
T_SUBS = [1, 5, 4, 5, 5, 4, 5, 5, 4, 5, 5, 4, 5, 5, 4, 6, 6, 6, 6, 5, 5, 6, 6, 6, 4, 4, 6, 6, 6]


def time_ticks(c):
    lo, hi, short = c["lo"], c["hi"], c["short"]
    d = 1 if hi > lo else -1
    per = abs(hi - lo) / max(c["minticks"], 1)
    i = max(j for j, t in enumerate(T_STEPS) if t <= per)
    if i in (0, 28):
        return "declined", [], 0
    step = d * T_STEPS[i]
    sub = step / T_SUBS[i]
    count = int((hi - lo) / sub) + 5
    first = math.floor(lo / step / 0.999999999) * step
    mn, mx = min(lo, hi), max(lo, hi)
    mnw = mn / 0.999999999 if mn < 0 else mn * 0.999999999
    mxw = mx * 0.999999999 if mx <= 0 else mx / 0.999999999
    cands = [first + k * sub for k in range(count + 1)]
    inside = [v for v in cands if mnw <= v <= mxw]
    nshort = len(inside) if short else 0
    longs = [(v, clock_text(v, i <= 9), "") for v in inside
             if abs(v / step - half_away(v / step)) < 0.01]
    return "ticks", longs, nshort


UNITS = {"hour": (24, [1, 2, 3, 6, 8, 12], [1, 1, 1, 2, 2, 3]),
         "min": (1440, [1, 2, 5, 10, 20, 30], [1, 1, 1, 2, 5, 10]),
         "sec": (86400, [1, 2, 5, 10, 20, 30], [1, 1, 1, 2, 5, 10]),
         "hund": (8640000, [1, 2, 5, 10, 20, 50], [1, 1, 1, 5, 10, 10])}


def subday(unit, c, interval, out):
    lo, hi, short, f = c["lo"], c["hi"], c["short"], c["fmt"]
    per_day, steps, subs = UNITS[unit]
    ix = max([i for i, s in enumerate(steps) if s <= per_day * interval], default=0)
    T = steps[ix]
    step, sub = T / per_day, subs[ix] / per_day
    day = math.floor(lo)
    q = T * math.ceil((per_day * (lo - day) - 0.01) / T)
    first = day + q / per_day
    if short:
        while first > lo:
            first -= sub
    adv = sub if short else step
    last_day = 0
    k = 0
    while True:
        v = first + k * adv
        k += 1
        if v - hi >= TOL or v >= LAST_DAY + 1:
            break
        if v - lo <= -TOL:
            continue
        r = v / step
        if short and abs(r - round(r)) > 0.1:
            out.append((v, None, ""))
            continue
        dom = moment(v).day
        mode = f["datefortime"]
        want = {"none": False, "one": last_day == 0, "perday": dom != last_day, "all": True}[mode]
        if want:
            last_day = dom
        out.append((v, time_text(unit, f, v), date_text(f, v) if want else ""))


def days(c, interval, out):
    lo, hi, short, f = c["lo"], c["hi"], c["short"], c["fmt"]
    D = max([d for d in (1, 2, 3, 7, 14, 28) if d <= interval], default=1)
    spacing = 1 if D <= 7 else 7
    y0 = day_number(moment(lo).year, 1, 1)
    first = y0 + int(lo - y0) // D * D
    r = round(first) % D
    k = 0
    while True:
        v = first + k * (spacing if short else D)
        k += 1
        if v - hi >= TOL or v > LAST_DAY:
            break
        if v - lo <= -TOL:
            continue
        if short and round(v) % D != r:
            out.append((v, None, ""))
        else:
            out.append((v, date_text(f, v), ""))


def months(c, interval, out):
    lo, hi, short, f = c["lo"], c["hi"], c["short"], c["fmt"]
    M = max([m for m in (1, 2, 3, 4, 6) if m <= interval / 30.4375], default=1)
    t = moment(lo)
    y, m = t.year, t.month
    if M > 1 and not short:
        while m % M != 1:
            m += 1
            if m > 12:
                m, y = m - 12, y + 1
    while y <= 9999:
        v = day_number(y, m, 1)
        if v - hi >= TOL:
            break
        if v - lo > -TOL:
            if short and M != 1 and m % M != 1:
                out.append((v, None, ""))
            else:
                out.append((v, date_text(f, v, with_day=False), ""))
        m += 1 if short else M
        while m > 12:
            m, y = m - 12, y + 1


def years(c, out):
    lo, hi, short, f = c["lo"], c["hi"], c["short"], c["fmt"]
    r = max((hi - lo) / 365.25 / max(c["minticks"], 1), 1.0)
    L = math.log10(r)
    mant = math.pow(10.0, L - math.trunc(L))
    factor = 1 if mant < 2 else 2 if mant < 5 else 5
    P = half_away(math.trunc(math.pow(10.0, math.trunc(L))) * factor)
    S = P if (not short or P <= 1) else half_away(P / (5 if factor == 5 else 2))
    y0 = moment(lo).year
    y = -(-y0 // S) * S
    if y == y0 and math.floor(lo) > day_number(y0, 1, 1):
        y += S
    while True:
        last = y > 9999
        if last:
            y = 9999
        v = LAST_DAY if last else day_number(y, 1, 1)
        if v - hi >= TOL:
            break
        if short and y % P != 0:
            out.append((v, None, ""))
        else:
            yl = f["year"]
            label = "" if yl == "none" else ("%02d" % (y % 100) if yl == "yy" else str(y))
            out.append((v, label, ""))
        if last:
            break
        y += S


def datetime_ticks(c):
    lo, hi = c["lo"], c["hi"]
    if not (hi >= lo and lo >= -693593 and hi <= 3000000):
        return "invalid", [], 0
    interval = (hi - lo) / max(c["minticks"], 1)
    vert = c["vertical"]
    if interval <= (1.1574074074074074e-7 if vert else 1.1574e-5):
        return "belowsecond", [], 0
    out = []
    if interval <= 1 / 86400:
        subday("hund", c, interval, out)
    elif interval <= (1 / 1440 if vert else 6.9444e-4):
        subday("sec", c, interval, out)
    elif interval <= 0.041667:
        subday("min", c, interval, out)
    elif interval <= 1:
        subday("hour", c, interval, out)
    elif interval <= 30:
        days(c, interval, out)
    elif interval <= 366:
        months(c, interval, out)
    else:
        years(c, out)
    longs = [t for t in out if t[1] is not None]
    return "ticks", longs, len(out) - len(longs)


DEFAULT = {"time": "hhmmss", "order": "dmy", "year": "yyyy", "monthname": True,
           "datefortime": "perday", "dsep": "-", "tsep": ":"}


def fmt(**kw):
    f = dict(DEFAULT)
    f.update(kw)
    return f


def at(*args):
    return dn(datetime(*args))


CASES = []


def case(name, kind, lo, hi, minticks, short=True, vertical=False, f=None):
    CASES.append({"name": name, "kind": kind, "lo": lo, "hi": hi, "minticks": minticks,
                  "short": short, "vertical": vertical, "fmt": f or fmt()})


noon = at(2024, 1, 5, 12)
case("time hour in thirds", "time", 0, 3600, 3)
case("time one second in fifths", "time", 0, 1, 5)
case("time around zero", "time", -30, 30, 3, vertical=True)
case("time mirrored", "time", 30, -30, 3)
case("time without short ticks", "time", 0, 100, 4, short=False)
case("time two days", "time", 0, 200000, 3)
case("time wider than a day per interval", "time", 0, 300000, 3)
case("time below a millisecond", "time", 0, 0.002, 3)
case("time milliseconds", "time", 12.3, 12.31, 5)
case("hundredths vertical", "datetime", noon, noon + 2.5 / 86400, 5, vertical=True)
case("hundredths vertical AM/PM", "datetime", noon + 0.2 / 86400, noon + 0.26 / 86400, 3,
     vertical=True, f=fmt(time="ampm"))
case("hundredths horizontal", "datetime", noon, noon + 2.5 / 86400, 5)
case("seconds", "datetime", noon, noon + 60 / 86400, 3)
case("seconds h-h-mm", "datetime", noon + 7 / 86400, noon + 67 / 86400, 6, short=False,
     f=fmt(time="hhhmm", tsep="."))
case("seconds AM/PM vertical", "datetime", noon - 30 / 86400, noon + 30 / 86400, 3,
     vertical=True, f=fmt(time="ampm"))
case("minutes", "datetime", at(2024, 1, 5, 10, 7, 30), at(2024, 1, 5, 11, 7, 30), 4)
case("minutes h-h-mm", "datetime", at(2024, 1, 5, 23, 30), at(2024, 1, 6, 0, 30), 3,
     f=fmt(time="hhhmm", datefortime="all"))
case("hours over two days", "datetime", at(2024, 1, 5, 6), at(2024, 1, 7, 6), 4)
case("hours one date line", "datetime", at(2024, 1, 5, 6), at(2024, 1, 7, 6), 4,
     short=False, f=fmt(datefortime="one"))
case("hours every date line", "datetime", at(2024, 2, 28, 18), at(2024, 3, 1, 6), 6,
     f=fmt(datefortime="all", order="ymd", year="yy"))
case("hours no date line AM/PM", "datetime", at(2024, 1, 5, 3), at(2024, 1, 5, 21), 5,
     f=fmt(time="ampm", datefortime="none"))
case("hours h-h-mm", "datetime", at(2023, 12, 31, 20), at(2024, 1, 1, 8), 3,
     vertical=True, f=fmt(time="hhhmm", order="mdy", monthname=False, dsep="/"))
case("days in twos", "datetime", at(2024, 1, 3), at(2024, 1, 13), 5)
case("days without year", "datetime", at(2024, 1, 3), at(2024, 1, 13), 5, short=False,
     f=fmt(year="none"))
case("days month first", "datetime", at(2024, 2, 20, 6), at(2024, 3, 10), 6,
     f=fmt(order="mdy", year="yy", monthname=False, dsep="/"))
case("days year first", "datetime", at(2023, 12, 20), at(2024, 1, 30), 5, vertical=True,
     f=fmt(order="ymd"))
case("weeks", "datetime", at(2024, 1, 1), at(2024, 4, 1), 5)
case("weeks without short ticks", "datetime", at(2024, 1, 1), at(2024, 4, 1), 5,
     short=False, f=fmt(order="ymd", year="none"))
case("days before the epoch", "datetime", at(1899, 12, 25), at(1900, 1, 4), 5)
case("hours before the epoch", "datetime", at(1850, 3, 1, 1), at(1850, 3, 2, 1), 4)
case("half years", "datetime", at(2024, 1, 1), at(2027, 1, 1), 3, short=False)
case("half years with short ticks", "datetime", at(2024, 1, 1), at(2027, 1, 1), 3)
case("half years without year", "datetime", at(2024, 1, 1), at(2027, 1, 1), 3, short=False,
     f=fmt(year="none"))
case("two months", "datetime", at(2023, 11, 15), at(2024, 11, 15), 6, short=False,
     f=fmt(order="ymd", year="yy", monthname=False))
case("months month first", "datetime", at(2023, 11, 15), at(2024, 5, 15), 5, vertical=True,
     f=fmt(order="mdy"))
case("decades", "datetime", at(1990, 1, 1), at(2024, 1, 1), 3)
case("decades two-digit years", "datetime", at(1990, 1, 1), at(2024, 1, 1), 3, short=False,
     f=fmt(year="yy"))
case("decades without year", "datetime", at(1990, 1, 1), at(2024, 1, 1), 3,
     f=fmt(year="none"))
case("year starting during 1 January", "datetime", at(2000, 1, 1, 12), at(2020, 1, 1), 5,
     short=False)
case("centuries", "datetime", at(1500, 6, 1), at(2300, 1, 1), 4)
case("first years", "datetime", -693593.0, at(60, 1, 1), 3)
case("years up to the last day", "datetime", at(9000, 1, 1), 2990000.0, 3)
case("months up to the last day", "datetime", LAST_DAY + 200 - 600, LAST_DAY + 200, 6)
case("days up to the last day", "datetime", LAST_DAY - 5, LAST_DAY + 5, 5)
case("hours up to the last day", "datetime", LAST_DAY + 0.5, LAST_DAY + 1.5, 4)
case("mirrored", "datetime", at(2024, 1, 10), at(2024, 1, 1), 3)
case("before the year 1", "datetime", -700000.0, 0.0, 3)
case("beyond day 3000000", "datetime", 2990000.0, 3000001.0, 3)


def main():
    lines = ["# Expected ticks of time and date-time axes, written by gen_timeticks.py.",
             "# case: name, kind, low, high, MinTicks, short ticks, vertical, time format,"
             " date order, year length, month names, date lines, date and time separators,"
             " outcome, short tick count; then one line per long tick: value, label, date line."]
    for c in CASES:
        outcome, longs, nshort = (time_ticks if c["kind"] == "time" else datetime_ticks)(c)
        f = c["fmt"]
        lines.append("\t".join(["case", c["name"], c["kind"], repr(float(c["lo"])),
                                repr(float(c["hi"])), str(c["minticks"]), str(int(c["short"])),
                                str(int(c["vertical"])), f["time"], f["order"], f["year"],
                                str(int(f["monthname"])), f["datefortime"], f["dsep"],
                                f["tsep"], outcome, str(nshort)]))
        for v, label, dateline in longs:
            lines.append("\t".join(["tick", repr(float(v)), label, dateline]))
    with open(__file__.replace("gen_timeticks.py", "timeticks.txt"), "w", newline="\n") as out:
        out.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
