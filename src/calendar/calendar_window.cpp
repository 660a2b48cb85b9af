/*
 * Builds the calendar tool window around a LunarMonthCalendar, with a fact line, a leap-month
 * label, a button that returns to the day captured at construction, and a checkbox that switches
 * between lunar and Gregorian stepping. Every selectionChanged from the calendar rewrites the fact
 * line and the leap label, while hovering a day changes only the leap label. The outer size stays
 * fixed because the client area shrinks once the platform frame margins are known.
 * openCalendarWindow reuses a visible instance under the main window before it creates another.
 */
#include "calendar/calendar_window.h"
#include "platform/widgets/small_window.h"

#include "app/commands.h"
#include "app/frame.h"
#include "app/main_window.h"

#include <QKeyEvent>
#include <QMoveEvent>
#include <QWindow>

namespace calendar {

namespace {

const char* const kTitleGregorian = "日历—公历模式";
const char* const kTitleLunar = "日历—农历模式";

QIcon calendarIcon() {
    QIcon icon;
    icon.addFile(":/calendar/icon-64.png", QSize(64, 64));
    icon.addFile(":/calendar/icon-48.png", QSize(48, 48));
    return icon;
}

} // namespace

CalendarWindow::CalendarWindow(app::Program& program, QWidget* owner)
    : QWidget(owner, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                         Qt::MSWindowsFixedSizeDialogHint) {
    platform::closeOnEscape(*this);
    setObjectName("CalendarWindow");
    // Deletion after closing is deferred, so a closed window stays a child for a while;
    // openCalendarWindow skips such hidden children.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(kTitleGregorian);
    // Starts at the full outer size; fitToFrame later takes the frame margins off it.
    setFixedSize(kOuterWidth, kOuterHeight);
    QFont small = font();
    small.setPixelSize(12);
    setFont(small);

    // Opens on the clock's current date, which the calendar clamps into its own range.
    农历月历 = new LunarMonthCalendar(program.clock.now().date(), this);
    农历月历->setGeometry(0, 0, 365, 262);

    分组框1 = new QGroupBox(this);
    分组框1->setObjectName("分组框1");
    分组框1->setGeometry(0, 258, 365, 56);

    按钮1 = new QPushButton("转到今天", 分组框1);
    按钮1->setObjectName("按钮1");
    按钮1->setGeometry(89, 9, 56, 21);

    标签_是否润月 = new QLabel(分组框1);
    标签_是否润月->setObjectName("标签_是否润月");
    标签_是否润月->setGeometry(154, 13, 129, 16);

    标签_信息 = new QLabel(分组框1);
    标签_信息->setObjectName("标签_信息");
    标签_信息->setGeometry(5, 38, 354, 14);

    // A sibling of the group box lying on it, left of the button.
    选择框_农历公历 = new QCheckBox("切换为农历", this);
    选择框_农历公历->setObjectName("选择框_农历公历");
    选择框_农历公历->setGeometry(5, 267, 80, 24);

    // Any change of the chosen day, whether by click, key, chooser or goToToday, ends up here.
    connect(农历月历, &LunarMonthCalendar::selectionChanged, this, [this] { refresh(); });
    connect(农历月历, &LunarMonthCalendar::dayHovered, this,
            [this](int, int, int, bool leap) { showLeap(leap); });
    connect(按钮1, &QPushButton::clicked, this, [this] { goToToday(); });
    connect(选择框_农历公历, &QCheckBox::clicked, this, [this] { onModeClicked(); });

    // Read once after the calendar has clamped its start day, so a window left open past midnight
    // still returns to the day it opened on.
    rememberedDate_ = 农历月历->chosenDate();
    rememberedLunarYear_ = 农历月历->lunarYear();
    rememberedLunarMonth_ = 农历月历->lunarMonth();
    rememberedLunarDay_ = 农历月历->lunarDay();
    rememberedLeap_ = 农历月历->isLeapMonth();
    setWindowIcon(calendarIcon());
    refresh();
}

void CalendarWindow::fitToFrame() {
    // Without a native window handle the margins are empty, and the client area keeps the full
    // outer size.
    const QMargins frame = windowHandle() ? windowHandle()->frameMargins() : QMargins();
    // fittedFrame_ starts empty, so the first call always fits. Later calls do nothing until the
    // margins change, which also stops the move caused by centring from fitting again.
    if (fittedFrame_ == frame) return;
    fittedFrame_ = frame;
    // Example: margins of 3, 26, 3, 3 give a 365 x 314 client area, so frame plus client stays 371
    // x 343.
    setFixedSize(kOuterWidth - frame.left() - frame.right(), kOuterHeight - frame.top() - frame.bottom());
    if (parentWidget()) app::centreOverMainWindow(*this, *parentWidget());
}

void CalendarWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    fitToFrame();
}

void CalendarWindow::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    // Margins can arrive or change after the first show, and a move is the next chance to catch
    // them.
    if (isVisible()) fitToFrame();
}

void CalendarWindow::refresh() {
    // monthDays and yearDays read 0 when the calendar's lunar year lies outside its table.
    标签_信息->setText("属相：" + 农历月历->zodiac() + "  节气：" + 农历月历->solarTerm() + "  本月天数：" +
                       QString::number(农历月历->monthDays()) + "  本年天数：" +
                       QString::number(农历月历->yearDays()));
    showLeap(农历月历->isLeapMonth());
}

void CalendarWindow::showLeap(bool leap) {
    标签_是否润月->setText(leap ? "是否闰月：闰月" : "是否闰月：不闰月");
}

void CalendarWindow::goToToday() {
    // Mode 1 is Gregorian stepping (checkbox unchecked), so the remembered Gregorian date is
    // selected directly.
    if (农历月历->displayMode() == 1) {
        农历月历->setChosenDate(rememberedDate_);
        return;
    }
    // In lunar mode the date is set one field at a time; each setter cuts the day to the new
    // month, and setLunarDay places the exact day last.
    农历月历->setLunarYear(rememberedLunarYear_);
    农历月历->setLunarMonth(rememberedLunarMonth_);
    // A day of a leap month lies in the leap month, not in the ordinary month of its number.
    if (rememberedLeap_) 农历月历->setLeapMonth(true);
    农历月历->setLunarDay(rememberedLunarDay_);
}

void CalendarWindow::onModeClicked() {
    const bool lunar = 选择框_农历公历->isChecked();
    // Checked means lunar, which the calendar numbers 0.
    农历月历->setDisplayMode(lunar ? 0 : 1);
    setWindowTitle(lunar ? kTitleLunar : kTitleGregorian);
}

void openCalendarWindow(app::Program& p) {
    // Only windows parented directly to the main window are considered.
    for (auto* open : p.window->findChildren<CalendarWindow*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (!open->isVisible()) continue; // closed, waiting to be deleted
        if (open->isMinimized()) open->showNormal();
        open->raise();
        open->activateWindow();
        return;
    }
    auto* window = new CalendarWindow(p, p.window);
    // Centred before showing so it first appears in place; fitToFrame centres it again once the
    // frame is known.
    app::centreOverMainWindow(*window, *p.window);
    window->show();
    window->activateWindow();
}

void connectCalendarCommands(app::Program& p) {
    app::onButton(p, "图形按钮_日历", openCalendarWindow);
}

} // namespace calendar
