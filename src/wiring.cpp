// The program's wiring: every subsystem's commands connected to the menus, buttons and
// timers of MainWindow. It sits above all subsystems; nothing below includes it.
#include "about/about_window.h"
#include "about/about_wiring.h"
#include "app/commands.h"
#include "app/main_window.h"
#include "app/new_page.h"
#include "app/opening.h"
#include "calendar/calendar_window.h"
#include "cipher/cipher_window.h"
#include "clock/clock_wiring.h"
#include "document/document_commands.h"
#include "document/external_changes.h"
#include "editing/editing_wiring.h"
#include "find/find_wiring.h"
#include "player/player_commands.h"
#include "print/print_command.h"
#include "recovery/recovery_wiring.h"
#include "settings/settings_window.h"
#include "settings/settings_wiring.h"

namespace app {

void connectCommands(Program& p) {
    // The page area is connected before any command that adds or opens pages.
    connectPageArea(p);
    // The menu item and its toolbar button run the same function, for both new pages and opening
    // files.
    onAction(p, p.window->action("新建文件(&N)"), addNewPage);
    onButton(p, "图形按钮_新建", addNewPage);
    onAction(p, p.window->action("打开文件(&O)"), openFiles);
    onButton(p, "图形按钮_打开文件", openFiles);
    document::connectDocumentCommands(p);
    document::connectExternalChanges(p);
    editing::connectEditingCommands(p);
    find::connectFindCommands(p);
    calendar::connectCalendarCommands(p);
    timeclock::connectClockCommands(p);
    print::connectPrintCommands(p);
    cipher::connectCipherCommands(p);
    player::connectPlayerCommands(p);
    settings::connectSettingsCommands(p);
    about::connectAboutCommands(p);
    recovery::connectRecovery(p);
    // Stored, not run. Until the program calls it, settingsWindow finds nothing and the settings
    // menu item and button do nothing. When it runs, it creates the settings and about windows
    // hidden, owned by the main window.
    p.loadHiddenWindows = [](Program& program) {
        settings::loadSettingsWindow(program);
        about::loadAboutWindow(program);
    };
}

} // namespace app
