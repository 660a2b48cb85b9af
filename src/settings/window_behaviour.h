#pragma once
// MainWindow's own behaviour beyond its pages: the secondary windows kept centred over it,
// the always-on-top and memory-trimming switches, the font, the tray icon and the homepage.
#include "app/program.h"

namespace settings {

// The secondary windows in the order they follow MainWindow.
inline constexpr const char* kSecondaryWindows[] = {"HelpWindow",  "SettingsWindow", "CalendarWindow",
                                                    "JumpWindow",  "AboutWindow",    "PlayerWindow",
                                                    "CipherWindow"};

// MainWindow moved by `moved` (or changed its size): every secondary window that exists, shown
// or hidden, is centred over it again (PlayerWindow 10 pixels left of and above the centre),
// except those the user moved, which move with it and keep their place beside it.
void followMainWindow(app::Program& p, QPoint moved);

void toggleTopmost(app::Program& p);
void toggleMemoryTrimming(app::Program& p);
void chooseFont(app::Program& p);
void openHomepage(app::Program& p);

void connectWindowBehaviour(app::Program& p);

} // namespace settings
