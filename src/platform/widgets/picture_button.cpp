/*
 * A 30 x 30 button drawing one of two SVG renderers over its whole area: the hot one while it is
 * hovered or held down, if that one loaded, otherwise the normal one; enter and leave events track
 * the hovering.
 */
#include "platform/widgets/picture_button.h"

#include <QMouseEvent>
#include <QPainter>

namespace platform {

PictureButton::PictureButton(const QString& name, const QString& picture, const QString& hotPicture,
                             QWidget* parent)
    : QAbstractButton(parent) {
    setPicture(picture);
    setHotPicture(hotPicture);
    setObjectName(name);
    setCursor(Qt::PointingHandCursor);
    // Without focus, clicking it leaves the keyboard focus where it was.
    setFocusPolicy(Qt::NoFocus);
    setFixedSize(30, 30);
}

void PictureButton::setPicture(const QString& path) {
    picturePath_ = path;
    if (!path.isEmpty()) normal_.load(path); // a button may get its pictures later
    update();
}

void PictureButton::setHotPicture(const QString& path) {
    hotPath_ = path;
    if (!path.isEmpty()) hot_.load(path);
    update();
}

void PictureButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QSvgRenderer& picture = (hover_ || isDown()) && hot_.isValid() ? hot_ : normal_;
    picture.render(&painter, QRectF(rect()));
}

void PictureButton::mousePressEvent(QMouseEvent* event) {
    // A right press emits rightPressed and stops here, so it neither presses the button nor leads
    // to a click.
    if (event->button() == Qt::RightButton) {
        emit rightPressed();
        event->accept();
        return;
    }
    QAbstractButton::mousePressEvent(event);
}

void PictureButton::enterEvent(QEnterEvent* event) {
    hover_ = true;
    update();
    QAbstractButton::enterEvent(event);
}

void PictureButton::leaveEvent(QEvent* event) {
    hover_ = false;
    update();
    QAbstractButton::leaveEvent(event);
}

} // namespace platform
