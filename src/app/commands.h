#pragma once
#include "app/program.h"

#include <functional>

class QAction;

namespace app {

// Connects every menu item, toolbar button, timer, tab-strip and edit-box event to its
// handler. It is the program's wiring, defined above every subsystem (src/wiring.cpp), so
// that this folder depends on none of them.
void connectCommands(Program& p);

// The tab strip and the edit box: the page area's own events.
void connectPageArea(Program& p);

// The pieces every subsystem wires its commands with.
using Handler = std::function<void(Program&)>;
void onAction(Program& p, QAction* action, Handler handler);
void onButton(Program& p, const QString& name, Handler handler);
void onRightPress(Program& p, const QString& name, Handler handler);

} // namespace app
