#pragma once
#include "app/program.h"

namespace recovery {

// Starts recording the pages, hooks saving and the page store to it, offers the pages of a
// crashed program at start, and flushes on the signals and requests that end a session.
void connectRecovery(app::Program& p);

} // namespace recovery
