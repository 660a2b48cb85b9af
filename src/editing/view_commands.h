#pragma once
// How the edit box shows the page: the caret's line and column in the status bar, wrapping of
// long lines (remembered in the settings file) and the text size.
#include "app/program.h"

namespace editing {

// The caret pane's text: "行 L，列 C".
QString caretText(long line, long column);
void showCaretPlace(app::Program& p);
// "自动换行(&W)": a switch, remembered in the settings file; off until switched on.
void toggleWrapping(app::Program& p);
// The text size for every page: Ctrl+plus, Ctrl+minus, Ctrl+0 (Ctrl+wheel in the box too).
void zoomIn(app::Program& p);
void zoomOut(app::Program& p);
void resetZoom(app::Program& p);

void connectViewCommands(app::Program& p);

} // namespace editing
