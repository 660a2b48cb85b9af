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

int PrintJob::fittingLength(const QString& line) const {
    const QFontMetricsF metrics(painter_.font(), painter_.device());
    if (metrics.horizontalAdvance(line) <= width_) return static_cast<int>(line.size());
    // The longest start that fits, at least one character so that every row moves on.
    qsizetype low = 1, high = line.size();
    while (low < high) {
        const qsizetype mid = (low + high + 1) / 2;
        if (metrics.horizontalAdvance(line.left(mid)) <= width_)
            low = mid;
        else
            high = mid - 1;
    }
    // Never split a surrogate pair.
    if (low < line.size() && line.at(low).isLowSurrogate() && low > 1) --low;
    return static_cast<int>(low);
}

void PrintJob::writeLine(const QString& line) {
    QString rest = line;
    rest.replace('\t', "    ");
    do {
        const int n = fittingLength(rest);
        printRow(rest.left(n));
        rest.remove(0, n);
    } while (!rest.isEmpty());
}

void PrintJob::printRow(const QString& row) {
    if (row_ >= linesPerSheet_) newSheet();
    if (!row.isEmpty()) painter_.drawText(QPointF(0, row_ * lineHeight_ + ascent_), row);
    ++row_;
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
