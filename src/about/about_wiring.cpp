/*
 * Wires the help and About commands to the help menu, the tray menu and the toolbar.
 */
#include "about/about_wiring.h"

#include "about/about_window.h"
#include "about/help_window.h"
#include "app/commands.h"
#include "app/main_window.h"

namespace about {

void connectAboutCommands(app::Program& p) {
    app::MainWindow& w = *p.window;
    app::onAction(p, w.action("程  序  帮  助(&H)", w.menu("帮助(&H)")), openHelpWindow);
    app::onButton(p, "图形按钮_帮助", openHelpWindow);
    app::onAction(p, w.action("关            于(&I)", w.menu("帮助(&H)")), showAboutWindow);
    // The same caption sits in two menus; action() looks only in the menu it is given, so each
    // lookup finds its own item.
    app::onAction(p, w.action("关            于(&I)", w.托盘菜单), showAboutWindow);
    app::onButton(p, "图形按钮_关于", showAboutWindowCentred);
}

} // namespace about
