#pragma once
// The dress of the program's small fixed-size windows (the jump and cipher windows).
#include <QSize>
#include <QString>

class QWidget;

namespace platform {

// Closing destroys it; it wears its owner's icon, a pale green background and a 12-pixel font.
void dressSmallWindow(QWidget& window, const QString& name, const QString& title);

// The window's outer size, its frame included once the window manager has framed it.
void fitOuterSize(QWidget& window, QSize outer);

// Escape (with no modifier) closes the window, unless a control inside it took the key.
void closeOnEscape(QWidget& window);

// A box that shows its text on white, whatever the window's colours.
void onWhite(QWidget& box);

} // namespace platform
