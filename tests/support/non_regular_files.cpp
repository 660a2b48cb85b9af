/*
 * Makes a named pipe, a listening Unix socket or a folder at a path, and runs one background
 * thread that keeps opening every pipe for writing. The first call to pipe() starts that thread.
 * The destructor stops and joins it, then closes the sockets, so each object lasts as long as this
 * one does.
 */
#include "support/non_regular_files.h"

#include <QDir>
#include <QFile>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace testing_support {

NonRegularFiles::~NonRegularFiles() {
    // stop_ is set before the join so that watch()'s loop ends within one 2 ms pause.
    stop_ = true;
    if (watcher_.joinable()) watcher_.join();
    for (const int fd : sockets_)
        ::close(fd);
}

QString NonRegularFiles::pipe(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    EXPECT_EQ(::mkfifo(name.constData(), 0600), 0) << path.toStdString();
    {
        std::lock_guard<std::mutex> lock(mutex_);
        pipes_.push_back(name);
    }
    if (!watcher_.joinable()) watcher_ = std::thread([this] { watch(); });
    return path;
}

QString NonRegularFiles::socket(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    EXPECT_LT(static_cast<std::size_t>(name.size()), sizeof address.sun_path) << "a socket's path is short";
    // Copies at most sun_path's size less one, and the zero-initialised address keeps the last
    // byte a terminator.
    std::strncpy(address.sun_path, name.constData(), sizeof address.sun_path - 1);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    EXPECT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0) << path.toStdString();
    ::listen(fd, 1);
    sockets_.push_back(fd);
    return path;
}

QString NonRegularFiles::folder(const QString& path) {
    EXPECT_TRUE(QDir().mkpath(path));
    return path;
}

void NonRegularFiles::watch() {
    using namespace std::chrono_literals;
    while (!stop_) {
        // A writer's non-blocking open succeeds only while a reader has the pipe open; closing
        // it at once gives that reader its end of file.
        std::vector<QByteArray> pipes;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            // Copying the list lets the opens run without the mutex held, so pipe() can add a path
            // in the meantime.
            pipes = pipes_;
        }
        for (const QByteArray& pipe : pipes) {
            const int fd = ::open(pipe.constData(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0) {
                opened_ = true;
                ::close(fd);
            }
        }
        std::this_thread::sleep_for(2ms);
    }
}

} // namespace testing_support
