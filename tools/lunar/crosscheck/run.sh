#!/bin/sh
# Compares the lunar table with three independent calendars, every day of 1901-2100.
# usage: tools/lunar/crosscheck/run.sh SCRATCH_DIR   (run from the repository root)
# Needs: node + npm, python3-lunardate (Debian), libicu-dev, g++. Nothing here is part of the build.
set -e
scratch=${1:?scratch folder outside the repository}
here=$(dirname "$0")
mkdir -p "$scratch"
[ -d "$scratch/node_modules/lunar-javascript" ] || (cd "$scratch" && npm init -y >/dev/null && npm install lunar-javascript)
g++ -std=c++20 -O1 -Isrc src/calendar/lunar_calendar.cpp tools/lunar_dump.cpp -o "$scratch/lunar-dump"
g++ -std=c++20 -O1 "$here/icu_chinese.cpp" $(pkg-config --cflags --libs icu-i18n) -o "$scratch/icu_chinese"
"$scratch/lunar-dump" 1901-01-01 2100-12-31 >"$scratch/ours.tsv"
NODE_PATH="$scratch/node_modules" node "$here/lunar_javascript.js" >"$scratch/lunar-javascript.tsv"
/usr/bin/python3 "$here/lunardate_py.py" >"$scratch/lunardate.tsv"
"$scratch/icu_chinese" >"$scratch/icu.tsv"
/usr/bin/python3 "$here/compare.py" "$scratch/ours.tsv" lunar-javascript="$scratch/lunar-javascript.tsv" \
    lunardate="$scratch/lunardate.tsv" ICU="$scratch/icu.tsv"
