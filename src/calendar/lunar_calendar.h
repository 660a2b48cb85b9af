#pragma once

#include <compare>
#include <optional>
#include <string_view>

// The Chinese lunar calendar and the 24 solar terms, from a table computed ahead of time.
// Lunar dates are known from 1900-01-31 (lunar new year 1900) to the last day of lunar year 2100
// (2101-01-28); solar terms for every day of the Gregorian years 1900-2100. Outside that range
// the lookups answer std::nullopt (or an empty term).
namespace calendar {

struct GregorianDate {
    int year = 0;
    int month = 0; // 1-12
    int day = 0;   // 1-31
    auto operator<=>(const GregorianDate&) const = default;
};

struct LunarDate {
    int year = 0;  // the Gregorian year in which this lunar year begins
    int month = 0; // 1-12; a leap month repeats the number of the month before it
    int day = 0;   // 1-30
    bool leap = false;
    auto operator<=>(const LunarDate&) const = default;
};

// The first and the last day with a lunar date.
GregorianDate firstLunarDay();
GregorianDate lastLunarDay();
// The first and the last lunar year of the table.
int firstLunarYear();
int lastLunarYear();

// Nullopt for an invalid Gregorian date or one outside the lunar range.
std::optional<LunarDate> toLunar(GregorianDate date);
// Nullopt when the lunar date does not exist: year outside the table, a leap flag on a month that
// is not leap that year, a day beyond the month's length.
std::optional<GregorianDate> toGregorian(LunarDate date);

// Days of a lunar month (29 or 30); nullopt when that month does not exist.
std::optional<int> lunarMonthDays(int year, int month, bool leap);
// Days of a lunar year (353-355, or 383-385 with a leap month).
std::optional<int> lunarYearDays(int year);
// The number of the year's leap month, 0 when it has none.
std::optional<int> leapMonth(int year);

// The zodiac animal of a lunar year (鼠 for 1900, 2020, ...); any year has one.
std::string_view zodiac(int lunarYear);

// The Chinese name of the solar term falling on this day, or empty when none does (or the day is
// outside 1900-2100 or invalid).
std::string_view solarTerm(GregorianDate date);
// The day of solar term k of a Gregorian year (0 = 小寒 ... 23 = 冬至).
std::optional<GregorianDate> solarTermDay(int year, int k);
std::string_view solarTermName(int k);

// Proleptic Gregorian helpers: validity and day counts (days since 1970-01-01).
bool isValid(GregorianDate date);
long daysSinceEpoch(GregorianDate date);
GregorianDate fromDaysSinceEpoch(long days);

} // namespace calendar
