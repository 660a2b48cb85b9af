/*
 * Hooks the main window's two timers, a toolbar button and a tray action to the clock display and
 * the spoken time.
 */
#include "clock/clock_wiring.h"

#include "app/commands.h"
#include "app/main_window.h"
#include "clock/announcement.h"
#include "clock/clock_display.h"

namespace timeclock {

void connectClockCommands(app::Program& p) {
    app::MainWindow& w = *p.window;
    w.时钟_显示当前时间->onTick = [&p] { onClockTick(p); };
    w.时钟_自动报时->onTick = [&p] { announceNow(p); };
    app::onButton(p, "图形按钮_报时", announceNow);
    app::onAction(p, w.action("报            时(&B)", w.托盘菜单), announceNow);
}

} // namespace timeclock
