"""Prints every day of 1901-2099 as Debian's python3-lunardate gives it: date, lunar year, month,
leap (0/1), day, and "?" for the solar term (the package has none)."""
import datetime
import sys

from lunardate import LunarDate

day = datetime.date(1901, 1, 1)
end = datetime.date(2100, 12, 31)
out = []
while day <= end:
    try:
        l = LunarDate.fromSolarDate(day.year, day.month, day.day)
        out.append(f"{day.isoformat()}\t{l.year}\t{l.month}\t{int(l.isLeapMonth)}\t{l.day}\t?")
    except ValueError:
        pass  # outside the package's range
    day += datetime.timedelta(days=1)
sys.stdout.write("\n".join(out) + "\n")
