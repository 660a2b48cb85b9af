#include "platform/widgets/background_drag.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

namespace platform {

namespace {

class BackgroundDrag : public QObject {
  public:
    BackgroundDrag(QWidget& window, std::function<bool(const QPoint&)> isBackground)
        : QObject(&window), window_(window), isBackground_(std::move(isBackground)) {
        // Through the application, the window's own filter sees presses its controls take and
        // moves without a button, which Qt hands to no window that does not track the mouse.
        qApp->installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != &window_) {
            // A press a control of the window took starts no move, and ends an earlier one.
            if (event->type() == QEvent::MouseButtonPress && watched->isWidgetType() &&
                static_cast<QWidget*>(watched)->window() == &window_)
                pressed_ = false;
            return false;
        }
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            return press(*static_cast<QMouseEvent*>(event));
        case QEvent::MouseMove:
            return move(*static_cast<QMouseEvent*>(event));
        case QEvent::MouseButtonRelease:
            if (!pressed_ || static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton) return false;
            pressed_ = false;
            return true;
        case QEvent::Hide:
        case QEvent::WindowDeactivate:
            pressed_ = false;
            return false;
        default:
            return false;
        }
    }

  private:
    bool press(QMouseEvent& e) {
        pressed_ = false;
        if (e.button() != Qt::LeftButton) return false;
        if (isBackground_ && !isBackground_(e.position().toPoint())) return false;
        pressed_ = true;
        moving_ = false;
        pressedAt_ = e.globalPosition().toPoint();
        windowAt_ = window_.pos();
        e.accept();
        return true;
    }

    bool move(QMouseEvent& e) {
        if (!pressed_) return false;
        // The button is up though its release never came here: the move is over.
        if (!(e.buttons() & Qt::LeftButton)) {
            pressed_ = false;
            return false;
        }
        const QPoint distance = e.globalPosition().toPoint() - pressedAt_;
        if (!moving_ && distance.manhattanLength() < QApplication::startDragDistance()) return true;
        // Where windows cannot place themselves, the window system moves it while the button
        // is held; the press is still down here, so it ends with the release.
        if (QGuiApplication::platformName().startsWith("wayland") && window_.windowHandle()) {
            pressed_ = false;
            window_.windowHandle()->startSystemMove();
            return true;
        }
        moving_ = true;
        window_.move(windowAt_ + distance);
        return true;
    }

    QWidget& window_;
    std::function<bool(const QPoint&)> isBackground_;
    bool pressed_ = false;
    bool moving_ = false;
    QPoint pressedAt_;
    QPoint windowAt_;
};

} // namespace

void moveByBackground(QWidget& window, std::function<bool(const QPoint&)> isBackground) {
    new BackgroundDrag(window, std::move(isBackground));
}

} // namespace platform
