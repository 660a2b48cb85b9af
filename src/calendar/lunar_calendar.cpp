/*
 * Converts between Gregorian and Chinese lunar dates using a per-year table, and looks up
 * solar-term days from a second table. entryOf unpacks each lunar year's single word into a
 * YearEntry, holding the new-year offset from 1 January, the leap-month number and one
 * long-or-short bit per month. toLunar, toGregorian and the length queries all walk that entry
 * month by month. Gregorian dates become day counts from 1970-01-01 through era arithmetic, so
 * lunar offsets can be added as plain integers.
 */
#include "calendar/lunar_calendar.h"

#include <array>
#include <cstdint>
#include <iterator>

namespace calendar {
namespace {

#include "calendar/lunar_table.inc"

// Both year ranges follow from the table sizes, so a longer table extends every lookup with no
// other change.
constexpr int lunarYearCount = static_cast<int>(std::size(lunarYears));
constexpr int solarTermYearCount = static_cast<int>(std::size(solarTermDays));

constexpr std::array<std::string_view, 12> animals = {"鼠", "牛", "虎", "兔", "龙", "蛇",
                                                      "马", "羊", "猴", "鸡", "狗", "猪"};

constexpr std::array<std::string_view, 24> termNames = {
    "小寒", "大寒", "立春", "雨水", "惊蛰", "春分", "清明", "谷雨", "立夏", "小满", "芒种", "夏至",
    "小暑", "大暑", "立秋", "处暑", "白露", "秋分", "寒露", "霜降", "立冬", "小雪", "大雪", "冬至"};

bool isLeapYear(int y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

int daysInMonth(int y, int m) {
    static constexpr std::array<int, 12> days = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // isValid tests the month range first, so from there days[m - 1] is only reached with a valid
    // index.
    return m == 2 && isLeapYear(y) ? 29 : days[m - 1];
}

// One lunar year of the table, decoded.
struct YearEntry {
    int year;
    long newYear; // days since 1970-01-01
    int leap;     // number of the leap month, 0 when none
    // Bit i is set when the month at position i, leap month included, has 30 days.
    std::uint32_t longMonths;

    int monthCount() const { return leap ? 13 : 12; }
    int lengthAt(int index) const { return longMonths >> index & 1 ? 30 : 29; }
    // Position of a month in the year, counting the leap month; -1 when there is no such month.
    int indexOf(int month, bool isLeap) const {
        // Example with leap month 4: month 3 gives 2, month 4 gives 3, leap month 4 gives 4 and
        // month 5 gives 5. A leap flag on any month other than 4 gives -1.
        if (month < 1 || month > 12 || (isLeap && month != leap)) return -1;
        if (leap == 0 || month < leap || (month == leap && !isLeap)) return month - 1;
        return month;
    }
    // The inverse of indexOf: with leap month 4, index 4 is the leap month 4 and index 5 is month
    // 5.
    int monthAt(int index) const { return leap == 0 || index < leap ? index + 1 : index; }
    bool leapAt(int index) const { return leap != 0 && index == leap; }
    int days() const {
        int total = 0;
        for (int i = 0; i < monthCount(); ++i)
            total += lengthAt(i);
        return total;
    }
};

std::optional<YearEntry> entryOf(int year) {
    const int i = year - lunarTableFirstYear;
    if (i < 0 || i >= lunarYearCount) return std::nullopt;
    // Bits 17 and up hold the days from 1 January to the lunar new year, bits 13 to 16 the leap
    // month, and bits 0 to 12 the long-month flags, one per possible month.
    const std::uint32_t bits = lunarYears[i];
    return YearEntry{year, daysSinceEpoch({year, 1, 1}) + static_cast<long>(bits >> 17),
                     static_cast<int>(bits >> 13 & 0xf), bits & 0x1fff};
}

} // namespace

bool isValid(GregorianDate d) {
    return d.month >= 1 && d.month <= 12 && d.day >= 1 && d.day <= daysInMonth(d.year, d.month);
}

// The civil-from-days and days-from-civil algorithms on 400-year eras.
long daysSinceEpoch(GregorianDate d) {
    const long y = d.year - (d.month <= 2);
    // Floor division for years before 0, so yoe stays within 0..399.
    const long era = (y >= 0 ? y : y - 399) / 400;
    const long yoe = y - era * 400;
    // Days since 1 March of year y; counting from March puts February's variable length at the end
    // of the year.
    const long doy = (153 * (d.month + (d.month > 2 ? -3 : 9)) + 2) / 5 + d.day - 1;
    const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // Example, 1970-01-01: y = 1969, era = 4, yoe = 369, doy = 306, doe = 135080, and 4 * 146097 +
    // 135080 - 719468 = 0.
    return era * 146097 + doe - 719468;
}

GregorianDate fromDaysSinceEpoch(long z) {
    z += 719468;
    const long era = (z >= 0 ? z : z - 146096) / 146097;
    const long doe = z - era * 146097;
    const long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long mp = (5 * doy + 2) / 153;
    const int day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    const int month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    // January and February belong to the era year that began the March before, hence the added 1.
    return {static_cast<int>(yoe + era * 400 + (month <= 2)), month, day};
}

int firstLunarYear() {
    return lunarTableFirstYear;
}
int lastLunarYear() {
    return lunarTableFirstYear + lunarYearCount - 1;
}

GregorianDate firstLunarDay() {
    return fromDaysSinceEpoch(entryOf(firstLunarYear())->newYear);
}

GregorianDate lastLunarDay() {
    const YearEntry last = *entryOf(lastLunarYear());
    // The last day is the new-year day plus the year's length minus one.
    return fromDaysSinceEpoch(last.newYear + last.days() - 1);
}

std::optional<LunarDate> toLunar(GregorianDate date) {
    if (!isValid(date)) return std::nullopt;
    const long day = daysSinceEpoch(date);
    // The lunar year that holds the day began in the same Gregorian year or the one before.
    std::optional<YearEntry> entry = entryOf(date.year);
    // A January or February day before its year's new year falls back to the previous entry.
    // Before the first table year, both lookups fail.
    if (!entry || day < entry->newYear) entry = entryOf(date.year - 1);
    if (!entry || day < entry->newYear) return std::nullopt;
    long offset = day - entry->newYear;
    // Months are walked in order, leap month in place, taking off each month's length until the
    // offset falls inside one.
    for (int i = 0; i < entry->monthCount(); ++i) {
        if (offset < entry->lengthAt(i))
            return LunarDate{entry->year, entry->monthAt(i), static_cast<int>(offset) + 1, entry->leapAt(i)};
        offset -= entry->lengthAt(i);
    }
    return std::nullopt; // after the last lunar year of the table
}

std::optional<GregorianDate> toGregorian(LunarDate date) {
    const std::optional<YearEntry> entry = entryOf(date.year);
    if (!entry) return std::nullopt;
    const int index = entry->indexOf(date.month, date.leap);
    // Rejects a leap flag on an ordinary month and days past 29 in a short month.
    if (index < 0 || date.day < 1 || date.day > entry->lengthAt(index)) return std::nullopt;
    long day = entry->newYear + date.day - 1;
    for (int i = 0; i < index; ++i)
        day += entry->lengthAt(i);
    return fromDaysSinceEpoch(day);
}

std::optional<int> lunarMonthDays(int year, int month, bool leap) {
    const std::optional<YearEntry> entry = entryOf(year);
    if (!entry) return std::nullopt;
    const int index = entry->indexOf(month, leap);
    if (index < 0) return std::nullopt;
    return entry->lengthAt(index);
}

std::optional<int> lunarYearDays(int year) {
    const std::optional<YearEntry> entry = entryOf(year);
    if (!entry) return std::nullopt;
    return entry->days();
}

std::optional<int> leapMonth(int year) {
    const std::optional<YearEntry> entry = entryOf(year);
    if (!entry) return std::nullopt;
    return entry->leap;
}

std::string_view zodiac(int lunarYear) {
    // Year 4 of the common era was a year of the rat.
    const int i = ((lunarYear - 4) % 12 + 12) % 12;
    return animals[i];
}

std::string_view solarTermName(int k) {
    return k >= 0 && k < 24 ? termNames[k] : std::string_view();
}

std::optional<GregorianDate> solarTermDay(int year, int k) {
    const int i = year - solarTermFirstYear;
    if (i < 0 || i >= solarTermYearCount || k < 0 || k >= 24) return std::nullopt;
    // Two bits per term, at bits 2k and 2k + 1, give an offset of 0 to 3 that is added to the
    // term's base day.
    const int offset = static_cast<int>(solarTermDays[i] >> (2 * k) & 3);
    // Term k falls in month k / 2 + 1, so terms 0 and 1 fall in January and terms 22 and 23 in
    // December.
    return GregorianDate{year, k / 2 + 1, solarTermBaseDay[k] + offset};
}

std::string_view solarTerm(GregorianDate date) {
    if (!isValid(date)) return {};
    // Each month holds exactly two terms, the (2m-2)-th and the (2m-1)-th.
    for (int k = 2 * (date.month - 1); k < 2 * date.month; ++k)
        if (solarTermDay(date.year, k) == date) return termNames[k];
    return {};
}

} // namespace calendar
