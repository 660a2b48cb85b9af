#pragma once
#include "app/program.h"

namespace editing {

// Connects the edit commands, the page navigation and JumpWindow to their menu items,
// toolbar buttons and timer, and the edit box's view (caret pane, wrapping, text size).
void connectEditingCommands(app::Program& p);

} // namespace editing
