#pragma once
// A long job's progress window: modal, with 取消, shown only once the job has run for a
// moment (a short job never flashes a window). The job calls advance() between its steps;
// there the window paints and takes clicks, and until it shows, keys and clicks wait for the
// end of the job.
#include "platform/widgets/interaction.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <memory>

class QProgressDialog;

namespace platform {

class JobProgress {
  public:
    // While the window lives, ui counts as asking (files handed over by a second start wait),
    // and `still` (the widget the job changes, if any) does not paint: painting a large text
    // between every few steps would cost more than the job.
    JobProgress(QWidget* parent, Interaction& ui, const QString& title, const QString& label,
                const QString& objectName, QWidget* still = nullptr);
    ~JobProgress();
    JobProgress(const JobProgress&) = delete;
    JobProgress& operator=(const JobProgress&) = delete;

    void setLabel(const QString& label);
    // done is the part of the job made, 0 to 1. Lets the windows paint and take clicks, at
    // most every few tens of milliseconds. False once 取消 was pressed.
    bool advance(double done);

  private:
    Interaction::Busy busy_;
    std::unique_ptr<QProgressDialog> dialog_;
    QPointer<QWidget> still_;
    QElapsedTimer sinceEvents_;
    bool first_ = true;
};

} // namespace platform
