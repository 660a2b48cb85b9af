#pragma once
// CalendarWindow: the lunar month calendar with a line of facts about the chosen day, a
// button back to the day the window opened on, and the switch between Gregorian and lunar
// stepping. Non-modal, owned by MainWindow, without a task-bar button; closing destroys it.
#include "app/program.h"
#include "calendar/lunar_month_calendar.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QWidget>
#include <optional>

namespace calendar {

class CalendarWindow : public QWidget {
    Q_OBJECT
  public:
    CalendarWindow(app::Program& program, QWidget* owner);

    LunarMonthCalendar* 农历月历 = nullptr;
    QGroupBox* 分组框1 = nullptr;
    QPushButton* 按钮1 = nullptr;
    QLabel* 标签_是否润月 = nullptr;
    QLabel* 标签_信息 = nullptr;
    QCheckBox* 选择框_农历公历 = nullptr;

    static constexpr int kOuterWidth = 371;
    static constexpr int kOuterHeight = 343;

  protected:
    void moveEvent(QMoveEvent* event) override;
    void showEvent(QShowEvent* event) override;

  private:
    // Keeps the outer size at 371 x 343, centred over the owner, once the window manager's
    // frame is known (it arrives after the window is shown).
    void fitToFrame();
    void refresh();
    void showLeap(bool leap);
    void goToToday();
    void onModeClicked();

    // The day "转到今天" returns to, as the calendar gave it when the window was created.
    QDate rememberedDate_;
    int rememberedLunarYear_ = 0;
    int rememberedLunarMonth_ = 0;
    int rememberedLunarDay_ = 0;
    bool rememberedLeap_ = false;
    std::optional<QMargins> fittedFrame_;
};

// Creates and shows CalendarWindow, or brings the open one to the front.
void openCalendarWindow(app::Program& p);

// The toolbar button that opens it.
void connectCalendarCommands(app::Program& p);

} // namespace calendar
