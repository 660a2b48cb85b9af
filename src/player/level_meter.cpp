/*
 * LevelMeter loads its 24 pictures once at construction, with white made transparent; showPicture
 * swaps among them and counts each accepted call.
 */
#include "player/level_meter.h"

#include <QImage>

namespace player {

namespace {

QPixmap withWhiteTransparent(const QString& resource) {
    QImage image = QImage(resource).convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if ((line[x] & 0xFFFFFF) == 0xFFFFFF) line[x] = 0;
    }
    return QPixmap::fromImage(image);
}

} // namespace

LevelMeter::LevelMeter(const QString& name, QWidget* parent) : QLabel(parent) {
    setObjectName(name);
    for (int k = 0; k < kPictures; ++k)
        pictures_.push_back(withWhiteTransparent(QString(":/player/meter%1.png").arg(k, 2, 10, QChar('0'))));
}

void LevelMeter::showPicture(int k) {
    // Out-of-range k leaves picture and count unchanged.
    if (k < 0 || k >= kPictures) return;
    picture_ = k;
    ++changes_;
    setPixmap(pictures_[static_cast<std::size_t>(k)]);
}

} // namespace player
