#pragma once
// The lunar month calendar: a month grid of Gregorian days, each with its lunar day (the
// month's name on its first day, a solar term's name on its day), today marked and the
// chosen day highlighted. Its year and month choosers step Gregorian years and months in
// display mode 1 and lunar years and months, leap months included, in mode 0; the grid is the
// same in both. It only ever selects days the lunar table knows.
#include <QDate>
#include <QWidget>
#include <optional>

// moc cannot parse the standard <compare> header the engine's comparisons need.
#ifndef Q_MOC_RUN
#include "calendar/lunar_calendar.h"
#endif

class QComboBox;
class QSpinBox;
class QToolButton;

namespace calendar {

class LunarMonthCalendar : public QWidget {
    Q_OBJECT
  public:
    // Starts on today (or the nearest day the table knows); today is marked in the grid.
    LunarMonthCalendar(QDate today, QWidget* parent = nullptr);

    static constexpr int kHeaderHeight = 30;
    static constexpr int kWeekdayHeight = 20;
    static constexpr int kRowHeight = 34;

    // The first and last day that can be chosen: the first and last whole Gregorian month
    // the lunar table covers (its solar terms cover those years too).
    static QDate firstDay();
    static QDate lastDay();

    QDate chosenDate() const { return chosen_; }
    int lunarYear() const { return lunar_.year; }
    int lunarMonth() const { return lunar_.month; }
    int lunarDay() const { return lunar_.day; }
    bool isLeapMonth() const { return lunar_.leap; }
    int displayMode() const { return mode_; }
    QString zodiac() const;
    QString solarTerm() const;
    int monthDays() const;
    int yearDays() const;

    // Each setter moves the selection and raises selectionChanged, or answers false and
    // leaves it where it is when the day does not exist or lies outside the table.
    bool setChosenDate(QDate date);
    // The same month and day in that lunar year; a leap month stays leap when the year has
    // it, and the day is cut to the month's length.
    bool setLunarYear(int year);
    // The ordinary month of that number in the selected lunar year; the day is cut to fit.
    bool setLunarMonth(int month);
    // The leap month of the selected month's number, or back to the ordinary one.
    bool setLeapMonth(bool leap);
    bool setLunarDay(int day);
    void setDisplayMode(int mode);

    // Where the grid shows a day; empty when the day is not in the shown month's weeks.
    QRect dayRect(QDate date) const;

    QSpinBox* yearChooser() const { return year_; }
    QComboBox* monthChooser() const { return month_; }
    QToolButton* previousButton() const { return previous_; }
    QToolButton* nextButton() const { return next_; }

  signals:
    void selectionChanged();
    void dayHovered(int lunarYear, int lunarMonth, int lunarDay, bool leap);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    bool select(QDate date);
    bool selectLunar(LunarDate date);
    // Selects the day of a lunar month, or the month's nearest day that can be chosen.
    bool selectInMonth(std::optional<LunarDate> date);
    static std::optional<QDate> dayInRange(std::optional<LunarDate> date);
    void syncChoosers();
    void onYearChosen(int year);
    void onMonthChosen(int index);
    void stepMonth(int delta);
    std::optional<QDate> steppedMonth(int delta) const;
    QDate gridStart() const;
    QRect cellRect(int index) const;
    std::optional<QDate> dayAt(QPoint at) const;
    void paintDay(QPainter& painter, QDate day, const QRect& cell);

    QDate today_;
    QDate chosen_;
    LunarDate lunar_;
    int mode_ = 1;
    QDate hovered_;
    QSpinBox* year_;
    QComboBox* month_;
    QToolButton* previous_;
    QToolButton* next_;
};

} // namespace calendar
