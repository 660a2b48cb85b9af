#pragma once
// Finding in the current page and replacing there one match at a time, with the last search.
#include "app/program.h"

namespace find {

// The next match in the search's direction, selected and shown; "not found" said otherwise.
// Returns whether one was found.
bool findInDirection(app::Program& p, bool upward);
void findNext(app::Program& p);     // F3: downwards
void findPrevious(app::Program& p); // Shift+F3: upwards
// Replaces the selection when it is a match, then finds the next one.
void replaceOne(app::Program& p);
// Counts the matches in the current page.
void countMatches(app::Program& p);

} // namespace find
