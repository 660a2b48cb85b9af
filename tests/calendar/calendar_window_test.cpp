// CalendarWindow on the real main window: its layout, the info line, the leap label that
// follows the pointer, "转到今天" in both modes, the mode switch and its lifetime.
#include "app/frame.h"
#include "calendar/calendar_window.h"
#include "support/app_fixture.h"

#include <QApplication>
#include <QComboBox>
#include <QMouseEvent>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>
#include <QWindow>
#include <cstdlib>

// Readable dates in failure messages.
void PrintTo(const QDate& d, std::ostream* os) {
    *os << d.toString(Qt::ISODate).toStdString();
}

using calendar::CalendarWindow;
using calendar::LunarMonthCalendar;
using testing_support::AppFixture;

namespace {

class CalendarWindowTest : public AppFixture {
  protected:
    void SetUp() override { start(); }

    // Fixes the program clock at 09:30 of the given day before clicking the calendar button, so
    // the window takes that day as its today snapshot. It then returns the visible CalendarWindow
    // among the main window's children, which skips windows that are closed but not yet deleted.
    CalendarWindow& open(QDate today) {
        program.clock.setFixed(QDateTime(today, QTime(9, 30)));
        QTest::mouseClick(window->button("图形按钮_日历"), Qt::LeftButton);
        CalendarWindow* shown = nullptr;
        for (auto* w : window->findChildren<CalendarWindow*>())
            if (w->isVisible()) shown = w;
        EXPECT_NE(shown, nullptr);
        return *shown;
    }
    // Runs pending deferred deletions, so a window closed with WA_DeleteOnClose is really
    // destroyed. Checks that expect no CalendarWindow child need this, and it keeps closed windows
    // from piling up across loop iterations.
    static void forgetClosedWindows() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
    // Sends a button-less mouse move to the centre of the day's cell, as a moving pointer would.
    // The assertion stops on a day the grid does not show (empty rect), and it returns only from
    // hover, not from the test.
    static void hover(LunarMonthCalendar& grid, QDate day) {
        const QRect cell = grid.dayRect(day);
        ASSERT_FALSE(cell.isEmpty()) << day.toString(Qt::ISODate).toStdString();
        QMouseEvent move(QEvent::MouseMove, QPointF(cell.center()), QPointF(grid.mapToGlobal(cell.center())),
                         Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&grid, &move);
    }
    // Clicks inside the left end of 选择框_农历公历 at half its height, which toggles its checked state
    // and with it the mode (see the mode-switch test).
    static void clickMode(CalendarWindow& w) {
        QTest::mouseClick(w.选择框_农历公历, Qt::LeftButton, {}, QPoint(6, w.选择框_农历公历->height() / 2));
    }
    // Label texts are turned into std::string so EXPECT_EQ compares them with the UTF-8 literals
    // and prints both readably on failure.
    static std::string info(CalendarWindow& w) { return w.标签_信息->text().toStdString(); }
    static std::string leap(CalendarWindow& w) { return w.标签_是否润月->text().toStdString(); }
};

} // namespace

TEST_F(CalendarWindowTest, OpensOwnedFixedAndCentredOverTheMainWindow) {
    // An uneven main-window position makes a centred calendar distinguishable from a default
    // placement.
    window->move(37, 21);
    CalendarWindow& w = open(QDate(2024, 2, 4));
    EXPECT_EQ(w.parentWidget(), window.get()) << "owned by MainWindow";
    ASSERT_NE(w.windowHandle(), nullptr);
    EXPECT_EQ(w.windowHandle()->transientParent(), window->windowHandle());
    EXPECT_EQ(w.windowType(), Qt::Tool) << "an owned window without a task-bar button";
    EXPECT_EQ(w.windowModality(), Qt::NonModal);
    EXPECT_TRUE(w.testAttribute(Qt::WA_DeleteOnClose));
    EXPECT_EQ(w.windowTitle(), "日历—公历模式");
    // frameGeometry includes the window frame, so this size depends on the platform's decorations
    // as well as on the fixed client size.
    EXPECT_EQ(w.frameGeometry().size(), QSize(371, 343));
    EXPECT_EQ(w.minimumSize(), w.maximumSize()) << "not resizable";
    const Qt::WindowFlags flags = w.windowFlags();
    EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowContextHelpButtonHint));
    // Compares against the app::centredPosition helper applied to both frame rectangles, so the
    // test follows whatever rounding that helper uses.
    EXPECT_EQ(w.pos(), app::centredPosition(w.frameGeometry(), window->frameGeometry()));
    const QList<QSize> iconSizes = w.windowIcon().availableSizes();
    EXPECT_TRUE(iconSizes.contains(QSize(64, 64)));
    EXPECT_TRUE(iconSizes.contains(QSize(48, 48)));

    // Each row holds a control with its expected object name, parent, geometry and text. Text is
    // read from the control itself and checked against texts[] by index, so the two arrays must
    // stay in the same order.
    const struct {
        QWidget* control;
        const char* name;
        QWidget* parent;
        QRect geometry;
        QString text;
    } controls[] = {
        {w.农历月历, "农历月历", &w, {0, 0, 365, 262}, {}},
        {w.分组框1, "分组框1", &w, {0, 258, 365, 56}, w.分组框1->title()},
        {w.按钮1, "按钮1", w.分组框1, {89, 9, 56, 21}, w.按钮1->text()},
        {w.标签_是否润月, "标签_是否润月", w.分组框1, {154, 13, 129, 16}, {}},
        {w.标签_信息, "标签_信息", w.分组框1, {5, 38, 354, 14}, {}},
        {w.选择框_农历公历, "选择框_农历公历", &w, {5, 267, 80, 24}, w.选择框_农历公历->text()},
    };
    // Index-aligned with controls: the grid and both labels have no text checked here, 分组框1 must
    // have an empty title, and the last two are the captions of 按钮1 and 选择框_农历公历.
    const QString texts[] = {{}, "", "转到今天", {}, {}, "切换为农历"};
    for (std::size_t i = 0; i < std::size(controls); ++i) {
        const auto& c = controls[i];
        EXPECT_EQ(c.control->objectName(), c.name);
        EXPECT_EQ(c.control->parentWidget(), c.parent) << c.name;
        EXPECT_EQ(c.control->geometry(), c.geometry) << c.name;
        EXPECT_EQ(c.text, texts[i]) << c.name;
        EXPECT_TRUE(c.control->isVisible()) << c.name;
    }
    // The check box (y 267–291) overlaps 分组框1 (y 258–314), so childAt at its centre proves the box
    // is stacked above the group box and receives clicks.
    EXPECT_EQ(w.childAt(w.选择框_农历公历->geometry().center()), w.选择框_农历公历)
        << "the check box lies on top of the group box";
    EXPECT_FALSE(w.选择框_农历公历->isChecked());
    // displayMode 1 goes with the Gregorian title and unticked box; the lunar mode is 0 (see the
    // mode-switch test).
    EXPECT_EQ(w.农历月历->displayMode(), 1);
    EXPECT_EQ(w.农历月历->chosenDate(), QDate(2024, 2, 4)) << "starts on the program's today";
}

TEST_F(CalendarWindowTest, TheInfoLineDescribesTheChosenDay) {
    const struct {
        QDate day;
        const char* info;
        const char* leap;
    } cases[] = {
        // Before the lunar new year of 2024 the day is still in the year of the rabbit.
        {{2024, 2, 4}, "属相：兔  节气：立春  本月天数：30  本年天数：384", "是否闰月：不闰月"},
        {{2024, 2, 5}, "属相：兔  节气：  本月天数：30  本年天数：384", "是否闰月：不闰月"},
        {{2020, 6, 1}, "属相：鼠  节气：  本月天数：29  本年天数：384", "是否闰月：闰月"},
        {{2100, 12, 31}, "属相：猴  节气：  本月天数：29  本年天数：354", "是否闰月：不闰月"},
    };
    // Each case opens a fresh window whose snapshot is that day, then closes and deletes it, so
    // only one CalendarWindow lives at a time. For 2024-02-04 the lunar date is still 2023's
    // twelfth month (30 days) and 2023 has 384 days. 2020-06-01 lies in 2020's leap fourth month
    // (29 days), hence 闰月.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.day.toString(Qt::ISODate).toStdString());
        CalendarWindow& w = open(c.day);
        EXPECT_EQ(info(w), c.info);
        EXPECT_EQ(leap(w), c.leap);
        w.close();
        forgetClosedWindows();
    }
}

TEST_F(CalendarWindowTest, TheInfoLineFollowsTheSelection) {
    CalendarWindow& w = open(QDate(2024, 2, 5));
    // Clicks the centre of the cell dayRect reports, so the click lands on that day whatever the
    // grid's layout.
    QTest::mouseClick(w.农历月历, Qt::LeftButton, {}, w.农历月历->dayRect(QDate(2024, 2, 19)).center());
    EXPECT_EQ(w.农历月历->chosenDate(), QDate(2024, 2, 19));
    // 2024-02-19 is after the lunar new year of 2024-02-10, so the animal is 龙. The year has 354
    // days because 2024 has no leap month, and 雨水 falls on that day.
    EXPECT_EQ(info(w), "属相：龙  节气：雨水  本月天数：29  本年天数：354");
}

TEST_F(CalendarWindowTest, TheLeapLabelFollowsThePointerUntilTheNextRefresh) {
    // April 2023: the leap second month runs to the 19th, the third month starts on the 20th.
    CalendarWindow& w = open(QDate(2023, 4, 25));
    // Captured to prove that hovering changes only the leap label.
    const std::string infoBefore = info(w);
    EXPECT_EQ(leap(w), "是否闰月：不闰月");
    const struct {
        QDate day;
        const char* leap;
    } moves[] = {
        {{2023, 4, 10}, "是否闰月：闰月"},
        {{2023, 4, 19}, "是否闰月：闰月"},
        {{2023, 4, 20}, "是否闰月：不闰月"},
        {{2023, 4, 11}, "是否闰月：闰月"},
    };
    // The moves go into the leap month (10th, 19th), out of it (20th) and back (11th), so the
    // label must follow the pointer in both directions.
    for (const auto& m : moves) {
        hover(*w.农历月历, m.day);
        EXPECT_EQ(leap(w), m.leap) << m.day.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(info(w), infoBefore) << "hovering does not touch the info line";
    }
    // After a Leave event the label keeps the last hovered day's value, the leap 11th, rather than
    // reverting.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(w.农历月历, &leave);
    EXPECT_EQ(leap(w), "是否闰月：闰月") << "leaving the grid keeps the label";
    EXPECT_EQ(w.农历月历->chosenDate(), QDate(2023, 4, 25));

    // Clicking 按钮1 refreshes from the chosen day, 2023-04-25, which lies in the ordinary third
    // month.
    QTest::mouseClick(w.按钮1, Qt::LeftButton);
    EXPECT_EQ(leap(w), "是否闰月：不闰月") << "the next refresh shows the chosen day's again";
}

TEST_F(CalendarWindowTest, GoToTodayReturnsToTheSnapshotInBothModes) {
    // Each case moves away from today by year steps and/or month clicks, in one mode, and 按钮1 must
    // come back. For 2024-02-09 (lunar 2023/12/30) one lunar month ahead reaches 2024's first
    // month of 29 days, which cuts the day. Returning must still restore the 30th.
    const struct {
        const char* what;
        QDate today;
        bool lunarMode;
        int yearStep;
        int monthSteps;
    } cases[] = {
        {"Gregorian mode, another year", {2024, 2, 4}, false, -3, 0},
        {"Gregorian mode, other months", {2024, 2, 29}, false, 0, 5},
        {"lunar mode, another lunar year", {2024, 2, 4}, true, 7, 0},
        {"lunar mode, through a leap month", {2023, 3, 10}, true, 0, 2},
        {"lunar mode, today in a leap month", {2023, 4, 10}, true, 1, -1},
        {"lunar mode, the 30th of a month", {2024, 2, 9}, true, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CalendarWindow& w = open(c.today);
        const std::string infoAtStart = info(w);
        LunarMonthCalendar& grid = *w.农历月历;
        // Today's lunar fields are recorded before any move, so the return is checked on the lunar
        // side as well as by the Gregorian date.
        const int lunar[] = {grid.lunarYear(), grid.lunarMonth(), grid.lunarDay()};
        if (c.lunarMode) clickMode(w);
        // Moving the clock after opening proves 按钮1 uses the snapshot taken when the window
        // opened. Reading the clock instead would land on 2031-07-07.
        program.clock.setFixed(QDateTime(QDate(2031, 7, 7), QTime(1, 0))); // the snapshot is kept
        if (c.yearStep) grid.yearChooser()->stepBy(c.yearStep);
        for (int i = 0; i < std::abs(c.monthSteps); ++i)
            QTest::mouseClick(c.monthSteps > 0 ? grid.nextButton() : grid.previousButton(), Qt::LeftButton);
        // Guards that the moves really left today; otherwise the return check would prove nothing.
        ASSERT_NE(grid.chosenDate(), c.today);

        QTest::mouseClick(w.按钮1, Qt::LeftButton);
        EXPECT_EQ(grid.chosenDate(), c.today);
        EXPECT_EQ(grid.lunarYear(), lunar[0]);
        EXPECT_EQ(grid.lunarMonth(), lunar[1]);
        EXPECT_EQ(grid.lunarDay(), lunar[2]);
        EXPECT_EQ(info(w), infoAtStart);
        // The lunar cases ticked the box, which sets mode 0. Going back to today must not reset it
        // to 1.
        EXPECT_EQ(grid.displayMode(), c.lunarMode ? 0 : 1) << "the mode stays";
        w.close();
        forgetClosedWindows();
    }
}

TEST_F(CalendarWindowTest, TheModeSwitchOnlyChangesModeAndTitle) {
    // 2023-04-10 is the 20th of 2023's leap second month, so the lunar month chooser later shows
    // 闰二月.
    CalendarWindow& w = open(QDate(2023, 4, 10));
    const std::string infoBefore = info(w);
    const std::string leapBefore = leap(w);
    const struct {
        bool ticked;
        int mode;
        const char* title;
    } cases[] = {{true, 0, "日历—农历模式"}, {false, 1, "日历—公历模式"}, {true, 0, "日历—农历模式"}};
    // Three clicks tick, untick and tick again. Each click changes only mode, title and box state,
    // never the chosen day or the two labels.
    for (const auto& c : cases) {
        clickMode(w);
        EXPECT_EQ(w.选择框_农历公历->isChecked(), c.ticked);
        EXPECT_EQ(w.农历月历->displayMode(), c.mode);
        EXPECT_EQ(w.windowTitle(), c.title);
        EXPECT_EQ(w.农历月历->chosenDate(), QDate(2023, 4, 10));
        EXPECT_EQ(info(w), infoBefore);
        EXPECT_EQ(leap(w), leapBefore);
    }
    EXPECT_EQ(w.农历月历->monthChooser()->currentText(), "闰二月") << "lunar mode shows the lunar month";
}

TEST_F(CalendarWindowTest, EscapeDestroysTheWindowAndTheNextOpeningMakesANewOne) {
    CalendarWindow& first = open(QDate(2024, 2, 4));
    clickMode(first);
    QTest::keyClick(first.农历月历, Qt::Key_Escape); // the grid passes Esc on to its window
    // Esc hides the window, and WA_DeleteOnClose schedules its deletion, which forgetClosedWindows
    // then carries out. first must not be used after that.
    EXPECT_FALSE(first.isVisible());
    forgetClosedWindows();
    EXPECT_TRUE(window->findChildren<CalendarWindow*>().isEmpty());

    CalendarWindow& second = open(QDate(2025, 6, 1));
    // The first window had been switched to lunar mode, yet the new one starts unticked with the
    // Gregorian title.
    EXPECT_EQ(second.windowTitle(), "日历—公历模式") << "it always opens in Gregorian mode";
    EXPECT_FALSE(second.选择框_农历公历->isChecked());
    EXPECT_EQ(second.农历月历->chosenDate(), QDate(2025, 6, 1)) << "a new snapshot";
    // One month forward and then 按钮1 must return to the new snapshot, not to the first window's
    // 2024-02-04.
    QTest::mouseClick(second.农历月历->nextButton(), Qt::LeftButton);
    QTest::mouseClick(second.按钮1, Qt::LeftButton);
    EXPECT_EQ(second.农历月历->chosenDate(), QDate(2025, 6, 1));
}

TEST_F(CalendarWindowTest, TheButtonBringsTheOpenWindowBackInsteadOfASecondOne) {
    CalendarWindow& first = open(QDate(2024, 2, 4));
    first.showMinimized();
    // Clicking the button while the window is minimized must restore and return the same object
    // rather than create a second CalendarWindow.
    CalendarWindow& again = open(QDate(2024, 2, 4));
    EXPECT_EQ(&again, &first);
    EXPECT_FALSE(again.isMinimized());
    EXPECT_EQ(window->findChildren<CalendarWindow*>().size(), 1);

    first.close(); // closed but not yet deleted: the next click makes a new window
    CalendarWindow& fresh = open(QDate(2024, 2, 4));
    // first is still a child until deferred deletion runs, yet open() picks only the visible
    // window, which is the newly created one.
    EXPECT_NE(&fresh, &first);
}
