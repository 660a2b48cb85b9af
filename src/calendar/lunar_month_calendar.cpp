/*
 * Draws a six-week month grid; under each day's number it shows the lunar day, a lunar month name
 * on the first of a lunar month, or a solar term. The state is the chosen day chosen_ with its
 * lunar date lunar_, and only select changes them. select checks the range, updates both, rebuilds
 * the year and month choosers, repaints and emits selectionChanged. Buttons, choosers, mouse,
 * keys, wheel and the set methods each compute a target day and pass it through select or
 * selectInMonth. Mode 1 steps by Gregorian month and mode 0 by lunar month.
 */
#include "calendar/lunar_month_calendar.h"

#include "calendar/lunar_names.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QPainter>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QToolButton>
#include <algorithm>

namespace calendar {

namespace {

constexpr int kColumns = 7;
// 42 cells cover any month: a 31-day month starting on Sunday fills its first row's last cell and
// five more rows.
constexpr int kRows = 6;
const QColor kOtherMonth(170, 170, 170);
const QColor kLunarDay(96, 96, 96);
const QColor kWeekend(200, 30, 30);
const QColor kTerm(0, 128, 64);
const QColor kMonthStart(176, 96, 0);
const QColor kSelected(51, 119, 204);
const QColor kToday(220, 40, 40);

GregorianDate fromQDate(QDate d) {
    return {d.year(), d.month(), d.day()};
}
QDate toQDate(GregorianDate d) {
    return QDate(d.year, d.month, d.day);
}

std::optional<LunarDate> lunarOf(QDate d) {
    // An invalid QDate gets no lunar date instead of being turned into year 0.
    if (!d.isValid()) return std::nullopt;
    return toLunar(fromQDate(d));
}

// The lunar month before or after (delta -1 or 1) the given one, leap months included.
LunarDate neighbourMonth(LunarDate m, int delta) {
    // Example with leap month 4: forward, month 4 leads to leap 4 and leap 4 to month 5; backward,
    // month 5 leads to leap 4 and leap 4 to month 4.
    const int leapOf = leapMonth(m.year).value_or(0);
    if (delta > 0) {
        if (!m.leap && leapOf == m.month) return {m.year, m.month, 1, true};
        if (m.month == 12) return {m.year + 1, 1, 1, false};
        return {m.year, m.month + 1, 1, false};
    }
    if (m.leap) return {m.year, m.month, 1, false};
    // Going back from month 1 lands on the previous year's leap 12 when it has one. Outside the
    // table the leap reads 0, and withDay then rejects the month.
    if (m.month == 1) return {m.year - 1, 12, 1, leapMonth(m.year - 1).value_or(0) == 12};
    return {m.year, m.month - 1, 1, leapOf == m.month - 1};
}

// The day of a lunar month, cut to the month's length; nullopt when the month does not exist.
std::optional<LunarDate> withDay(LunarDate m, int day) {
    const std::optional<int> days = lunarMonthDays(m.year, m.month, m.leap);
    if (!days) return std::nullopt;
    // Example: day 30 taken into a 29-day month becomes 29.
    m.day = std::clamp(day, 1, *days);
    return m;
}

QDate clampToRange(QDate d) {
    // std::clamp needs firstDay() not after lastDay().
    return std::clamp(d, LunarMonthCalendar::firstDay(), LunarMonthCalendar::lastDay());
}

} // namespace

// The day of that lunar month, moved to the nearest day that can be chosen when the month
// lies partly outside the range; nullopt when no day of the month can be chosen.
std::optional<QDate> LunarMonthCalendar::dayInRange(std::optional<LunarDate> date) {
    if (!date) return std::nullopt;
    const std::optional<GregorianDate> day = toGregorian(*date);
    if (!day) return std::nullopt;
    // Clamping can move the day into a neighbouring lunar month when this month lies partly or
    // wholly outside the range.
    const QDate chosen = clampToRange(toQDate(*day));
    const std::optional<LunarDate> lunar = lunarOf(chosen);
    // A day that had to leave the month means no day of that month can be chosen.
    if (!lunar || lunar->year != date->year || lunar->month != date->month || lunar->leap != date->leap)
        return std::nullopt;
    return chosen;
}

// The first and the last whole Gregorian month of the lunar table: a grid of a month the table
// covers only in part would show blank days (January 1900) or no solar terms (January 2101).
QDate LunarMonthCalendar::firstDay() {
    const QDate first = toQDate(firstLunarDay());
    // Example: a first day of 1900-01-31 is not a month start, so the range starts at 1900-02-01.
    return first.day() == 1 ? first : QDate(first.year(), first.month(), 1).addMonths(1);
}
QDate LunarMonthCalendar::lastDay() {
    const QDate last = toQDate(lastLunarDay());
    // A last day whose next day is a 1st ends a month. Otherwise the range ends at the close of
    // the month before, so 2101-01-28 gives 2100-12-31.
    return last.addDays(1).day() == 1 ? last : QDate(last.year(), last.month(), 1).addDays(-1);
}

LunarMonthCalendar::LunarMonthCalendar(QDate today, QWidget* parent) : QWidget(parent), today_(today) {
    setObjectName("农历月历");
    // Tracking makes mouseMoveEvent arrive without a button held, which the hover signal needs.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);

    previous_ = new QToolButton(this);
    previous_->setObjectName("previousMonth");
    previous_->setArrowType(Qt::LeftArrow);
    previous_->setAutoRaise(true);
    previous_->setToolTip("上个月");
    next_ = new QToolButton(this);
    next_->setObjectName("nextMonth");
    next_->setArrowType(Qt::RightArrow);
    next_->setAutoRaise(true);
    next_->setToolTip("下个月");
    year_ = new QSpinBox(this);
    year_->setObjectName("yearChooser");
    year_->setSuffix("年");
    // valueChanged fires only when editing ends, not on every digit typed.
    year_->setKeyboardTracking(false);
    year_->setAlignment(Qt::AlignCenter);
    month_ = new QComboBox(this);
    month_->setObjectName("monthChooser");
    month_->setMaxVisibleItems(13);

    connect(previous_, &QToolButton::clicked, this, [this] { stepMonth(-1); });
    connect(next_, &QToolButton::clicked, this, [this] { stepMonth(1); });
    connect(year_, &QSpinBox::valueChanged, this, [this](int year) { onYearChosen(year); });
    // activated comes only from the user, so filling the combo box in code does not choose a
    // month.
    connect(month_, &QComboBox::activated, this, [this](int index) { onMonthChosen(index); });

    // An invalid start day falls back to the first day of the range.
    chosen_ = clampToRange(today.isValid() ? today : firstDay());
    // The clamped day lies within the lunar table's range, so it has a lunar date.
    lunar_ = *lunarOf(chosen_);
    syncChoosers();
}

void LunarMonthCalendar::resizeEvent(QResizeEvent*) {
    // The 24-pixel arrows and choosers are centred vertically in the header strip, with the year
    // and month on either side of the middle.
    const int top = (kHeaderHeight - 24) / 2;
    const int middle = width() / 2;
    previous_->setGeometry(6, top, 26, 24);
    year_->setGeometry(middle - 92, top, 88, 24);
    month_->setGeometry(middle + 4, top, 88, 24);
    next_->setGeometry(width() - 32, top, 26, 24);
}

QString LunarMonthCalendar::zodiac() const {
    // Uses the lunar year, so a January day before the new year gets the previous year's animal.
    return QString::fromUtf8(calendar::zodiac(lunar_.year));
}

QString LunarMonthCalendar::solarTerm() const {
    const std::string_view term = calendar::solarTerm(fromQDate(chosen_));
    return QString::fromUtf8(term.data(), static_cast<qsizetype>(term.size()));
}

int LunarMonthCalendar::monthDays() const {
    return lunarMonthDays(lunar_.year, lunar_.month, lunar_.leap).value_or(0);
}

int LunarMonthCalendar::yearDays() const {
    return lunarYearDays(lunar_.year).value_or(0);
}

bool LunarMonthCalendar::select(QDate date) {
    // Refuses days outside firstDay..lastDay and returns false with no signal. Choosing the same
    // day again still repaints and emits.
    if (!date.isValid() || date < firstDay() || date > lastDay()) return false;
    const std::optional<LunarDate> lunar = lunarOf(date);
    if (!lunar) return false;
    chosen_ = date;
    lunar_ = *lunar;
    syncChoosers();
    update();
    emit selectionChanged();
    return true;
}

bool LunarMonthCalendar::selectLunar(LunarDate date) {
    const std::optional<GregorianDate> day = toGregorian(date);
    // False for a lunar date that does not exist or whose day lies outside the range.
    return day && select(toQDate(*day));
}

bool LunarMonthCalendar::selectInMonth(std::optional<LunarDate> date) {
    // Unlike selectLunar, a month partly outside the range is moved to its nearest day that can be
    // chosen.
    const std::optional<QDate> day = dayInRange(date);
    return day && select(*day);
}

bool LunarMonthCalendar::setChosenDate(QDate date) {
    return select(date);
}

bool LunarMonthCalendar::setLunarYear(int year) {
    const int leapOf = leapMonth(year).value_or(0);
    // The leap flag is kept only when the new year's leap month has the same number; otherwise the
    // ordinary month is used.
    return selectInMonth(withDay({year, lunar_.month, 1, lunar_.leap && leapOf == lunar_.month}, lunar_.day));
}

bool LunarMonthCalendar::setLunarMonth(int month) {
    // Always picks the ordinary month; setLeapMonth must follow it to reach a leap month.
    return selectInMonth(withDay({lunar_.year, month, 1, false}, lunar_.day));
}

bool LunarMonthCalendar::setLeapMonth(bool leap) {
    return selectInMonth(withDay({lunar_.year, lunar_.month, 1, leap}, lunar_.day));
}

bool LunarMonthCalendar::setLunarDay(int day) {
    return selectLunar({lunar_.year, lunar_.month, day, lunar_.leap});
}

void LunarMonthCalendar::setDisplayMode(int mode) {
    // Any value other than 0 counts as 1. Only the choosers and arrows change, and no signal is
    // sent.
    mode_ = mode == 0 ? 0 : 1;
    syncChoosers();
}

// The choosers show the selected day's year and month, Gregorian or lunar, and offer only
// years and months that hold days of the table.
void LunarMonthCalendar::syncChoosers() {
    // setRange and setValue can emit valueChanged, which would call onYearChosen and select in the
    // middle of a rebuild.
    const QSignalBlocker blockYear(year_);
    const QSignalBlocker blockMonth(month_);
    month_->clear();
    if (mode_ == 1) {
        year_->setRange(firstDay().year(), lastDay().year());
        year_->setValue(chosen_.year());
        for (int m = 1; m <= 12; ++m) {
            const QDate first(chosen_.year(), m, 1);
            // Skips months with no day in the range; in 1900, January is skipped because its next
            // month starts on firstDay().
            if (first > lastDay() || first.addMonths(1) <= firstDay()) continue;
            month_->addItem(QString::number(m) + "月", m);
            if (m == chosen_.month()) month_->setCurrentIndex(month_->count() - 1);
        }
    } else {
        year_->setRange(firstLunarYear(), lastLunarYear());
        year_->setValue(lunar_.year);
        const int leapOf = leapMonth(lunar_.year).value_or(0);
        for (int m = 1; m <= 12; ++m) {
            for (const bool leap : {false, true}) {
                if (leap && leapOf != m) continue;
                if (!dayInRange(LunarDate{lunar_.year, m, 1, leap})) continue; // no day of it can be chosen
                // The item data packs month and leap flag: month 4 is 8 and leap month 4 is 9,
                // decoded in onMonthChosen.
                month_->addItem(lunarMonthName(m, leap), m * 2 + (leap ? 1 : 0));
                if (m == lunar_.month && leap == lunar_.leap) month_->setCurrentIndex(month_->count() - 1);
            }
        }
    }
    // Each arrow is disabled when its step would leave the range.
    previous_->setEnabled(steppedMonth(-1).has_value());
    next_->setEnabled(steppedMonth(1).has_value());
}

void LunarMonthCalendar::onYearChosen(int year) {
    if (mode_ == 1) {
        const QDate first(year, chosen_.month(), 1);
        // Keeps the month and day, cut to that month's length (29 Feb 2024 to 2023 gives 28 Feb),
        // then clamped into the range.
        select(clampToRange(QDate(year, chosen_.month(), std::min(chosen_.day(), first.daysInMonth()))));
    } else if (!setLunarYear(year)) {
        // The year that could not be taken is replaced by the current one.
        syncChoosers();
    }
}

void LunarMonthCalendar::onMonthChosen(int index) {
    const int value = month_->itemData(index).toInt();
    if (mode_ == 1) {
        const QDate first(chosen_.year(), value, 1);
        select(clampToRange(QDate(first.year(), value, std::min(chosen_.day(), first.daysInMonth()))));
        return;
    }
    // value / 2 is the month and the low bit is the leap flag; when no day can be chosen, the
    // combo box goes back to the current month.
    if (!selectInMonth(withDay({lunar_.year, value / 2, 1, value % 2 == 1}, lunar_.day))) syncChoosers();
}

// The day a month step lands on: the same day of the next or previous Gregorian month (mode
// 1) or lunar month (mode 0), cut to that month; nullopt past either end of the table.
std::optional<QDate> LunarMonthCalendar::steppedMonth(int delta) const {
    if (mode_ == 1) {
        // addMonths cuts the day to the target month's length, so 31 January plus one month gives
        // the last day of February.
        const QDate target = chosen_.addMonths(delta);
        const QDate first(target.year(), target.month(), 1);
        if (first > lastDay() || first.addMonths(1) <= firstDay()) return std::nullopt;
        return clampToRange(target);
    }
    // The lunar step keeps the day of the month, cut to the neighbour's length, and then moves it
    // into the range.
    return dayInRange(withDay(neighbourMonth(lunar_, delta), lunar_.day));
}

void LunarMonthCalendar::stepMonth(int delta) {
    if (const std::optional<QDate> target = steppedMonth(delta)) select(*target);
}

// The grid shows six weeks from the Monday on or before the first of the chosen day's month.
QDate LunarMonthCalendar::gridStart() const {
    const QDate first(chosen_.year(), chosen_.month(), 1);
    // dayOfWeek runs from Monday = 1 to Sunday = 7, so a first that falls on Wednesday moves back
    // 2 days, and a Monday first stays put.
    return first.addDays(1 - first.dayOfWeek());
}

QRect LunarMonthCalendar::cellRect(int index) const {
    const int column = index % kColumns;
    const int row = index / kColumns;
    // Edges come from column * width / 7, so spare pixels spread over the columns and the cells
    // tile exactly; a width of 365 gives edges at 0, 52, 104 and so on, up to 365.
    const int left = column * width() / kColumns;
    const int right = (column + 1) * width() / kColumns;
    return QRect(left, kHeaderHeight + kWeekdayHeight + row * kRowHeight, right - left, kRowHeight);
}

QRect LunarMonthCalendar::dayRect(QDate date) const {
    const qint64 index = gridStart().daysTo(date);
    // Days off the six-week grid get an empty rectangle.
    if (index < 0 || index >= kColumns * kRows) return {};
    return cellRect(static_cast<int>(index));
}

std::optional<QDate> LunarMonthCalendar::dayAt(QPoint at) const {
    for (int i = 0; i < kColumns * kRows; ++i) {
        if (!cellRect(i).contains(at)) continue;
        const QDate day = gridStart().addDays(i);
        // Cells outside the range are left blank by paintEvent and cannot be hit.
        if (day < firstDay() || day > lastDay()) return std::nullopt;
        return day;
    }
    return std::nullopt;
}

void LunarMonthCalendar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QFont weekdayFont = font();
    weekdayFont.setPixelSize(12);
    painter.setFont(weekdayFont);
    const char* const weekdays[] = {"一", "二", "三", "四", "五", "六", "日"};
    for (int c = 0; c < kColumns; ++c) {
        QRect cell = cellRect(c);
        // Reuses the column geometry of the first row, moved up into the weekday strip.
        cell.moveTop(kHeaderHeight);
        cell.setHeight(kWeekdayHeight);
        painter.fillRect(cell, QColor(236, 242, 250));
        // Columns 5 and 6 are Saturday and Sunday.
        painter.setPen(c >= 5 ? kWeekend : palette().color(QPalette::WindowText));
        painter.drawText(cell, Qt::AlignCenter, QString::fromUtf8(weekdays[c]));
    }
    const QDate start = gridStart();
    for (int i = 0; i < kColumns * kRows; ++i) {
        const QDate day = start.addDays(i);
        if (day < firstDay() || day > lastDay()) continue;
        paintDay(painter, day, cellRect(i));
    }
}

void LunarMonthCalendar::paintDay(QPainter& painter, QDate day, const QRect& cell) {
    // paintEvent passes only days inside the range, and each of them has a lunar date.
    const LunarDate lunar = *lunarOf(day);
    const std::string_view term = calendar::solarTerm(fromQDate(day));
    QString below = lunarDayName(lunar.day);
    QColor belowColour = kLunarDay;
    // The first day of a lunar month shows the month name even when a solar term falls on it;
    // otherwise a term takes the place of the day name.
    if (lunar.day == 1) {
        below = lunarMonthName(lunar.month, lunar.leap);
        belowColour = kMonthStart;
    } else if (!term.empty()) {
        below = QString::fromUtf8(term.data(), static_cast<qsizetype>(term.size()));
        belowColour = kTerm;
    }
    const bool inMonth = day.month() == chosen_.month();
    const bool selected = day == chosen_;
    QColor numberColour = day.dayOfWeek() >= 6 ? kWeekend : palette().color(QPalette::WindowText);
    if (!inMonth) {
        numberColour = kOtherMonth;
        belowColour = kOtherMonth;
    }
    // The selection fill overrides the greyed colours of other-month days; today's frame is drawn
    // over it afterwards.
    if (selected) {
        painter.fillRect(cell.adjusted(2, 1, -2, -1), kSelected);
        numberColour = Qt::white;
        belowColour = Qt::white;
    }
    if (day == today_) {
        painter.setPen(QPen(kToday, 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRectF(cell.adjusted(3, 2, -3, -2)));
    }
    QFont number = font();
    number.setPixelSize(15);
    number.setBold(inMonth);
    painter.setFont(number);
    painter.setPen(numberColour);
    painter.drawText(QRect(cell.left(), cell.top() + 2, cell.width(), 18), Qt::AlignCenter,
                     QString::number(day.day()));
    QFont small = font();
    small.setPixelSize(11);
    painter.setFont(small);
    painter.setPen(belowColour);
    painter.drawText(QRect(cell.left(), cell.top() + 19, cell.width(), 13), Qt::AlignCenter, below);
}

void LunarMonthCalendar::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        // Clicks on blank cells or outside the grid change nothing.
        if (const std::optional<QDate> day = dayAt(event->position().toPoint())) select(*day);
    }
    QWidget::mousePressEvent(event);
}

void LunarMonthCalendar::mouseMoveEvent(QMouseEvent* event) {
    const std::optional<QDate> day = dayAt(event->position().toPoint());
    // Emits only on entering a different day, not on every move within a cell.
    if (day && *day != hovered_) {
        hovered_ = *day;
        const LunarDate lunar = *lunarOf(*day);
        emit dayHovered(lunar.year, lunar.month, lunar.day, lunar.leap);
    }
    QWidget::mouseMoveEvent(event);
}

void LunarMonthCalendar::leaveEvent(QEvent* event) {
    hovered_ = QDate(); // coming back onto the same day counts as moving onto it
    QWidget::leaveEvent(event);
}

void LunarMonthCalendar::keyPressEvent(QKeyEvent* event) {
    // Keys with Ctrl, Shift or Alt go to the base class; the keypad modifier is let through so
    // keypad arrows also move the selection.
    if (event->modifiers() != Qt::NoModifier && event->modifiers() != Qt::KeypadModifier) {
        QWidget::keyPressEvent(event);
        return;
    }
    switch (event->key()) {
    case Qt::Key_Left:
        // select refuses days past either end, so the arrows stop there. Stepping into another
        // month moves the grid, because gridStart follows chosen_.
        select(chosen_.addDays(-1));
        return;
    case Qt::Key_Right:
        select(chosen_.addDays(1));
        return;
    case Qt::Key_Up:
        select(chosen_.addDays(-7));
        return;
    case Qt::Key_Down:
        select(chosen_.addDays(7));
        return;
    case Qt::Key_PageUp:
        stepMonth(-1);
        return;
    case Qt::Key_PageDown:
        stepMonth(1);
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

void LunarMonthCalendar::wheelEvent(QWheelEvent* event) {
    const int steps = event->angleDelta().y();
    // Scrolling up steps back and scrolling down steps forward, one month per event whatever its
    // size; a purely horizontal scroll does nothing but is still accepted.
    if (steps != 0) stepMonth(steps > 0 ? -1 : 1);
    event->accept();
}

} // namespace calendar
