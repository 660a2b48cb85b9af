#pragma once
#include "app/program.h"

namespace settings {

// SettingsWindow (loaded hidden at start, opened from the menu and the toolbar) and the main
// window's own behaviour: layout, re-centring, always-on-top, memory trimming, font, tray,
// homepage.
void connectSettingsCommands(app::Program& p);

} // namespace settings
