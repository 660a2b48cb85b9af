/*
 * A label that cycles through SVG frames, each rendered once into a pixmap; a timer steps it only
 * while the label is shown, and each step is counted for framesShown.
 */
#include "platform/widgets/animated_picture.h"

#include <QPainter>
#include <QSvgRenderer>

namespace platform {

AnimatedPicture::AnimatedPicture(const QStringList& frames, int frameMs, QWidget* parent) : QLabel(parent) {
    timer_.setInterval(frameMs);
    connect(&timer_, &QTimer::timeout, this, &AnimatedPicture::step);
    for (const QString& name : frames) {
        // Each frame is drawn at the SVG's own default size onto a transparent pixmap, so nothing
        // is rendered again while it plays.
        QSvgRenderer svg(name);
        QPixmap pixmap(svg.defaultSize());
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        svg.render(&painter);
        frames_.push_back(pixmap);
    }
    if (!frames_.empty()) setPixmap(frames_.front());
}

void AnimatedPicture::step() {
    if (frames_.empty()) return;
    // Wraps round: with three frames the index goes 0, 1, 2, 0; with no frames a step does nothing
    // and counts nothing.
    frame_ = (frame_ + 1) % static_cast<int>(frames_.size());
    ++shown_;
    setPixmap(frames_[frame_]);
}

// The loop runs only while the picture can be seen.
void AnimatedPicture::showEvent(QShowEvent* event) {
    timer_.start();
    QLabel::showEvent(event);
}

void AnimatedPicture::hideEvent(QHideEvent* event) {
    timer_.stop();
    QLabel::hideEvent(event);
}

} // namespace platform
