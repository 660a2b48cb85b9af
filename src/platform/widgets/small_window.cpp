/*
 * Helpers give a small window its shared look and behaviour. dressSmallWindow sets the name,
 * delete-on-close, title, inherited icon, background and font; fitOuterSize derives the client
 * size from a wanted outer size; closeOnEscape hangs a key filter on the window; onWhite recolours
 * one box. Each acts on its widget alone.
 */
#include "platform/widgets/small_window.h"

#include <QKeyEvent>
#include <QWidget>
#include <QWindow>

namespace platform {

void dressSmallWindow(QWidget& window, const QString& name, const QString& title) {
    window.setObjectName(name);
    window.setAttribute(Qt::WA_DeleteOnClose);
    window.setWindowTitle(title);
    // Without a parent the window keeps its default icon.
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
    // Before the window has a native handle the margins are zero and the fixed size equals outer.
    // Example: outer 300x200 with margins left 1, top 30, right 1, bottom 1 gives 298x169.
    const QMargins frame = window.windowHandle() ? window.windowHandle()->frameMargins() : QMargins();
    window.setFixedSize(outer.width() - frame.left() - frame.right(),
                        outer.height() - frame.top() - frame.bottom());
}

namespace {

// Sees the keys the window's controls leave to the window, as the window itself would.
class EscapeCloses : public QObject {
  public:
    // Parented to the window, so the filter dies with it and window_ never outlives its referent.
    explicit EscapeCloses(QWidget& window) : QObject(&window), window_(window) {}

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &window_ && event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            // Modifiers must equal NoModifier exactly, so Shift+Escape passes through; returning
            // true swallows the press once the window is closed.
            if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier) {
                window_.close();
                return true;
            }
        }
        return false;
    }

  private:
    QWidget& window_;
};

} // namespace

void closeOnEscape(QWidget& window) {
    window.installEventFilter(new EscapeCloses(window));
}

void onWhite(QWidget& box) {
    QPalette white = box.palette();
    white.setColor(QPalette::Base, Qt::white);
    box.setPalette(white);
}

} // namespace platform
