#pragma once
#include "app/program.h"

namespace find {

// Find, replace, find next and previous, and go to line: the edit menu's items and their keys.
void connectFindCommands(app::Program& p);

} // namespace find
