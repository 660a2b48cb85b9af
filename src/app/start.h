#pragma once
#include "app/program.h"

#include <string>

namespace app {

// Runs once, right after MainWindow and its controls exist: applies the saved settings,
// takes the first page's colours, fills the status bar and opens the command line's files.
void onMainWindowCreated(Program& p);

// Applies an opacity 0..255 to a window; anything outside counts as opaque.
void applyOpacity(QWidget& window, long long value);

// The opacity a saved value (not empty) stands for, kept within the settings window's slider
// range: a value in the file never makes a window invisible.
inline constexpr long long kLeastOpacity = 155, kMostOpacity = 254;
long long savedOpacity(const std::string& text);

// The period of the announcement timer for a wanted number of milliseconds: 0 or less stops
// the timer (0); less than a minute, which would leave the window frozen most of the time by
// the announcements, counts as a minute.
inline constexpr long long kShortestAnnouncementPeriod = 60000;
int announcementPeriod(long long ms);

} // namespace app
