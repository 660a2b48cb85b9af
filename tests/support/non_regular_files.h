#pragma once
// Things at a path that are no regular files (a named pipe, a socket, a folder), and a watch
// that tells whether anyone opened such a pipe for reading. A reader that opens a named pipe
// the ordinary way waits for a writer for ever; the watch plays that writer, so a faulty
// reader is caught and set free instead of hanging the test.
#include <QString>
#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

namespace testing_support {

class NonRegularFiles {
  public:
    NonRegularFiles() = default;
    ~NonRegularFiles();
    NonRegularFiles(const NonRegularFiles&) = delete;
    NonRegularFiles& operator=(const NonRegularFiles&) = delete;

    QString pipe(const QString& path);   // a named pipe, watched
    QString socket(const QString& path); // a listening local socket
    QString folder(const QString& path);

    // Whether a reader opened one of the pipes since they were made.
    bool pipeWasOpened() const { return opened_; }

  private:
    void watch();
    std::mutex mutex_; // guards pipes_
    std::vector<QByteArray> pipes_;
    std::vector<int> sockets_;
    std::atomic<bool> opened_{false}, stop_{false};
    std::thread watcher_;
};

} // namespace testing_support
