"""Compares the lunar-dump output (ours) with the dumps of other sources, day by day.

usage: compare.py OURS.tsv NAME=SOURCE.tsv ...
Each source line: date, lunar year, month, leap, day, solar term ("?" when the source has none).
Prints every run of consecutive days on which a source disagrees, with both readings of its first
day, and the solar-term days that differ."""
import sys


def read_ours(path):
    days = {}
    with open(path, encoding="utf-8") as f:
        next(f)  # header
        for line in f:
            c = line.rstrip("\n").split("\t")
            days[c[0]] = ((int(c[1]), int(c[2]), int(c[3]), int(c[4])), c[8])
    return days


def read_source(path):
    days = {}
    with open(path, encoding="utf-8") as f:
        for line in f:
            c = line.rstrip("\n").split("\t")
            days[c[0]] = ((int(c[1]), int(c[2]), int(c[3]), int(c[4])), c[5])
    return days


def show(lunar):
    year, month, leap, day = lunar
    return f"{year}/{'leap ' if leap else ''}{month}/{day}"


def compare(name, ours, theirs):
    runs, run = [], None
    terms = []
    for date in sorted(theirs):
        if date not in ours:
            continue
        (mine, my_term), (other, other_term) = ours[date], theirs[date]
        if mine != other:
            if run and run["next"] == date:
                run["last"] = date
            else:
                run = {"first": date, "last": date, "mine": mine, "other": other}
                runs.append(run)
            run["next"] = next_day(date)
        if other_term != "?" and other_term != my_term:
            terms.append((date, my_term or "-", other_term or "-"))
    print(f"## {name}: {len(runs)} runs of lunar dates differ, {len(terms)} solar-term days differ")
    for r in runs:
        print(f"{r['first']}..{r['last']}: ours {show(r['mine'])}, {name} {show(r['other'])}")
    for date, mine, other in terms:
        print(f"{date}: term ours {mine}, {name} {other}")
    print()


def next_day(date):
    import datetime

    return (datetime.date.fromisoformat(date) + datetime.timedelta(days=1)).isoformat()


ours = read_ours(sys.argv[1])
for arg in sys.argv[2:]:
    name, path = arg.split("=", 1)
    compare(name, ours, read_source(path))
