// lunar-dump FROM TO: prints the lunar date, month and year lengths, zodiac and solar term of every
// day from FROM to TO (YYYY-MM-DD, both included), one tab-separated line per day.

#include "calendar/lunar_calendar.h"

#include <cstdio>
#include <iostream>
#include <optional>
#include <string>

namespace {

// Accepts only exactly ten characters. sscanf must fill exactly three fields, since a trailing
// character would land in tail and make the count four. The dashes are checked at positions 4 and
// 7, and calendar::isValid must accept the result.
std::optional<calendar::GregorianDate> parseDate(const std::string& text) {
    calendar::GregorianDate d;
    char tail = 0;
    if (text.size() != 10 ||
        std::sscanf(text.c_str(), "%4d-%2d-%2d%c", &d.year, &d.month, &d.day, &tail) != 3 || text[4] != '-' ||
        text[7] != '-' || !calendar::isValid(d))
        return std::nullopt;
    return d;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: lunar-dump FROM TO (dates as YYYY-MM-DD)\n";
        return 2;
    }
    const auto from = parseDate(argv[1]), to = parseDate(argv[2]);
    if (!from || !to) {
        std::cerr << "lunar-dump: dates must be valid and written YYYY-MM-DD\n";
        return 2;
    }
    // The loop dereferences the results of toLunar, lunarMonthDays and lunarYearDays without
    // checking them, so both ends are first kept inside the supported lunar range.
    const calendar::GregorianDate first = calendar::firstLunarDay(), last = calendar::lastLunarDay();
    if (*from < first || *to > last) {
        std::fprintf(stderr, "lunar-dump: dates must lie between %04d-%02d-%02d and %04d-%02d-%02d\n",
                     first.year, first.month, first.day, last.year, last.month, last.day);
        return 2;
    }
    std::string out =
        "gregorian_date\tlunar_year\tlunar_month\tleap\tlunar_day\tmonth_days\tyear_days\tzodiac\t"
        "solar_term\n";
    // Stepping by day count rather than by Gregorian fields lets month and year rollover happen in
    // fromDaysSinceEpoch. If FROM is after TO, the loop never runs and only the header prints.
    for (long day = calendar::daysSinceEpoch(*from); day <= calendar::daysSinceEpoch(*to); ++day) {
        const calendar::GregorianDate g = calendar::fromDaysSinceEpoch(day);
        const calendar::LunarDate l = *calendar::toLunar(g);
        char line[96];
        std::snprintf(line, sizeof line, "%04d-%02d-%02d\t%d\t%d\t%d\t%d\t%d\t%d\t", g.year, g.month, g.day,
                      l.year, l.month, l.leap ? 1 : 0, l.day,
                      *calendar::lunarMonthDays(l.year, l.month, l.leap), *calendar::lunarYearDays(l.year));
        out += line;
        out += calendar::zodiac(l.year);
        out += '\t';
        out += calendar::solarTerm(g);
        out += '\n';
    }
    // All lines build up in one string and are written at once.
    std::cout << out;
    return 0;
}
