#pragma once
// The spoken time: an opening clip, the hour's digits, the hour word, the minute's digits
// and the minute word, each clip started while the previous one still sounds.
#include "app/program.h"
#include "clock/speaker.h"

#include <QTime>

namespace timeclock {

inline constexpr int openingWaitMs = 800;
inline constexpr int clipWaitMs = 250;

// Speaks the hour and minute of t (seconds are not spoken). Blocks the calling thread for
// the waits: 800 ms after the opening, 250 ms after every later clip but the last.
void announceTime(Speaker& speaker, QTime t);

// Speaks the program clock's current time through the program's speaker.
void announceNow(app::Program& p);

} // namespace timeclock
