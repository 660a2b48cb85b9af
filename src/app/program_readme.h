#pragma once
// The program's own page (its README), opened by the homepage items and About's links.
#include "app/program.h"

class QWidget;

namespace app {

// Opens the README with the desktop's handler. When there is no README, or nothing opens it,
// a box over `over` says so.
void openProgramReadme(Program& p, QWidget* over);

} // namespace app
