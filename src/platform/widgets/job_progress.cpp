#include "platform/widgets/job_progress.h"

#include <QCoreApplication>
#include <QProgressDialog>
#include <algorithm>

namespace platform {

JobProgress::JobProgress(QWidget* parent, Interaction& ui, const QString& title, const QString& label,
                         const QString& objectName)
    : busy_(ui), dialog_(std::make_unique<QProgressDialog>(label, "取消", 0, 1000, parent)) {
    dialog_->setObjectName(objectName);
    dialog_->setWindowTitle(title);
    dialog_->setWindowModality(Qt::ApplicationModal);
    dialog_->setMinimumDuration(400);
    dialog_->setAutoReset(false);
    dialog_->setAutoClose(false);
    dialog_->setValue(0);
}

JobProgress::~JobProgress() {
    dialog_->close();
}

void JobProgress::setLabel(const QString& label) {
    dialog_->setLabelText(label);
}

bool JobProgress::advance(double done) {
    dialog_->setValue(static_cast<int>(std::clamp(done, 0.0, 1.0) * 1000));
    QCoreApplication::processEvents(dialog_->isVisible() ? QEventLoop::AllEvents
                                                         : QEventLoop::ExcludeUserInputEvents);
    return !dialog_->wasCanceled();
}

} // namespace platform
