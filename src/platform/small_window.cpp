/*
 * Gives small top-level windows a shared look: object name, title, the parent's icon, a green
 * background, a 12-pixel font, and deletion on close. It also sets a fixed client size from a
 * wanted outer size, and gives a box a white base colour.
 */
#include "platform/small_window.h"

#include <QWidget>
#include <QWindow>

namespace platform {

void dressSmallWindow(QWidget& window, const QString& name, const QString& title) {
    window.setObjectName(name);
    window.setAttribute(Qt::WA_DeleteOnClose);
    window.setWindowTitle(title);
    if (window.parentWidget()) window.setWindowIcon(window.parentWidget()->windowIcon());
    QPalette palette = window.palette();
    palette.setColor(QPalette::Window, QColor(204, 232, 207));
    window.setPalette(palette);
    window.setAutoFillBackground(true);
    QFont small = window.font();
    small.setPixelSize(12);
    window.setFont(small);
}

void fitOuterSize(QWidget& window, QSize outer) {
    // Without a native window handle no frame is known, so the outer size becomes the client size;
    // with margins 8, 31, 8, 8 an outer 400x300 gives 384x261.
    const QMargins frame = window.windowHandle() ? window.windowHandle()->frameMargins() : QMargins();
    window.setFixedSize(outer.width() - frame.left() - frame.right(),
                        outer.height() - frame.top() - frame.bottom());
}

void onWhite(QWidget& box) {
    QPalette white = box.palette();
    white.setColor(QPalette::Base, Qt::white);
    box.setPalette(white);
}

} // namespace platform
