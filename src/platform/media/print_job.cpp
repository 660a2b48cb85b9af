#include "platform/media/print_job.h"

#include <QFontMetricsF>
#include <QPrinter>
#include <algorithm>

namespace platform {

namespace {

// The program's font; where it is not installed the CJK font the system has takes its place.
const char* const kFontFamily = "微软雅黑";
constexpr double kFontPoints = 10.5;
constexpr double kMarginMm = 15;

} // namespace

PrintJob::PrintJob(QPrinter& printer) : printer_(printer) {
    font_ = QFont(kFontFamily);
    font_.setPointSizeF(kFontPoints);
}

PrintJob::~PrintJob() {
    if (painter_.isActive()) painter_.end();
}

bool PrintJob::start() {
    printer_.setPageMargins(QMarginsF(kMarginMm, kMarginMm, kMarginMm, kMarginMm), QPageLayout::Millimeter);
    if (!painter_.begin(&printer_)) return false;
    painter_.setFont(font_);
    const QFontMetricsF metrics(painter_.font(), painter_.device());
    lineHeight_ = std::max(1.0, metrics.lineSpacing());
    ascent_ = metrics.ascent();
    const QRect page = printer_.pageLayout().paintRectPixels(printer_.resolution());
    width_ = std::max(1, page.width());
    linesPerSheet_ = std::max(1, static_cast<int>(page.height() / lineHeight_));
    row_ = 0;
    sheets_ = 1;
    return true;
}

qsizetype PrintJob::fittingLength(QStringView rest) const {
    const QFontMetricsF metrics(painter_.font(), painter_.device());
    const auto fits = [&](qsizetype n) {
        return metrics.horizontalAdvance(rest.first(n).toString()) <= width_;
    };
    // Only starts a little longer than a row are measured, never the whole rest of the line:
    // wrapping costs time in proportion to the line's length, however long it is.
    qsizetype low = 1, high = rest.size();
    for (qsizetype probe = std::max<qsizetype>(2, lastRowLength_ * 2); probe < rest.size(); probe *= 2) {
        if (!fits(probe)) {
            high = probe - 1;
            break;
        }
        low = probe;
    }
    if (high == rest.size() && fits(high)) return high;
    // The longest start that fits, at least one character so that every row moves on.
    while (low < high) {
        const qsizetype mid = (low + high + 1) / 2;
        if (fits(mid))
            low = mid;
        else
            high = mid - 1;
    }
    // Never split a surrogate pair.
    if (low < rest.size() && rest.at(low).isLowSurrogate() && low > 1) --low;
    return low;
}

void PrintJob::writeLine(const QString& line) {
    QString text = line;
    text.replace('\t', "    ");
    const QStringView all(text);
    lineAt_ = 0;
    lineLength_ = all.size();
    do {
        const qsizetype n = fittingLength(all.mid(lineAt_));
        lastRowLength_ = n;
        if (!printRow(all.mid(lineAt_, n).toString())) return;
        lineAt_ += n;
    } while (lineAt_ < all.size());
}

bool PrintJob::printRow(const QString& row) {
    if (stopped_) return false;
    if (row_ >= linesPerSheet_) {
        if (beforeNewSheet && !beforeNewSheet()) {
            stopped_ = true;
            return false;
        }
        newSheet();
    }
    if (!row.isEmpty()) painter_.drawText(QPointF(0, row_ * lineHeight_ + ascent_), row);
    ++row_;
    return true;
}

void PrintJob::newSheet() {
    printer_.newPage();
    ++sheets_;
    row_ = 0;
}

bool PrintJob::end() {
    return painter_.end();
}

} // namespace platform
