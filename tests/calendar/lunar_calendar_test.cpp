// The lunar calendar table and its lookups. The expected dates were checked against several
// independent calendars (see tools/lunar/DISAGREEMENTS.md), not read back from the table.
#include "calendar/lunar_calendar.h"

#include <gtest/gtest.h>

#include <string>

using calendar::GregorianDate;
using calendar::LunarDate;

namespace {

// Formats as year-month-day without zero padding, e.g. "2024-2-4", so failures print readable
// dates and a string comparison covers all three fields.
std::string show(const GregorianDate& d) {
    return std::to_string(d.year) + "-" + std::to_string(d.month) + "-" + std::to_string(d.day);
}

// Formats as year/month/day with "leap " before the month, e.g. "2020/leap 4/1", so the leap flag
// is part of every comparison.
std::string show(const LunarDate& d) {
    return std::to_string(d.year) + "/" + (d.leap ? "leap " : "") + std::to_string(d.month) + "/" +
           std::to_string(d.day);
}

// Steps one day through the epoch day count, so month and year rollovers come from the library's
// own conversion.
GregorianDate next(GregorianDate d) {
    return calendar::fromDaysSinceEpoch(calendar::daysSinceEpoch(d) + 1);
}

} // namespace

// Each case is converted in both directions and also checks the length of its lunar month. The
// cases cover the table's ends, days around leap months and new moons close to midnight.
TEST(LunarCalendar, HardCasesConvertBothWays) {
    const struct {
        const char* why;
        GregorianDate gregorian;
        LunarDate lunar;
        int monthDays;
    } cases[] = {
        {"first day of the table", {1900, 1, 31}, {1900, 1, 1, false}, 29},
        {"first day of the range", {1901, 1, 1}, {1900, 11, 11, false}, 29},
        {"last day of the range", {2100, 12, 31}, {2100, 12, 1, false}, 29},
        {"last day of the table", {2101, 1, 28}, {2100, 12, 29, false}, 29},
        {"2020: last day before the leap 4th", {2020, 5, 22}, {2020, 4, 30, false}, 30},
        {"2020: first day of the leap 4th", {2020, 5, 23}, {2020, 4, 1, true}, 29},
        {"2020: last day of the leap 4th", {2020, 6, 20}, {2020, 4, 29, true}, 29},
        {"2020: after the leap 4th", {2020, 6, 21}, {2020, 5, 1, false}, 30},
        {"2023: last day before the leap 2nd", {2023, 3, 21}, {2023, 2, 30, false}, 30},
        {"2023: first day of the leap 2nd", {2023, 3, 22}, {2023, 2, 1, true}, 29},
        {"2023: last day of the leap 2nd", {2023, 4, 19}, {2023, 2, 29, true}, 29},
        {"2023: after the leap 2nd", {2023, 4, 20}, {2023, 3, 1, false}, 29},
        {"2033: the winter solstice stays in the 11th", {2033, 12, 21}, {2033, 11, 30, false}, 30},
        {"2033: first day of the leap 11th", {2033, 12, 22}, {2033, 11, 1, true}, 29},
        {"2033: last day of the leap 11th", {2034, 1, 19}, {2033, 11, 29, true}, 29},
        {"2033: 12th month after the leap 11th", {2034, 1, 20}, {2033, 12, 1, false}, 30},
        {"2034: new year", {2034, 2, 19}, {2034, 1, 1, false}, 29},
        {"2027: eve of the new year", {2027, 2, 5}, {2026, 12, 29, false}, 29},
        {"2027: new year (new moon at 23:56)", {2027, 2, 6}, {2027, 1, 1, false}, 30},
        {"2030: eve of the new year", {2030, 2, 2}, {2029, 12, 30, false}, 30},
        {"2030: new year (new moon at 00:07)", {2030, 2, 3}, {2030, 1, 1, false}, 29},
        {"1906: the older calendar dates by UTC+8", {1906, 4, 23}, {1906, 3, 30, false}, 30},
        {"1914: Beijing mean time moves the new moon a day back", {1914, 11, 17}, {1914, 10, 1, false}, 30},
        {"1916: Beijing mean time new year", {1916, 2, 3}, {1916, 1, 1, false}, 30},
        {"1917: leap 2nd", {1917, 3, 23}, {1917, 2, 1, true}, 29},
        {"1922: leap 5th", {1922, 6, 25}, {1922, 5, 1, true}, 29},
        {"1933: last day of the leap 5th", {1933, 7, 22}, {1933, 5, 30, true}, 30},
        {"1954: 11th month", {1954, 11, 25}, {1954, 11, 1, false}, 30},
        {"1956: 11th month", {1956, 12, 2}, {1956, 11, 1, false}, 30},
        {"1978: 7th month of 30 days", {1978, 9, 2}, {1978, 7, 30, false}, 30},
        {"1987: leap 6th", {1987, 7, 26}, {1987, 6, 1, true}, 29},
        {"2057: new moon seconds after midnight", {2057, 9, 28}, {2057, 8, 30, false}, 30},
        {"2057: 9th month", {2057, 9, 29}, {2057, 9, 1, false}, 29},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        const auto lunar = calendar::toLunar(c.gregorian);
        ASSERT_TRUE(lunar.has_value());
        EXPECT_EQ(show(*lunar), show(c.lunar));
        const auto gregorian = calendar::toGregorian(c.lunar);
        ASSERT_TRUE(gregorian.has_value());
        EXPECT_EQ(show(*gregorian), show(c.gregorian));
        // lunarMonthDays returns an optional, compared directly with the int. For example, the
        // leap fourth month of 2020 runs from 05-23 to 06-20: 9 days in May plus 20 in June make
        // 29.
        EXPECT_EQ(calendar::lunarMonthDays(c.lunar.year, c.lunar.month, c.lunar.leap), c.monthDays);
    }
}

// A leapMonth of 0 means the year has no leap month. Such years have 353–355 days, the others
// 383–385 (e.g. 2024: 0, 354; 2023: 2, 384).
TEST(LunarCalendar, YearsHaveTheirLeapMonthAndLength) {
    const struct {
        int year, leapMonth, days;
    } cases[] = {
        {1900, 8, 384},  {1903, 5, 383}, {1925, 4, 385}, {1944, 4, 385}, {1965, 0, 353},
        {2006, 7, 385},  {2020, 4, 384}, {2023, 2, 384}, {2024, 0, 354}, {2029, 0, 355},
        {2033, 11, 384}, {2088, 4, 383}, {2100, 0, 354},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.year);
        EXPECT_EQ(calendar::leapMonth(c.year), c.leapMonth);
        EXPECT_EQ(calendar::lunarYearDays(c.year), c.days);
    }
}

// For each table year the lengths of all ordinary months and of the leap month, if any, must add
// up to lunarYearDays and to the gap between two lunar new years.
TEST(LunarCalendar, MonthLengthsAddUpToTheYearAndToTheNextNewYear) {
    for (int year = calendar::firstLunarYear(); year <= calendar::lastLunarYear(); ++year) {
        SCOPED_TRACE(year);
        // value() is safe here because the loop stays within firstLunarYear..lastLunarYear.
        const int leap = calendar::leapMonth(year).value();
        int total = 0;
        for (int month = 1; month <= 12; ++month)
            for (bool isLeap : {false, true}) {
                const auto days = calendar::lunarMonthDays(year, month, isLeap);
                if (isLeap && month != leap) {
                    EXPECT_FALSE(days.has_value()) << month;
                    continue;
                }
                ASSERT_TRUE(days.has_value()) << month;
                EXPECT_TRUE(*days == 29 || *days == 30) << month;
                total += *days;
            }
        const int yearDays = calendar::lunarYearDays(year).value();
        EXPECT_EQ(total, yearDays);
        EXPECT_TRUE(leap ? yearDays >= 383 && yearDays <= 385 : yearDays >= 353 && yearDays <= 355);
        const long newYear = calendar::daysSinceEpoch(*calendar::toGregorian({year, 1, 1, false}));
        // The last year has no following new year in the table, so its end is taken as the day
        // after lastLunarDay. For 2100 that is 2101-01-29, since 2100/12/29 is 2101-01-28.
        const long nextNewYear =
            year < calendar::lastLunarYear()
                ? calendar::daysSinceEpoch(*calendar::toGregorian({year + 1, 1, 1, false}))
                : calendar::daysSinceEpoch(calendar::lastLunarDay()) + 1;
        EXPECT_EQ(nextNewYear - newYear, yearDays);
        // The lunar new year falls between 21 January and 20 February.
        const GregorianDate first = calendar::fromDaysSinceEpoch(newYear);
        // The extra parentheses are needed because commas inside braces would otherwise split the
        // macro's arguments.
        EXPECT_TRUE((first >= GregorianDate{year, 1, 21} && first <= GregorianDate{year, 2, 20}))
            << show(first);
    }
}

TEST(LunarCalendar, EveryDayRoundTripsAndFollowsTheDayBefore) {
    const GregorianDate first = calendar::firstLunarDay(), last = calendar::lastLunarDay();
    EXPECT_EQ(show(first), "1900-1-31");
    EXPECT_EQ(show(last), "2101-1-28");
    // previous starts value-initialised and is read only from the second day on.
    LunarDate previous{};
    for (GregorianDate day = first; day <= last; day = next(day)) {
        const auto lunar = calendar::toLunar(day);
        ASSERT_TRUE(lunar.has_value()) << show(day);
        ASSERT_EQ(calendar::toGregorian(*lunar), day) << show(day) << " " << show(*lunar);
        if (day != first) {
            const int previousLength =
                calendar::lunarMonthDays(previous.year, previous.month, previous.leap).value();
            // Inside a month the day simply grows by one and year, month and leap flag stay the
            // same.
            if (previous.day < previousLength) {
                ASSERT_EQ(show(*lunar),
                          show({previous.year, previous.month, previous.day + 1, previous.leap}))
                    << show(day);
            } else {
                ASSERT_EQ(lunar->day, 1) << show(day);
                // A month is followed by its leap month, or by the next number (12 by 1 of the next year).
                const bool leapFollows =
                    !previous.leap && calendar::leapMonth(previous.year) == previous.month;
                if (leapFollows)
                    ASSERT_EQ(show(*lunar), show({previous.year, previous.month, 1, true})) << show(day);
                else if (previous.month == 12)
                    ASSERT_EQ(show(*lunar), show({previous.year + 1, 1, 1, false})) << show(day);
                else
                    ASSERT_EQ(show(*lunar), show({previous.year, previous.month + 1, 1, false})) << show(day);
            }
        }
        previous = *lunar;
    }
}

TEST(LunarCalendar, OutsideTheTableOrInvalidDatesHaveNoAnswer) {
    // These are impossible Gregorian dates (2023-02-29, month 13, April 31, month or day 0) or
    // dates outside 1900-01-31..2101-01-28. 2024-02-29 is accepted because 2024 is a leap year.
    const GregorianDate noLunarDate[] = {{1900, 1, 30}, {2101, 1, 29}, {1800, 6, 1},  {2023, 2, 29},
                                         {2024, 13, 1}, {2024, 4, 31}, {2024, 0, 10}, {2024, 1, 0}};
    for (const auto& d : noLunarDate)
        EXPECT_FALSE(calendar::toLunar(d).has_value()) << show(d);
    EXPECT_TRUE(calendar::toLunar({2024, 2, 29}).has_value());

    const LunarDate noGregorianDate[] = {
        {1899, 12, 1, false}, {2101, 1, 1, false},  {2024, 4, 1, true}, // 2024 has no leap month
        {2020, 5, 1, true},                                             // 2020's leap month is the 4th
        {2020, 4, 30, true},                                            // the leap 4th has 29 days
        {2024, 1, 30, false},                                           // the 1st of 2024 has 29 days
        {2024, 0, 1, false},  {2024, 13, 1, false}, {2024, 1, 0, false}, {2024, 2, 31, false},
    };
    for (const auto& d : noGregorianDate)
        EXPECT_FALSE(calendar::toGregorian(d).has_value()) << show(d);
    // Queries for a year outside the table, or for a leap month the year lacks, return an empty
    // optional rather than a number.
    EXPECT_FALSE(calendar::lunarMonthDays(2024, 4, true).has_value());
    EXPECT_FALSE(calendar::lunarMonthDays(2101, 1, false).has_value());
    EXPECT_FALSE(calendar::lunarYearDays(1899).has_value());
    EXPECT_FALSE(calendar::leapMonth(2101).has_value());
}

TEST(LunarCalendar, SolarTermsOf2024FallOnTheirDays) {
    const struct {
        int month, day;
        const char* name;
    } terms[] = {
        {1, 6, "小寒"},  {1, 20, "大寒"},  {2, 4, "立春"},  {2, 19, "雨水"},  {3, 5, "惊蛰"},
        {3, 20, "春分"}, {4, 4, "清明"},   {4, 19, "谷雨"}, {5, 5, "立夏"},   {5, 20, "小满"},
        {6, 5, "芒种"},  {6, 21, "夏至"},  {7, 6, "小暑"},  {7, 22, "大暑"},  {8, 7, "立秋"},
        {8, 22, "处暑"}, {9, 7, "白露"},   {9, 22, "秋分"}, {10, 8, "寒露"},  {10, 23, "霜降"},
        {11, 7, "立冬"}, {11, 22, "小雪"}, {12, 6, "大雪"}, {12, 21, "冬至"},
    };
    // k is the term's index, 0 for 小寒 through 23 for 冬至, in the same order as terms[].
    int k = 0;
    for (const auto& t : terms) {
        SCOPED_TRACE(t.name);
        EXPECT_EQ(calendar::solarTerm({2024, t.month, t.day}), t.name);
        // Days here range from 4 to 23, so day − 1 and day + 1 are always valid dates in the same
        // month.
        EXPECT_EQ(calendar::solarTerm({2024, t.month, t.day - 1}), "");
        EXPECT_EQ(calendar::solarTerm({2024, t.month, t.day + 1}), "");
        EXPECT_EQ(calendar::solarTermDay(2024, k), (GregorianDate{2024, t.month, t.day}));
        EXPECT_EQ(calendar::solarTermName(k), t.name);
        ++k;
    }
}

TEST(LunarCalendar, SolarTermsNearMidnightAndAtTheEnds) {
    const struct {
        const char* why;
        GregorianDate day;
        const char* name;
    } cases[] = {
        {"winter solstice at 23:59:15", {2021, 12, 21}, "冬至"},
        {"grain rain at 23:59:05", {1950, 4, 20}, "谷雨"},
        {"lesser fullness at 00:00:52", {2008, 5, 21}, "小满"},
        {"spring equinox predicted a minute before midnight", {2051, 3, 20}, "春分"},
        {"beginning of spring of 1901", {1901, 2, 4}, "立春"},
        {"minor cold of 2100", {2100, 1, 5}, "小寒"},
        {"the promulgated almanac of 1979, six seconds after the computed term", {1979, 1, 21}, "大寒"},
        {"Beijing mean time: 23:47 there, 00:01 in UTC+8", {1917, 12, 7}, "大雪"},
        {"first term of the table", {1900, 1, 6}, "小寒"},
        {"last term of the table", {2100, 12, 22}, "冬至"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(calendar::solarTerm(c.day), c.name);
        // The day after each of these terms must carry no term, so a term near midnight is pinned
        // to exactly one date.
        EXPECT_EQ(calendar::solarTerm(next(c.day)), "");
    }
    // 1979-01-20 is the day before that year's 大寒, and the next two dates lie outside the table.
    // 2024-02-30 is not a date, and it still yields an empty name rather than an error.
    EXPECT_EQ(calendar::solarTerm({1979, 1, 20}), "");
    EXPECT_EQ(calendar::solarTerm({1899, 12, 22}), "");
    EXPECT_EQ(calendar::solarTerm({2101, 1, 5}), "");
    EXPECT_EQ(calendar::solarTerm({2024, 2, 30}), "");
    // Index 24 is beyond 0..23, and 2101 is beyond the table, so both give no day; index −1 gives
    // an empty name.
    EXPECT_FALSE(calendar::solarTermDay(2101, 0).has_value());
    EXPECT_FALSE(calendar::solarTermDay(2024, 24).has_value());
    EXPECT_EQ(calendar::solarTermName(-1), "");
}

// Scans every day of every year from 1900 to 2100. The terms must appear in table order starting
// at index 0, exactly 24 per year, with 14 to 16 days between neighbours.
TEST(LunarCalendar, EveryYearHasItsTwentyFourTermsInOrder) {
    for (int year = 1900; year <= 2100; ++year) {
        // The gap check is skipped for the year's first term (found 0), so this starting value is
        // never compared.
        long previous = calendar::daysSinceEpoch({year, 1, 1}) - 1;
        int found = 0;
        // The loop stops once next() carries the date into the following year.
        for (GregorianDate d{year, 1, 1}; d.year == year; d = next(d))
            if (!calendar::solarTerm(d).empty()) {
                EXPECT_EQ(calendar::solarTerm(d), calendar::solarTermName(found)) << show(d);
                // Terms are 14 to 16 days apart.
                const long day = calendar::daysSinceEpoch(d);
                if (found > 0) {
                    EXPECT_TRUE(day - previous >= 14 && day - previous <= 16) << show(d);
                }
                previous = day;
                ++found;
            }
        EXPECT_EQ(found, 24) << year;
    }
}

TEST(LunarCalendar, ZodiacFollowsTheLunarYear) {
    const struct {
        GregorianDate day;
        const char* animal;
    } cases[] = {
        {{1900, 1, 31}, "鼠"},  {{1901, 2, 18}, "鼠"}, {{1901, 2, 19}, "牛"}, {{2024, 2, 9}, "兔"},
        {{2024, 2, 10}, "龙"},  {{2025, 1, 29}, "蛇"}, {{2026, 6, 1}, "马"},  {{2027, 2, 6}, "羊"},
        {{2028, 3, 1}, "猴"},   {{2029, 3, 1}, "鸡"},  {{2030, 3, 1}, "狗"},  {{2031, 3, 1}, "猪"},
        {{2032, 3, 1}, "鼠"},   {{2033, 3, 1}, "牛"},  {{2034, 3, 1}, "虎"},  {{2035, 3, 1}, "兔"},
        {{2100, 12, 31}, "猴"},
    };
    // The animal comes from the lunar year, so days before the new year keep the previous year's.
    // For example, 2024-02-09 is 2023/12/30 and gives 兔, while 2024-02-10 gives 龙.
    for (const auto& c : cases)
        EXPECT_EQ(calendar::zodiac(calendar::toLunar(c.day)->year), c.animal) << show(c.day);
    // zodiac also takes years outside the table on a 12-year cycle: −8 is 1908 years (12 × 159)
    // before 1900, so it gives 鼠 like 1900. Year 1 is three places before 鼠, which is 鸡.
    EXPECT_EQ(calendar::zodiac(1), "鸡");
    EXPECT_EQ(calendar::zodiac(-8), "鼠");
}

TEST(LunarCalendar, GregorianDayCountsMatchTheCalendar) {
    // Day 0 is 1970-01-01. 2000-03-01 is day 11017, and 11016 is 2000-02-29 because 2000 is a leap
    // year.
    EXPECT_EQ(calendar::daysSinceEpoch({1970, 1, 1}), 0);
    EXPECT_EQ(calendar::daysSinceEpoch({2000, 3, 1}), 11017);
    // 1900 is divisible by 100 but not by 400, so it has no 29 February and these two days are
    // adjacent. 2100 follows the same rule.
    EXPECT_EQ(calendar::daysSinceEpoch({1900, 3, 1}) - calendar::daysSinceEpoch({1900, 2, 28}), 1);
    EXPECT_EQ(show(calendar::fromDaysSinceEpoch(-1)), "1969-12-31");
    EXPECT_EQ(show(calendar::fromDaysSinceEpoch(11016)), "2000-2-29");
    EXPECT_FALSE(calendar::isValid({1900, 2, 29}));
    EXPECT_TRUE(calendar::isValid({2000, 2, 29}));
    EXPECT_FALSE(calendar::isValid({2100, 2, 29}));
}
