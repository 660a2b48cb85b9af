// The lunar month calendar on its own: the names it writes, its choosers in both modes (leap
// months included), the two ends of its range, its setters and its notifications.
#include "calendar/lunar_month_calendar.h"
#include "calendar/lunar_names.h"

#include <QApplication>
#include <QComboBox>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>
#include <functional>
#include <gtest/gtest.h>

using calendar::LunarMonthCalendar;

namespace {

std::string iso(QDate d) {
    return d.toString(Qt::ISODate).toStdString();
}

// Plain aggregate with a defaulted ==, so EXPECT_EQ compares year, month, day and leap flag at
// once.
struct Lunar {
    int year, month, day;
    bool leap;
    bool operator==(const Lunar&) const = default;
};

Lunar lunarOf(const LunarMonthCalendar& c) {
    return {c.lunarYear(), c.lunarMonth(), c.lunarDay(), c.isLeapMonth()};
}

// Takes a point rather than a date, so a test can also point at areas of the grid that hold no
// day.
void hover(LunarMonthCalendar& grid, QPoint at) {
    QMouseEvent move(QEvent::MouseMove, QPointF(at), QPointF(grid.mapToGlobal(at)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&grid, &move);
}

void chooseMonth(LunarMonthCalendar& grid, const QString& text) {
    QComboBox* months = grid.monthChooser();
    // Finds the item by its shown text, so the test depends on labels such as "12月" or "闰四月". The
    // assertion returns only from chooseMonth.
    const int index = months->findText(text);
    ASSERT_GE(index, 0) << text.toStdString();
    emit months->activated(index); // what picking an item from the list raises
}

class LunarMonthCalendarTest : public ::testing::Test {
  protected:
    // The grid starts on 2023-04-10, the 20th of 2023's leap second month. SetUp gives it the size
    // it has in the calendar window and shows it, so dayRect and mouse events work.
    LunarMonthCalendar grid{QDate(2023, 4, 10)};
    void SetUp() override {
        grid.resize(365, 262);
        grid.show();
    }
};

} // namespace

TEST(LunarNames, MonthsAndDays) {
    const struct {
        int day;
        const char* name;
    } days[] = {{1, "初一"},  {9, "初九"},  {10, "初十"}, {11, "十一"}, {19, "十九"}, {20, "二十"},
                {21, "廿一"}, {29, "廿九"}, {30, "三十"}, {0, ""},      {31, ""}};
    // Day 0 and day 31 are not lunar days and give an empty name, as month 13 does below.
    for (const auto& d : days)
        EXPECT_EQ(calendar::lunarDayName(d.day), QString(d.name)) << d.day;
    const struct {
        int month;
        bool leap;
        const char* name;
    } months[] = {{1, false, "正月"},  {4, true, "闰四月"}, {10, false, "十月"},
                  {11, false, "冬月"}, {12, false, "腊月"}, {13, false, ""}};
    for (const auto& m : months)
        EXPECT_EQ(calendar::lunarMonthName(m.month, m.leap), QString(m.name)) << m.month;
}

TEST_F(LunarMonthCalendarTest, GregorianChoosersStepYearsAndMonthsCuttingTheDay) {
    // From 2024-01-31, month steps keep the day where the month allows and cut it otherwise:
    // February 2024 has 29 days, so the 29th. A year step to 2025 cuts it to 28, and the cut day
    // stays 28 even in December.
    grid.setChosenDate(QDate(2024, 1, 31));
    EXPECT_EQ(grid.monthChooser()->count(), 12);
    EXPECT_EQ(grid.monthChooser()->currentText(), "1月");
    EXPECT_EQ(grid.yearChooser()->text(), "2024年");
    QTest::mouseClick(grid.nextButton(), Qt::LeftButton);
    EXPECT_EQ(iso(grid.chosenDate()), "2024-02-29");
    grid.yearChooser()->stepBy(1);
    EXPECT_EQ(iso(grid.chosenDate()), "2025-02-28");
    chooseMonth(grid, "12月");
    EXPECT_EQ(iso(grid.chosenDate()), "2025-12-28");
    // Stepping past December moves to January of the next year, and the year chooser follows.
    QTest::mouseClick(grid.nextButton(), Qt::LeftButton);
    EXPECT_EQ(iso(grid.chosenDate()), "2026-01-28");
    EXPECT_EQ(grid.yearChooser()->value(), 2026);
    QTest::mouseClick(grid.previousButton(), Qt::LeftButton);
    EXPECT_EQ(iso(grid.chosenDate()), "2025-12-28");
}

TEST_F(LunarMonthCalendarTest, LunarChoosersStepThroughLeapMonths) {
    grid.setDisplayMode(0);
    EXPECT_EQ(iso(grid.chosenDate()), "2023-04-10") << "switching the mode does not move the selection";
    EXPECT_EQ(grid.yearChooser()->value(), 2023);
    // In lunar mode 2023 offers 13 months, with the leap second month placed right after the
    // second.
    QStringList months;
    for (int i = 0; i < grid.monthChooser()->count(); ++i)
        months << grid.monthChooser()->itemText(i);
    EXPECT_EQ(months.join(" ").toStdString(),
              "正月 二月 闰二月 三月 四月 五月 六月 七月 八月 九月 十月 冬月 腊月");

    grid.setChosenDate(QDate(2033, 12, 21)); // 2033, eleventh month, 30th
    const struct {
        QToolButton* button;
        Lunar lunar;
        const char* shown;
    } steps[] = {
        {grid.nextButton(), {2033, 11, 29, true}, "闰冬月"}, // the leap month has 29 days
        {grid.nextButton(), {2033, 12, 29, false}, "腊月"},
        {grid.nextButton(), {2034, 1, 29, false}, "正月"},
        {grid.previousButton(), {2033, 12, 29, false}, "腊月"},
        {grid.previousButton(), {2033, 11, 29, true}, "闰冬月"},
        {grid.previousButton(), {2033, 11, 29, false}, "冬月"},
    };
    // 2033's eleventh month has 30 days but its leap eleventh has 29, so the day is cut to 29. It
    // then stays 29 through later months and back again.
    for (const auto& s : steps) {
        QTest::mouseClick(s.button, Qt::LeftButton);
        EXPECT_EQ(lunarOf(grid), s.lunar) << s.shown;
        EXPECT_EQ(grid.monthChooser()->currentText(), s.shown);
        EXPECT_EQ(grid.yearChooser()->value(), s.lunar.year);
    }

    grid.setChosenDate(QDate(2020, 6, 1)); // 2020, leap fourth month, 10th
    // Switching between the ordinary and leap fourth month of 2020 keeps the 10th.
    chooseMonth(grid, "四月");
    EXPECT_EQ(lunarOf(grid), (Lunar{2020, 4, 10, false}));
    chooseMonth(grid, "闰四月");
    EXPECT_EQ(lunarOf(grid), (Lunar{2020, 4, 10, true}));
    // 2023's leap month is the second, so the leap flag is dropped. Lunar 2023/4/10 is 2023-05-28:
    // 3/1 is 04-20, the third month has 29 days, so 4/1 is 05-19 and the 10th is 05-28.
    grid.yearChooser()->stepBy(3); // 2023 has no leap fourth month
    EXPECT_EQ(lunarOf(grid), (Lunar{2023, 4, 10, false}));
    EXPECT_EQ(iso(grid.chosenDate()), "2023-05-28");
}

// The choosers stop at the first and last whole Gregorian month of the table: January 1900
// (its days before the lunar new year have no lunar date) and January 2101 (no solar terms)
// cannot be chosen, in either mode.
TEST_F(LunarMonthCalendarTest, TheChoosersOfferOnlyDaysOfTheTable) {
    const QDate first = LunarMonthCalendar::firstDay();
    const QDate last = LunarMonthCalendar::lastDay();
    EXPECT_EQ(iso(first), "1900-02-01");
    EXPECT_EQ(iso(last), "2100-12-31");
    QSignalSpy moved(&grid, &LunarMonthCalendar::selectionChanged);
    // 2101-01-28 has a lunar date in the table but lies after lastDay, so it is refused like the
    // invalid QDate().
    for (const QDate outside : {first.addDays(-1), last.addDays(1), QDate(2101, 1, 28), QDate()}) {
        EXPECT_FALSE(grid.setChosenDate(outside)) << iso(outside);
        EXPECT_EQ(iso(grid.chosenDate()), "2023-04-10");
    }
    EXPECT_EQ(moved.count(), 0);

    // Each row sets a mode and a day, steps the year five toward the nearer end, then clicks month
    // steps until that button disables. In the Gregorian 1901-01-15 row, the year clamps at 1900,
    // January 1900 is not offered, and the date moves to 1900-02-01, leaving 11 months
    // (February–December).
    const struct {
        int mode;
        QDate day;
        QDate afterYearStep; // after stepping the year chooser toward the end
        const char* endMonth; // the month chooser at the end
        int months;           // and how many months it offers there
        QDate end;            // the day the month steps end on
    } ends[] = {
        {1, {2100, 5, 31}, {2100, 5, 31}, "12月", 12, {2100, 12, 30}},
        {1, {1901, 1, 15}, {1900, 2, 1}, "2月", 11, {1900, 2, 1}},
        {0, {2100, 3, 1}, {2100, 3, 1}, "腊月", 12, {2100, 12, 31}},
        {0, {1900, 3, 1}, {1900, 3, 1}, "正月", 13, {1900, 2, 1}},
    };
    for (const auto& e : ends) {
        SCOPED_TRACE(iso(e.day));
        grid.setDisplayMode(e.mode);
        ASSERT_TRUE(grid.setChosenDate(e.day));
        EXPECT_EQ(grid.yearChooser()->minimum(), 1900);
        EXPECT_EQ(grid.yearChooser()->maximum(), 2100);
        // Rows starting in 2100 move toward the later end, rows starting in 1900 or 1901 toward
        // the earlier one.
        const bool upward = e.day.year() >= 2000;
        grid.yearChooser()->stepBy(upward ? 5 : -5);
        EXPECT_EQ(iso(grid.chosenDate()), iso(e.afterYearStep));
        QToolButton* towardEnd = upward ? grid.nextButton() : grid.previousButton();
        // Capped at 20 clicks so the loop ends even if the button never disables.
        for (int i = 0; i < 20 && towardEnd->isEnabled(); ++i)
            QTest::mouseClick(towardEnd, Qt::LeftButton);
        EXPECT_FALSE(towardEnd->isEnabled());
        EXPECT_EQ(iso(grid.chosenDate()), iso(e.end));
        EXPECT_EQ(grid.monthChooser()->currentText(), e.endMonth);
        EXPECT_EQ(grid.monthChooser()->count(), e.months);
    }
    // Lunar days outside the range are refused by the day setter, and the month chooser moves
    // to the nearest day that can be chosen.
    grid.setDisplayMode(0);
    ASSERT_TRUE(grid.setChosenDate(QDate(1900, 2, 10)));
    // 1900-02-10 lies in 1900's first month, whose 1st (1900-01-31) precedes firstDay, so it is
    // refused although the table covers it.
    EXPECT_FALSE(grid.setLunarDay(1)) << "1900-01-31";
    ASSERT_TRUE(grid.setChosenDate(QDate(2100, 12, 31)));
    // Day 2 of 2100's twelfth month would be 2101-01-01, past lastDay.
    EXPECT_FALSE(grid.setLunarDay(2)) << "2101-01-01";
    ASSERT_TRUE(grid.setChosenDate(QDate(2100, 11, 20)));
    // Choosing 腊月 cannot keep a day beyond 2100-12-31, so the selection moves to that day, the
    // last one the choosers offer.
    chooseMonth(grid, "腊月");
    EXPECT_EQ(iso(grid.chosenDate()), "2100-12-31");

    // Days of the grid before the first day are neither chosen by a click nor reported.
    grid.setDisplayMode(1);
    grid.setChosenDate(first);
    QSignalSpy hovered(&grid, &LunarMonthCalendar::dayHovered);
    // The grid shows days before firstDay (the rect is not empty). Clicking and hovering there
    // must neither move the selection nor raise dayHovered.
    const QRect before = grid.dayRect(first.addDays(-1));
    ASSERT_FALSE(before.isEmpty());
    QTest::mouseClick(&grid, Qt::LeftButton, {}, before.center());
    hover(grid, before.center());
    EXPECT_EQ(grid.chosenDate(), first);
    EXPECT_EQ(hovered.count(), 0);
}

TEST_F(LunarMonthCalendarTest, LunarSettersMoveTheSelectionOrRefuse) {
    // The cases run in order, each starting from the state the previous one left, beginning at
    // 2023's leap 2/20. In 2024, which has no leap month, the leap flag is dropped and 2024/2/20
    // is 2024-03-29.
    QSignalSpy moved(&grid, &LunarMonthCalendar::selectionChanged);
    const struct {
        const char* what;
        std::function<bool()> set;
        bool accepted;
        Lunar after;
        const char* gregorian;
    } cases[] = {
        {"another year keeps month and day",
         [&] { return grid.setLunarYear(2024); },
         true,
         {2024, 2, 20, false},
         "2024-03-29"},
        {"back to a year with that leap month",
         [&] { return grid.setLeapMonth(true); },
         false,
         {2024, 2, 20, false},
         "2024-03-29"},
        {"the year of the leap second month",
         [&] { return grid.setLunarYear(2023); },
         true,
         {2023, 2, 20, false},
         "2023-03-11"},
        {"its leap month", [&] { return grid.setLeapMonth(true); }, true, {2023, 2, 20, true}, "2023-04-10"},
        {"a 30th the leap month lacks",
         [&] { return grid.setLunarDay(30); },
         false,
         {2023, 2, 20, true},
         "2023-04-10"},
        {"a day of it", [&] { return grid.setLunarDay(29); }, true, {2023, 2, 29, true}, "2023-04-19"},
        {"an ordinary month",
         [&] { return grid.setLunarMonth(3); },
         true,
         {2023, 3, 29, false},
         "2023-05-18"},
        {"no month 13", [&] { return grid.setLunarMonth(13); }, false, {2023, 3, 29, false}, "2023-05-18"},
        {"no year before the table",
         [&] { return grid.setLunarYear(1899); },
         false,
         {2023, 3, 29, false},
         "2023-05-18"},
        {"the twelfth month",
         [&] { return grid.setLunarMonth(12); },
         true,
         {2023, 12, 29, false},
         "2024-02-08"},
        {"its 30th", [&] { return grid.setLunarDay(30); }, true, {2023, 12, 30, false}, "2024-02-09"},
        {"a year whose twelfth month has 29 days",
         [&] { return grid.setLunarYear(2024); },
         true,
         {2024, 12, 29, false},
         "2025-01-28"},
    };
    for (const auto& c : cases) {
        // An accepted setter must raise at least one selectionChanged, checked with GT rather than
        // an exact count; a refused one must raise none.
        const int before = static_cast<int>(moved.count());
        EXPECT_EQ(c.set(), c.accepted) << c.what;
        EXPECT_EQ(lunarOf(grid), c.after) << c.what;
        EXPECT_EQ(iso(grid.chosenDate()), c.gregorian) << c.what;
        if (c.accepted) {
            EXPECT_GT(moved.count(), before) << c.what;
        } else {
            EXPECT_EQ(moved.count(), before) << c.what << ": a refusal raises nothing";
        }
    }
    // The final selection is 2024/12/29 = 2025-01-28: no term that day, the animal of lunar 2024,
    // a 29-day month and a 354-day year.
    EXPECT_EQ(grid.solarTerm(), "");
    EXPECT_EQ(grid.zodiac(), "龙");
    EXPECT_EQ(grid.monthDays(), 29);
    EXPECT_EQ(grid.yearDays(), 354);
}

TEST_F(LunarMonthCalendarTest, ThePointerReportsEachNewDayOnce) {
    QSignalSpy hovered(&grid, &LunarMonthCalendar::dayHovered);
    // The grid of April 2023 starts on Monday 27 March.
    EXPECT_EQ(grid.dayRect(QDate(2023, 3, 27)).topLeft(),
              QPoint(0, LunarMonthCalendar::kHeaderHeight + LunarMonthCalendar::kWeekdayHeight));
    const QRect leapDay = grid.dayRect(QDate(2023, 4, 19));
    const QRect ordinaryDay = grid.dayRect(QDate(2023, 4, 20));
    hover(grid, leapDay.center());
    hover(grid, leapDay.center() + QPoint(3, 3)); // still the same day
    hover(grid, ordinaryDay.center());
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&grid, &leave);
    hover(grid, ordinaryDay.center()); // back onto it after leaving the grid
    hover(grid, QPoint(10, 10));       // the choosers' row is no day
    // A second move within the same day reports nothing. After Leave the same day is reported
    // again, and the choosers' row reports nothing, so three signals remain.
    ASSERT_EQ(hovered.count(), 3);
    // The signal's arguments are year, month, day and leap flag: 2023-04-19 is leap 2/29 and
    // 2023-04-20 is 3/1.
    const QList<QVariant> expected[] = {{2023, 2, 29, true}, {2023, 3, 1, false}, {2023, 3, 1, false}};
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(hovered.at(i), expected[i]) << i;
    EXPECT_EQ(iso(grid.chosenDate()), "2023-04-10") << "hovering selects nothing";

    QTest::mouseClick(&grid, Qt::LeftButton, {}, grid.dayRect(QDate(2023, 5, 1)).center());
    // A day of the next month shown in the grid is selected by a click, even though it lies
    // outside April.
    EXPECT_EQ(iso(grid.chosenDate()), "2023-05-01") << "a day of the next month shown in the grid";
}

TEST_F(LunarMonthCalendarTest, KeysMoveTheSelection) {
    const struct {
        Qt::Key key;
        int mode;
        const char* after;
    } keys[] = {
        {Qt::Key_Right, 1, "2023-04-11"},    {Qt::Key_Down, 1, "2023-04-18"},
        {Qt::Key_Left, 1, "2023-04-17"},     {Qt::Key_Up, 1, "2023-04-10"},
        {Qt::Key_PageDown, 1, "2023-05-10"}, {Qt::Key_PageUp, 1, "2023-04-10"},
        {Qt::Key_PageUp, 0, "2023-03-11"}, // lunar mode: from the leap second month to the ordinary one
    };
    // Keys apply in sequence from 2023-04-10. Right and Left move one day, Down and Up seven days,
    // PageDown and PageUp one month. In lunar mode PageUp goes from leap 2/20 to the ordinary
    // 2/20.
    for (const auto& k : keys) {
        grid.setDisplayMode(k.mode);
        QTest::keyClick(&grid, k.key);
        EXPECT_EQ(iso(grid.chosenDate()), k.after) << k.key;
    }
}
