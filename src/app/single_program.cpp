/*
 * Receives the path lists that later starts send over the program channel, and queues them. When
 * no modal dialog or question is open, it opens them as pages in arrival order and brings the
 * window forward. Otherwise a single-shot timer retries.
 */
#include "app/single_program.h"

#include "app/main_window.h"
#include "app/opening.h"

#include <QApplication>
#include <QDir>
#include <QTimer>
#include <deque>

namespace app {

namespace {

constexpr int kRetryMs = 250;

// The lists handed over and not yet opened, in the order they came.
class HandedFiles : public QObject {
  public:
    HandedFiles(Program& p, QObject* parent) : QObject(parent), p_(p) {
        retry_.setSingleShot(true);
        retry_.setInterval(kRetryMs);
        connect(&retry_, &QTimer::timeout, this, [this] { openWhenFree(); });
    }

    void take(const QStringList& paths) {
        waiting_.push_back(paths);
        openWhenFree();
    }

  private:
    void openWhenFree() {
        // When there is no usable window, the lists stay queued until the next take.
        if (waiting_.empty() || !p_.window || p_.window->isDestroyed()) return;
        // A question, a dialog or a job's progress window is up: its answer comes first.
        if (QApplication::activeModalWidget() || (p_.ui && p_.ui->isAsking())) {
            // The retry runs once every 250 ms until the dialog closes. A retry that is already
            // pending is not restarted.
            if (!retry_.isActive()) retry_.start();
            return;
        }
        while (!waiting_.empty()) {
            const QStringList paths = waiting_.front();
            waiting_.pop_front();
            if (paths.isEmpty()) continue;
            p_.filesToOpen.assign(paths.begin(), paths.end());
            // Setting filesToOpenGiven makes openFiles skip its own open dialog.
            p_.filesToOpenGiven = 1;
            openFiles(p_);
        }
        // All queued lists are opened first, and the window comes forward once.
        bringToFront();
    }

    void bringToFront() {
        MainWindow& w = *p_.window;
        if (w.isMinimized())
            w.showNormal();
        else
            w.show(); // also when it was hidden in the tray
        w.raise();
        w.activateWindow();
    }

    Program& p_;
    std::deque<QStringList> waiting_;
    QTimer retry_;
};

} // namespace

ProgramClaim claimProgram(const QStringList& arguments) {
    QStringList paths;
    for (const QString& argument : arguments)
        if (!argument.isEmpty()) paths << QDir::current().absoluteFilePath(argument);
    ProgramClaim claim;
    platform::ProgramChannel::Outcome outcome;
    claim.channel = platform::ProgramChannel::open(platform::programSocketPath(), paths, outcome);
    // Any other outcome means this start keeps the channel and becomes the running program.
    claim.handedOver = outcome == platform::ProgramChannel::Outcome::HandedOver;
    return claim;
}

void openHandedFiles(Program& p, platform::ProgramChannel& channel) {
    // Its parent is the channel, so it is deleted along with the channel that calls the lambda.
    auto* handed = new HandedFiles(p, &channel);
    channel.onReceived = [handed](const QStringList& paths) { handed->take(paths); };
}

} // namespace app
