#pragma once
// MainWindow's own behaviour beyond its pages: the secondary windows kept centred over it,
// the always-on-top and memory-trimming switches, the font, the tray icon and the homepage.
#include "app/program.h"

namespace settings {

// The secondary windows in the order they are re-centred when MainWindow moves.
inline constexpr const char* kSecondaryWindows[] = {"HelpWindow",  "SettingsWindow", "CalendarWindow",
                                                    "JumpWindow",  "AboutWindow",    "PlayerWindow",
                                                    "CipherWindow"};

// Re-centres every secondary window that exists, shown or hidden; PlayerWindow goes 10
// pixels left of and above the centre.
void recentreSecondaryWindows(app::Program& p);

void toggleTopmost(app::Program& p);
void toggleMemoryTrimming(app::Program& p);
void chooseFont(app::Program& p);
void openHomepage(app::Program& p);

void connectWindowBehaviour(app::Program& p);

} // namespace settings
