#include "platform/system/files.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::files {

namespace {

SystemCalls realSystemCalls() {
    return {
        [](const char* from, const char* to) { return ::rename(from, to); },
        [](int fd, const void* data, std::size_t size) { return static_cast<long>(::write(fd, data, size)); },
        [](char* nameTemplate) { return ::mkstemp(nameTemplate); }};
}

QString systemReason(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

// A symbolic link is written through: resolve the chain to the file it names.
QString writeTarget(const QString& path) {
    QFileInfo info(path);
    for (int hops = 0; info.isSymLink() && hops < 40; ++hops) {
        QString target = info.symLinkTarget();
        if (target.isEmpty()) break;
        info = QFileInfo(target);
    }
    return info.absoluteFilePath();
}

} // namespace

SystemCalls& systemCalls() {
    static SystemCalls calls = realSystemCalls();
    return calls;
}

void restoreSystemCalls() {
    systemCalls() = realSystemCalls();
}

Kind kindOf(const QString& path) {
    struct stat st {};
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &st) != 0) return Kind::Missing;
    return S_ISREG(st.st_mode) ? Kind::Regular : Kind::NotRegular;
}

namespace {

Identity identityFrom(const struct stat& st) {
    Identity id;
    id.state = S_ISREG(st.st_mode) ? Identity::State::Present : Identity::State::Absent;
    if (id.state == Identity::State::Absent) return id;
    id.device = static_cast<std::uint64_t>(st.st_dev);
    id.inode = static_cast<std::uint64_t>(st.st_ino);
    id.size = static_cast<std::int64_t>(st.st_size);
    id.modifiedSeconds = static_cast<std::int64_t>(st.st_mtim.tv_sec);
    id.modifiedNanoseconds = static_cast<std::int64_t>(st.st_mtim.tv_nsec);
    return id;
}

// The file just written through fd; what it is stays so through a rename.
Identity identityOfOpen(int fd) {
    struct stat st {};
    return ::fstat(fd, &st) == 0 ? identityFrom(st) : Identity{};
}

} // namespace

Identity identityOf(const QString& path) {
    struct stat st {};
    if (path.isEmpty()) return {};
    if (::stat(QFile::encodeName(path).constData(), &st) == 0) return identityFrom(st);
    if (errno == ENOENT || errno == ENOTDIR) return {Identity::State::Absent};
    return {};
}

QString notRegularMessage(const QString& path) {
    return "不是普通文件：" + path;
}

int openRegularForReading(const QString& path) {
    // Opening a named pipe without O_NONBLOCK waits for a writer; with it the open returns at
    // once and fstat tells what was opened, so nothing can be swapped in between.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return -1;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        errno = EINVAL;
        return -1;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

namespace {

// Reads the file in chunks; stopAtZero ends the reading at the first zero byte.
bool readChunks(const QString& path, std::size_t chunkSize, bool stopAtZero,
                const std::function<void(std::string_view)>& chunk) {
    const int fd = openRegularForReading(path);
    if (fd < 0) return false;
    std::string buffer(chunkSize, '\0');
    bool ok = true;
    for (;;) {
        const ssize_t n = ::read(fd, buffer.data(), buffer.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ok = n == 0;
            break;
        }
        const std::string_view got(buffer.data(), static_cast<std::size_t>(n));
        const std::size_t zero = stopAtZero ? got.find('\0') : std::string_view::npos;
        if (zero != std::string_view::npos) {
            if (zero > 0) chunk(got.substr(0, zero));
            break;
        }
        chunk(got);
    }
    ::close(fd);
    return ok;
}

} // namespace

bool readTextChunks(const QString& path, std::size_t chunkSize,
                    const std::function<void(std::string_view)>& chunk) {
    return readChunks(path, chunkSize, true, chunk);
}

bool readAllChunks(const QString& path, std::size_t chunkSize,
                   const std::function<void(std::string_view)>& chunk) {
    return readChunks(path, chunkSize, false, chunk);
}

std::string readAll(const QString& path) {
    std::string bytes;
    bytes.reserve(sizeOf(path));
    if (!readChunks(path, 1 << 20, false, [&](std::string_view c) { bytes.append(c); })) return {};
    return bytes;
}

std::string readText(const QString& path) {
    std::string text;
    text.reserve(sizeOf(path));
    if (!readTextChunks(path, 1 << 20, [&](std::string_view c) { text.append(c); })) return {};
    return text;
}

std::string readTextStart(const QString& path, std::size_t n) {
    const std::string start = readStart(path, n);
    return start.substr(0, start.find('\0'));
}

std::string readStart(const QString& path, std::size_t n) {
    const int fd = openRegularForReading(path);
    if (fd < 0) return {};
    std::string start(n, '\0');
    std::size_t got = 0;
    while (got < n) {
        const ssize_t r = ::read(fd, start.data() + got, n - got);
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) break;
        got += static_cast<std::size_t>(r);
    }
    ::close(fd);
    start.resize(got);
    return start;
}

std::size_t sizeOf(const QString& path) {
    QFileInfo info(path);
    return info.isFile() ? static_cast<std::size_t>(info.size()) : 0;
}

namespace {

WriteResult failure(int error) {
    return {false, systemReason(error)};
}

bool writeAll(int fd, std::string_view bytes, int& error) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const long n = systemCalls().write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            error = n < 0 ? errno : ENOSPC;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// Truncates the file and writes it again: its name, links, owner and mode stay as they are.
WriteResult writeInPlace(const QByteArray& name, std::string_view bytes, mode_t mode, bool followLinks) {
    const int fd = ::open(name.constData(),
                          O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | (followLinks ? 0 : O_NOFOLLOW), mode);
    if (fd < 0) return failure(errno);
    int error = 0;
    if (!writeAll(fd, bytes, error) || ::fsync(fd) != 0) {
        if (error == 0) error = errno;
        ::close(fd);
        return failure(error);
    }
    const Identity written = identityOfOpen(fd);
    if (::close(fd) != 0) return failure(errno);
    return {true, {}, written};
}

// Whether the replaced file's owner and group can be given to the new one.
bool ownerKept(int fd, const struct stat& old) {
    if (old.st_uid == ::geteuid() && old.st_gid == ::getegid()) return true;
    return ::fchown(fd, old.st_uid, old.st_gid) == 0;
}

} // namespace

WriteResult writeFile(const QString& path, std::string_view bytes, WriteMode writeMode) {
    if (path.isEmpty()) return failure(ENOENT);
    const bool followLinks = writeMode == WriteMode::Document;
    const QString target = followLinks ? writeTarget(path) : QFileInfo(path).absoluteFilePath();
    const QByteArray targetName = QFile::encodeName(target);
    const QFileInfo info(target);
    const QByteArray folderName = QFile::encodeName(info.absolutePath());

    struct stat st {};
    const bool replacing =
        (followLinks ? ::stat(targetName.constData(), &st) : ::lstat(targetName.constData(), &st)) == 0;
    if (replacing && S_ISDIR(st.st_mode)) return failure(EISDIR);
    if (!followLinks) {
        struct stat folder {};
        if (replacing && S_ISLNK(st.st_mode)) return failure(ELOOP);
        if (::lstat(folderName.constData(), &folder) != 0) return failure(errno);
        if (!S_ISDIR(folder.st_mode) || folder.st_uid != ::geteuid()) return failure(EACCES);
        // A file of the program's own that belongs to someone else is not ours to replace.
        if (replacing && st.st_uid != ::geteuid()) return failure(EACCES);
    }
    // A file without any write permission was made read-only on purpose, even for root.
    if (replacing &&
        ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || ::access(targetName.constData(), W_OK) != 0))
        return failure(EACCES);

    const mode_t mask = ::umask(0);
    ::umask(mask);
    const mode_t mode = replacing ? st.st_mode & 07777 : 0666 & ~mask;
    // A file with other names would lose them to a rename: rewrite it where it is.
    if (replacing && st.st_nlink > 1) return writeInPlace(targetName, bytes, mode, followLinks);

    QByteArray tempName = folderName + "/.tingyeben-XXXXXX";
    const int fd = systemCalls().mkstemp(tempName.data());
    if (fd < 0) return writeInPlace(targetName, bytes, mode, followLinks); // a folder we cannot write
    auto fail = [&](int error) {
        ::close(fd);
        ::unlink(tempName.constData());
        return failure(error);
    };
    if (replacing && !ownerKept(fd, st)) {
        ::close(fd);
        ::unlink(tempName.constData());
        return writeInPlace(targetName, bytes, mode, followLinks);
    }
    int error = 0;
    if (!writeAll(fd, bytes, error)) return fail(error);
    if (::fchmod(fd, mode) != 0 || ::fsync(fd) != 0) return fail(errno);
    const Identity written = identityOfOpen(fd);
    if (::close(fd) != 0) {
        error = errno;
        ::unlink(tempName.constData());
        return failure(error);
    }
    if (systemCalls().rename(tempName.constData(), targetName.constData()) != 0) {
        error = errno;
        ::unlink(tempName.constData());
        return failure(error);
    }
    return {true, {}, written};
}

bool exists(const QString& path) {
    return !path.isEmpty() && QFileInfo::exists(path);
}

QString programDirectory() {
    QString dir = QCoreApplication::applicationDirPath();
    while (dir.size() > 1 && dir.endsWith('/'))
        dir.chop(1);
    return dir;
}

bool isWritableFolder(const QString& folder) {
    const QByteArray name = QFile::encodeName(folder);
    struct stat st {};
    if (::stat(name.constData(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
    return (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0 && ::access(name.constData(), W_OK) == 0;
}

namespace {

// Whether the name is the user's own and nobody else may change what it holds: a folder or
// file that belongs to the user, that neither its group nor others may write, and that is no
// symbolic link (which anyone who could write the folder might have put there).
bool isUnshared(const QByteArray& name) {
    struct stat st {};
    return ::lstat(name.constData(), &st) == 0 && !S_ISLNK(st.st_mode) && st.st_uid == ::geteuid() &&
           (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

} // namespace

QString settingsFilePath(const QString& programDirectory) {
    const QString beside = programDirectory + "/ConfigQdx.INI";
    const QByteArray besideName = QFile::encodeName(beside);
    struct stat st {};
    const bool there = ::lstat(besideName.constData(), &st) == 0;
    if (isUnshared(QFile::encodeName(programDirectory)) &&
        (there ? isUnshared(besideName) : isWritableFolder(programDirectory)))
        return beside;
    QString config = QFile::decodeName(qgetenv("XDG_CONFIG_HOME"));
    if (config.isEmpty() || !config.startsWith('/')) config = QDir::homePath() + "/.config";
    return config + "/tingyeben/ConfigQdx.INI";
}

namespace {

// A folder that only the user may enter and that nobody else could have planted.
bool isOwnPrivateFolder(const QByteArray& name) {
    struct stat st {};
    return ::lstat(name.constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() &&
           (st.st_mode & 077) == 0;
}

QString ownFolderUnderSystemTemp() {
    static QString chosen;
    if (!chosen.isEmpty() && isOwnPrivateFolder(QFile::encodeName(chosen))) return chosen;
    const QByteArray base = QFile::encodeName(QDir::tempPath());
    const QByteArray fixed = base + "/tingyeben-" + QByteArray::number(::geteuid());
    ::mkdir(fixed.constData(), 0700);
    if (isOwnPrivateFolder(fixed)) return chosen = QFile::decodeName(fixed);
    // The usual name is taken by someone else: a fresh folder of our own instead.
    QByteArray fresh = base + "/tingyeben-XXXXXX";
    if (::mkdtemp(fresh.data()) != nullptr) return chosen = QFile::decodeName(fresh);
    return QFile::decodeName(fixed);
}

} // namespace

QString temporaryDirectory() {
    const QByteArray temp = qgetenv("temp");
    if (!temp.isEmpty()) return QFile::decodeName(temp);
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && isOwnPrivateFolder(runtime)) return QFile::decodeName(runtime);
    return ownFolderUnderSystemTemp();
}

} // namespace platform::files
