#pragma once
#include <QWidget>

namespace app {

// Moves window so that its centre lies on the centre of over (outer sizes, screen
// coordinates, truncated toward zero); extra is subtracted from both results first. The
// window counts as placed by the program until the user moves it.
void centreOverMainWindow(QWidget& window, const QWidget& over, double extra = 0);
// Whether the user moved the window since the program last centred it: such a window keeps
// its place beside MainWindow instead of being centred again.
bool movedByUser(QWidget& window);
QPoint centredPosition(const QRect& windowFrame, const QRect& overFrame, double extra = 0);

// Shows a secondary window at its own size, centred on over, unless it is shown already (and
// afresh is false): then a minimised one comes back where it was. Either way it comes to the
// front with the focus.
void presentOverMainWindow(QWidget& window, const QWidget& over, bool afresh = false);

} // namespace app
