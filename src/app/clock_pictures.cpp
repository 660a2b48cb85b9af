/*
 * Draws the clock's twelve pictures once, from SVG files, onto black images, and hands out pixmaps
 * made from them.
 */
#include "app/clock_pictures.h"

#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <array>

namespace app {

namespace {

QImage drawOnBlack(int n) {
    // Digits 0 to 9 use their own file, 10 is the colon, and 11 is the blank.
    const QString name = n < 10 ? QString("digit%1").arg(n) : n == clockColonPicture ? "colon" : "blank";
    QImage image(12, 17, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    // The renderer scales the drawing to fill the whole 12 × 17 image.
    QSvgRenderer(QString(":/clock/%1.svg").arg(name)).render(&painter);
    return image;
}

} // namespace

QPixmap clockPicture(int n) {
    // Checked before the static set is touched, so a bad n never builds it.
    if (n < 0 || n >= clockPictureCount) return {};
    // Kept as images: they may outlive the application object, pixmaps may not.
    static const std::array<QImage, clockPictureCount> pictures = [] {
        std::array<QImage, clockPictureCount> all;
        for (int i = 0; i < clockPictureCount; ++i)
            all[static_cast<std::size_t>(i)] = drawOnBlack(i);
        return all;
    }();
    return QPixmap::fromImage(pictures[static_cast<std::size_t>(n)]);
}

} // namespace app
