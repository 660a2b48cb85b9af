/*
 * Connects the options menu item and the settings toolbar button to openSettingsWindow, then sets
 * up the main window's remaining behaviour through connectWindowBehaviour.
 */
#include "settings/settings_wiring.h"

#include "app/commands.h"
#include "app/main_window.h"
#include "settings/settings_window.h"
#include "settings/window_behaviour.h"

namespace settings {

void connectSettingsCommands(app::Program& p) {
    app::onAction(p, p.window->action("选      项(&X)"), openSettingsWindow);
    app::onButton(p, "图形按钮_设置", openSettingsWindow);
    connectWindowBehaviour(p);
}

} // namespace settings
