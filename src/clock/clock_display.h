#pragma once
// The toolbar clock: six digit pictures between the two colons, HH:MM:SS in 24-hour form.
#include "app/main_window.h"

#include <QTime>

namespace timeclock {

// The digit labels, left to right: hour tens and units, minute tens and units, second tens
// and units.
inline const char* const digitLabelNames[6] = {"标签_时间十位", "标签_时间个位", "标签_分钟十位",
                                               "标签_分钟个位", "标签_秒数十位", "标签_秒数个位"};

// Puts the pictures of t's digits on the six labels, in the order of digitLabelNames.
void showTime(app::MainWindow& w, QTime t);

// The clock timer's tick: shows the program clock's current time.
void onClockTick(app::Program& p);

} // namespace timeclock
