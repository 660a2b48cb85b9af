/*
 * Shows a time as six digit pictures, splitting hour, minute and second into tens and units.
 */
#include "clock/clock_display.h"

#include "app/clock_pictures.h"

namespace timeclock {

void showTime(app::MainWindow& w, QTime t) {
    const int values[3] = {t.hour(), t.minute(), t.second()};
    int label = 0;
    for (int v : values) {
        for (int digit : {v / 10, v % 10}) {
            auto* l = w.分组框_时间->findChild<QLabel*>(digitLabelNames[label++]);
            // A label not found by name is skipped.
            if (l) l->setPixmap(app::clockPicture(digit));
        }
    }
}

void onClockTick(app::Program& p) {
    showTime(*p.window, p.clock.now().time());
}

} // namespace timeclock
