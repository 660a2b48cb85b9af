#pragma once
#include "app/program.h"

namespace timeclock {

// Connects the clock timer to the toolbar clock, and the announcement timer, the toolbar
// button and the tray menu item to the spoken time.
void connectClockCommands(app::Program& p);

} // namespace timeclock
