#pragma once
// How lunar months and days are written on the calendar: 正月 … 腊月 (闰 before a leap month),
// 初一 … 三十.
#include <QString>

namespace calendar {

QString lunarMonthName(int month, bool leap);
QString lunarDayName(int day);

} // namespace calendar
