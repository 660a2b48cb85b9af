/*
 * Provides the file work behind recovery: a private state folder, a lock file that marks one
 * program's hold on a folder, a journal of checksummed records, and copies and writes that go
 * through a ".part" file and a rename. Each record is a little-endian length, a kind byte, a
 * payload and a CRC-32. readRecords stops at the first torn or damaged record, so a journal cut
 * short yields the records before the cut. Payloads are built with putNumber and putString and
 * read back by PayloadReader in the same order. EndingSignals turns SIGTERM, SIGHUP and SIGINT
 * into bytes on a pipe that a QSocketNotifier drains in the event loop.
 */
#include "platform/system/recovery_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSocketNotifier>
#include <array>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

namespace platform::recovery_files {

namespace {

QByteArray nameOf(const QString& path) {
    return QFile::encodeName(path);
}

// Loops over partial writes. A write of zero bytes counts as failure, so the loop cannot spin
// without progress.
bool writeAllTo(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// Two versions of a file differ when device, inode, size or modification time differs; the time is
// in nanoseconds, e.g. 2 s and 5 ns give 2000000005.
FileIdentity identityOfStat(const struct stat& st) {
    return {st.st_dev, st.st_ino, static_cast<std::int64_t>(st.st_size),
            static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
}

// Copies the rest of `from` into `to`: a shared extent where the file system has them, else
// in-kernel copying, else reading and writing.
bool copyContents(int from, int to) {
    // FICLONE shares extents; it fails where the file system lacks it or the files lie on
    // different devices.
    if (::ioctl(to, FICLONE, from) == 0) return true;
    for (;;) {
        // Null offsets advance both files' positions, in pieces of up to 1 GiB, so the reading
        // loop below starts where this one stopped.
        const ssize_t n = ::copy_file_range(from, nullptr, to, nullptr, std::size_t(1) << 30, 0);
        if (n == 0) return true;
        if (n > 0) continue;
        if (errno == EINTR) continue;
        break; // not offered between these files: copied by hand from where it stopped
    }
    std::array<char, 1 << 16> buffer{};
    for (;;) {
        const ssize_t n = ::read(from, buffer.data(), buffer.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) return true;
        if (!writeAllTo(to, buffer.data(), static_cast<std::size_t>(n))) return false;
    }
}

// Global because the signal handler can reach only static state; made once and kept open for the
// program's life.
int signalPipe[2] = {-1, -1};

// Uses only write, which may be called in a signal handler, and restores errno for the code it
// interrupted. The byte carries the signal number.
void onEndingSignal(int number) {
    const int saved = errno;
    const char byte = static_cast<char>(number);
    [[maybe_unused]] const ssize_t n = ::write(signalPipe[1], &byte, 1);
    errno = saved;
}

constexpr std::array<int, 3> kEndingSignals = {SIGTERM, SIGHUP, SIGINT};

} // namespace

// XDG_STATE_HOME counts only when it is an absolute path; otherwise ~/.local/state is used, as the
// XDG base directory rules give.
QString recoveryRoot() {
    QString state = QFile::decodeName(qgetenv("XDG_STATE_HOME"));
    if (state.isEmpty() || !state.startsWith('/')) state = QDir::homePath() + "/.local/state";
    return state + "/tingyeben/recovery";
}

// Compares with the effective uid; lstat refuses a link, and any group or other bit fails.
bool isPrivateFolder(const QString& folder) {
    struct stat st {};
    return ::lstat(nameOf(folder).constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() &&
           (st.st_mode & 077) == 0;
}

// An existing folder is accepted by mkdir here; its owner and mode then decide.
bool makePrivateFolder(const QString& folder) {
    // The folders above are made as any program makes them; only the last is checked.
    const QString parent = QFileInfo(folder).absolutePath();
    if (!QDir().mkpath(parent)) return false;
    if (::mkdir(nameOf(folder).constData(), 0700) != 0 && errno != EEXIST) return false;
    return isPrivateFolder(folder);
}

QString lockFileName() {
    return QStringLiteral("lock");
}

// LOCK_NB: when another program holds the lock, the descriptor is closed and fd_ keeps its initial
// value. The lock lasts until the destructor closes fd_.
FolderLock::FolderLock(const QString& folder) {
    const int fd = ::open(nameOf(folder + "/" + lockFileName()).constData(),
                          O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return;
    }
    fd_ = fd;
}

FolderLock::~FolderLock() {
    if (fd_ >= 0) ::close(fd_);
}

// Probes with a try-lock: EWOULDBLOCK means another open file holds it. A lock taken here by the
// probe is released by the close below.
bool isLockedByOther(const QString& folder) {
    const int fd =
        ::open(nameOf(folder + "/" + lockFileName()).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return false; // no lock file: no program made this folder its own
    const bool locked = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd); // also lets go of the lock if it was taken here
    return locked;
}

// The crc argument continues a checksum, so pieces give the same result as one call on the whole.
std::uint32_t crc32(std::string_view bytes, std::uint32_t crc) {
    // zlib's, a few gigabytes a second: a 100 MB journal is checked in tens of milliseconds.
    // It takes lengths in unsigned int, so very large pieces go in parts.
    constexpr std::size_t kPart = std::size_t(1) << 30;
    uLong c = crc;
    while (!bytes.empty()) {
        const std::size_t n = std::min(bytes.size(), kPart);
        c = ::crc32(c, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(n));
        bytes.remove_prefix(n);
    }
    return static_cast<std::uint32_t>(c);
}

namespace {

// Little-endian: 0x01020304 is written as 04 03 02 01.
void putFixed32(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

std::uint32_t fixed32(const char* p) {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i)
        v |= static_cast<std::uint32_t>(static_cast<unsigned char>(p[i])) << (8 * i);
    return v;
}

} // namespace

// A record: payload length (4 bytes), kind (1), payload, checksum of kind and payload (4).
void appendRecord(std::string& out, char kind, std::string_view payload) {
    // The length counts only the payload; kind and checksum add 5 more, so a payload "ab" makes an
    // 11-byte record.
    putFixed32(out, static_cast<std::uint32_t>(payload.size()));
    const std::size_t start = out.size();
    out.push_back(kind);
    out.append(payload);
    // The checksum covers the kind byte and the payload, from start to the current end.
    putFixed32(out, crc32(std::string_view(out).substr(start)));
}

std::vector<Record> readRecords(std::string_view bytes) {
    std::vector<Record> records;
    // Nine bytes is a record with an empty payload; fewer left over is a torn tail.
    while (bytes.size() >= 9) {
        const std::uint64_t length = fixed32(bytes.data());
        // Comparing with size − 9, which cannot underflow here, avoids computing length + 9.
        // Example: 20 bytes left and length 15: 15 > 11, so reading stops.
        if (length > bytes.size() - 9) break; // torn: the crash came while it was written
        const std::string_view body = bytes.substr(4, 1 + length);
        // The checksum sits after the 4-byte length, the kind byte and the payload, at 5 + length.
        if (crc32(body) != fixed32(bytes.data() + 5 + length)) break;
        records.push_back({body[0], std::string(body.substr(1))});
        bytes.remove_prefix(9 + length);
    }
    return records;
}

// Eight bytes, little-endian, the same order fixed32 uses for four.
void putNumber(std::string& out, std::uint64_t value) {
    for (int i = 0; i < 8; ++i)
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

void putString(std::string& out, std::string_view s) {
    putNumber(out, s.size());
    out.append(s);
}

// Fewer than 8 bytes left: false, and nothing is consumed.
bool PayloadReader::number(std::uint64_t& value) {
    if (rest_.size() < 8) return false;
    value = 0;
    for (int i = 0; i < 8; ++i)
        value |= static_cast<std::uint64_t>(static_cast<unsigned char>(rest_[i])) << (8 * i);
    rest_.remove_prefix(8);
    return true;
}

// The size is checked against what remains, so a damaged length cannot read past the payload; on
// failure its 8 bytes are already consumed.
bool PayloadReader::string(std::string& s) {
    std::uint64_t size = 0;
    if (!number(size) || size > rest_.size()) return false;
    s.assign(rest_.substr(0, size));
    rest_.remove_prefix(size);
    return true;
}

// An empty path, a missing file or anything but a regular file gives the default identity; stat
// follows links.
FileIdentity identityOf(const QString& path) {
    struct stat st {};
    if (path.isEmpty() || ::stat(nameOf(path).constData(), &st) != 0 || !S_ISREG(st.st_mode)) return {};
    return identityOfStat(st);
}

// Copies only if the source matches expected both before and after the copy. O_NONBLOCK keeps the
// open from waiting when a FIFO stands at that path. The copy goes to target + ".part" and is
// renamed over target, so target holds either its old bytes or the whole copy.
bool copyFileVersion(const QString& source, const FileIdentity& expected, const QString& target) {
    const int from = ::open(nameOf(source).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (from < 0) return false;
    struct stat before {};
    bool ok = ::fstat(from, &before) == 0 && S_ISREG(before.st_mode) && identityOfStat(before) == expected;
    const QByteArray part = nameOf(target + ".part");
    int to = -1;
    if (ok) {
        ::unlink(part.constData());
        to = ::open(part.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
        ok = to >= 0 && copyContents(from, to);
    }
    // A write by another program during the copy shows in the file's time or size.
    struct stat after {};
    // fsync comes before the rename so that the renamed file already holds its bytes on disk.
    ok = ok && ::fstat(from, &after) == 0 && identityOfStat(after) == expected && ::fsync(to) == 0;
    ::close(from);
    if (to >= 0) ::close(to);
    ok = ok && ::rename(part.constData(), nameOf(target).constData()) == 0;
    if (!ok) ::unlink(part.constData());
    return ok;
}

// The same ".part", fsync and rename scheme as copyFileVersion; on any failure the ".part" is
// removed and target stays untouched.
bool writeWholeFile(const QString& target, std::string_view bytes) {
    const QByteArray part = nameOf(target + ".part");
    ::unlink(part.constData());
    const int fd = ::open(part.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return false;
    bool ok = writeAllTo(fd, bytes.data(), bytes.size()) && ::fsync(fd) == 0;
    ::close(fd);
    ok = ok && ::rename(part.constData(), nameOf(target).constData()) == 0;
    if (!ok) ::unlink(part.constData());
    return ok;
}

EndingSignals::EndingSignals(std::function<void(int)> onSignal) : onSignal_(std::move(onSignal)) {
    // The pipe is made once and shared by every instance. If pipe2 fails, no notifier is made and
    // no handler installed.
    if (signalPipe[0] < 0 && ::pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
    notifier_ = std::make_unique<QSocketNotifier>(signalPipe[0], QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] {
        char byte = 0;
        // The read end is non-blocking, so the loop stops once it is empty; several signals may
        // arrive in one activation.
        while (::read(signalPipe[0], &byte, 1) == 1)
            if (onSignal_) onSignal_(byte);
    });
    struct sigaction action {};
    action.sa_handler = onEndingSignal;
    sigemptyset(&action.sa_mask);
    // SA_RESTART resumes system calls that a signal interrupts instead of failing them with EINTR.
    action.sa_flags = SA_RESTART;
    for (const int number : kEndingSignals)
        ::sigaction(number, &action, nullptr);
}

// Restores the default action for the three signals; the pipe stays open for a later instance.
EndingSignals::~EndingSignals() {
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    for (const int number : kEndingSignals)
        ::sigaction(number, &action, nullptr);
}

} // namespace platform::recovery_files
