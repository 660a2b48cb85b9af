#include "platform/widgets/paint_pacing.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QTimer>

namespace platform {

namespace {

bool paintingNow = false;

// Qt paints a window when it receives an update request; the window's painting machinery
// sends one when something has become dirty, and asks again only after it has been served.
class PaintPacer : public QObject {
  public:
    PaintPacer(QWidget* window, int frameMs) : QObject(window), window_(window), frameMs_(frameMs) {
        due_.setSingleShot(true);
        due_.setTimerType(Qt::PreciseTimer);
        connect(&due_, &QTimer::timeout, this, [this] {
            QEvent request(QEvent::UpdateRequest);
            QCoreApplication::sendEvent(window_, &request);
        });
        window->installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != window_ || event->type() != QEvent::UpdateRequest) return false;
        if (paintingNow || !lastPaint_.isValid() || lastPaint_.elapsed() >= frameMs_) {
            due_.stop();
            lastPaint_.start();
            return false;
        }
        if (!due_.isActive()) due_.start(static_cast<int>(frameMs_ - lastPaint_.elapsed()));
        return true; // held back: the timer serves it
    }

  private:
    QWidget* window_;
    const int frameMs_;
    QElapsedTimer lastPaint_;
    QTimer due_;
};

} // namespace

void pacePainting(QWidget* window, int frameMs) {
    new PaintPacer(window, frameMs);
}

void paintNow(QWidget* window) {
    paintingNow = true;
    window->repaint();
    paintingNow = false;
}

} // namespace platform
