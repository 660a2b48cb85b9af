#pragma once
// The spoken time: an opening clip, the hour's digits, the hour word, the minute's digits
// and the minute word, each clip started while the previous one still sounds.
#include "app/program.h"
#include "clock/speaker.h"

#include <QTime>
#include <functional>

namespace timeclock {

inline constexpr int openingWaitMs = 800;
inline constexpr int clipWaitMs = 250;

// Speaks the hour and minute of t (seconds are not spoken), starting each clip 800 ms after
// the opening and 250 ms after every later clip. Returns at once; the speaker times the
// waits, and done runs once the last clip has been started.
void announceTime(Speaker& speaker, QTime t, std::function<void()> done = {});

// Speaks the program clock's current time through the program's speaker; asked again while
// it is still speaking, it lets the announcement under way finish and says nothing more.
void announceNow(app::Program& p);

} // namespace timeclock
