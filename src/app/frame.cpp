/*
 * Centres secondary windows on MainWindow and records where each was put. movedByUser compares
 * that recorded place with the window's position to tell a user's move apart.
 */
#include "app/frame.h"

namespace app {

QPoint centredPosition(const QRect& windowFrame, const QRect& overFrame, double extra) {
    // For example, over at (100, 50) sized 800 × 600 and a window of 400 × 300 give left 100 + 400
    // - 200 = 300 and top 50 + 300 - 150 = 200.
    const double left = overFrame.left() + overFrame.width() / 2.0 - windowFrame.width() / 2.0 - extra;
    const double top = overFrame.top() + overFrame.height() / 2.0 - windowFrame.height() / 2.0 - extra;
    // A value of -0.5 becomes 0, not -1.
    return {static_cast<int>(left), static_cast<int>(top)}; // truncation toward zero
}

namespace {

const char* const kPlacedAt = "tingyebenPlacedAt";
const char* const kMovedByUser = "tingyebenMovedByUser";

} // namespace

void centreOverMainWindow(QWidget& window, const QWidget& over, double extra) {
    const QPoint at = centredPosition(window.frameGeometry(), over.frameGeometry(), extra);
    window.move(at);
    // The recorded place and a cleared mark let movedByUser tell this move from one the user
    // makes.
    window.setProperty(kPlacedAt, at);
    window.setProperty(kMovedByUser, false);
}

bool movedByUser(QWidget& window) {
    // Once set, the mark stays until the next centring, even if the window is moved back.
    if (window.property(kMovedByUser).toBool()) return true;
    const QVariant placed = window.property(kPlacedAt);
    // A window that was never centred counts as not moved.
    if (!placed.isValid()) return false;
    // Where the program put it, the frame's corner or the inside's, as the window manager's
    // gravity has it once the frame is on.
    const QPoint at = placed.toPoint();
    if (window.pos() == at || window.geometry().topLeft() == at) return false;
    window.setProperty(kMovedByUser, true);
    return true;
}

void presentOverMainWindow(QWidget& window, const QWidget& over, bool afresh) {
    if (afresh || !window.isVisible()) {
        window.show();
        // Sized after showing and before centring, so the centring uses the final outer size.
        window.adjustSize();
        centreOverMainWindow(window, over);
    } else if (window.isMinimized()) {
        window.showNormal();
    }
    window.raise();
    window.activateWindow();
}

} // namespace app
