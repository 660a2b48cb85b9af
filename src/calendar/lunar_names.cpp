/*
 * Turns a lunar month number with its leap flag, or a lunar day number, into its written name; a
 * number out of range answers an empty string.
 */
#include "calendar/lunar_names.h"

#include <array>

namespace calendar {

namespace {

constexpr std::array<const char*, 12> kMonths = {"正月", "二月", "三月", "四月", "五月", "六月",
                                                 "七月", "八月", "九月", "十月", "冬月", "腊月"};
constexpr std::array<const char*, 10> kUnits = {"一", "二", "三", "四", "五", "六", "七", "八", "九", "十"};

} // namespace

QString lunarMonthName(int month, bool leap) {
    if (month < 1 || month > 12) return {};
    return (leap ? QStringLiteral("闰") : QString()) + QString::fromUtf8(kMonths[month - 1]);
}

QString lunarDayName(int day) {
    if (day < 1 || day > 30) return {};
    // Multiples of ten are answered first: for them day % 10 - 1 would index kUnits at -1.
    if (day == 10) return QStringLiteral("初十");
    if (day == 20) return QStringLiteral("二十");
    if (day == 30) return QStringLiteral("三十");
    static constexpr std::array<const char*, 3> tens = {"初", "十", "廿"};
    // Day 21 takes tens[21 / 10], 廿, and kUnits[21 % 10 - 1], 一, giving 廿一; day 15 gives 十五.
    return QString::fromUtf8(tens[day / 10]) + QString::fromUtf8(kUnits[day % 10 - 1]);
}

} // namespace calendar
