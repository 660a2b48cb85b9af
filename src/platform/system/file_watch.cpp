#include "platform/system/file_watch.h"

namespace platform {

namespace {
constexpr int kQuietMs = 100;
}

FileWatch::FileWatch(QObject* parent) : QObject(parent) {
    setObjectName("fileWatch");
    for (QTimer* timer : {&quiet_, &reminder_}) {
        timer->setSingleShot(true);
        connect(timer, &QTimer::timeout, this, [this] {
            if (onChange) onChange();
        });
    }
    // Every report starts the wait anew.
    connect(&watcher_, &QFileSystemWatcher::fileChanged, this, [this] { quiet_.start(kQuietMs); });
}

void FileWatch::follow(const QString& path) {
    if (path != followed_ && !watcher_.files().isEmpty()) watcher_.removePaths(watcher_.files());
    followed_ = path;
    if (!path.isEmpty() && !watcher_.files().contains(path)) watcher_.addPath(path);
}

void FileWatch::remind(int delayMs) {
    // A reminder never puts off one that is due sooner.
    if (reminder_.isActive() && reminder_.remainingTime() <= delayMs) return;
    reminder_.start(delayMs);
}

} // namespace platform
