/*
 * Wraps a QProgressDialog for a long job: the constructor sets it up and freezes the painting of
 * an optional widget, advance() feeds it progress and lets events through at a throttled pace, and
 * the destructor closes it and lets the widget paint again.
 */
#include "platform/widgets/job_progress.h"

#include <QCoreApplication>
#include <QProgressDialog>
#include <algorithm>

namespace platform {

// busy_ is the first member, so the program counts as asking from before the dialog exists until
// after it is destroyed.
JobProgress::JobProgress(QWidget* parent, Interaction& ui, const QString& title, const QString& label,
                         const QString& objectName, QWidget* still)
    : busy_(ui), dialog_(std::make_unique<QProgressDialog>(label, "取消", 0, 1000, parent)), still_(still) {
    dialog_->setObjectName(objectName);
    dialog_->setWindowTitle(title);
    dialog_->setWindowModality(Qt::ApplicationModal);
    dialog_->setMinimumDuration(400);
    dialog_->setAutoReset(false);
    dialog_->setAutoClose(false);
    dialog_->setMinimumWidth(320); // the whole title shows
    dialog_->setValue(0);
    if (still_) {
        still_->repaint(); // what a menu or a question left on it goes before it stops painting
        still_->setUpdatesEnabled(false);
    }
}

JobProgress::~JobProgress() {
    dialog_->close();
    if (still_) still_->setUpdatesEnabled(true);
}

void JobProgress::setLabel(const QString& label) {
    dialog_->setLabelText(label);
}

bool JobProgress::advance(double done) {
    constexpr qint64 kEventsEveryMs = 40;
    // Between event rounds only the cancel flag is read; the first call always goes through.
    if (!first_ && sinceEvents_.elapsed() < kEventsEveryMs) return !dialog_->wasCanceled();
    first_ = false;
    // done is scaled onto the dialog's 0..1000 range: 0.25 gives 250, and values outside 0..1 are
    // clamped, 1.7 giving 1000.
    dialog_->setValue(static_cast<int>(std::clamp(done, 0.0, 1.0) * 1000));
    QCoreApplication::processEvents(dialog_->isVisible() ? QEventLoop::AllEvents
                                                         : QEventLoop::ExcludeUserInputEvents);
    sinceEvents_.start();
    return !dialog_->wasCanceled();
}

} // namespace platform
