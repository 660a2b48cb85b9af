#pragma once
// Follows one file for changes made to it on disk, by this program or another.
#include <QFileSystemWatcher>
#include <QObject>
#include <QTimer>
#include <functional>

namespace platform {

class FileWatch : public QObject {
    Q_OBJECT
  public:
    explicit FileWatch(QObject* parent);

    // Follows path from now on instead of what was followed before; an empty path, or one
    // where no file is, follows nothing. Following the same path again renews the watch: a
    // file replaced by a rename is a new file that the old watch no longer sees.
    void follow(const QString& path);
    QString followed() const { return followed_; }
    bool isWatching() const { return !watcher_.files().isEmpty(); }

    // Runs on the program's thread once the followed file has been quiet for a moment after a
    // change (a file written in pieces is heard of once), and after remind().
    std::function<void()> onChange;
    // Runs onChange after delayMs, together with any change heard of meanwhile.
    void remind(int delayMs = 0);

  private:
    QFileSystemWatcher watcher_;
    QTimer quiet_;    // after the file's last reported change
    QTimer reminder_; // after remind()
    QString followed_;
};

} // namespace platform
