/*
 * Creates the Finder and connects the edit menu's find, find next, find previous, replace and go
 * to line items to their commands.
 */
#include "find/find_wiring.h"

#include "app/commands.h"
#include "app/main_window.h"
#include "find/find_commands.h"
#include "find/find_window.h"
#include "find/finder.h"
#include "find/go_to_line_window.h"

namespace find {

void connectFindCommands(app::Program& p) {
    // The Finder is parented to MainWindow, which owns it; finder() finds it by its object name,
    // so this must run before any find command.
    new Finder(p);
    app::MainWindow& w = *p.window;
    const QMenu* menu = w.menu("编辑(&B)");
    app::onAction(p, w.action("查找(&F)...", menu), openFindWindow);
    app::onAction(p, w.action("查找下一个(&N)", menu), findNext);
    app::onAction(p, w.action("查找上一个(&V)", menu), findPrevious);
    app::onAction(p, w.action("替换(&R)...", menu), openReplaceWindow);
    app::onAction(p, w.action("转到(&G)...", menu), openGoToLineWindow);
}

} // namespace find
