#pragma once
#include "app/program.h"

namespace player {

// The toolbar button that opens the player, and the background music at start.
void connectPlayerCommands(app::Program& p);

} // namespace player
