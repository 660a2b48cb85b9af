#pragma once
#include "app/program.h"

namespace about {

// AboutWindow (loaded hidden at start) and HelpWindow, opened from the menus, the tray menu
// and the toolbar.
void connectAboutCommands(app::Program& p);

} // namespace about
