#pragma once
// The file side of keeping unsaved pages across a crash: the user's recovery folder, the lock
// a running program holds on its own folder, the journal's record framing, copying a file's
// bytes (sharing its blocks where the file system allows) and the signals that end a session.
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

class QSocketNotifier;

namespace platform::recovery_files {

// $XDG_STATE_HOME/tingyeben/recovery (default ~/.local/state/tingyeben/recovery).
QString recoveryRoot();
// Makes the folder (and the missing folders above it) and checks that it is the user's own:
// owned by the user, closed to everyone else (0700) and no symbolic link. False when it is
// not, or cannot be made.
bool makePrivateFolder(const QString& folder);
bool isPrivateFolder(const QString& folder);

// An exclusive flock on a file in a program's folder, held while the object lives (and by
// nothing else: the descriptor is not inherited by programs started from here).
class FolderLock {
  public:
    // Takes the lock without waiting; isHeld() tells whether it was taken.
    explicit FolderLock(const QString& folder);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    bool isHeld() const { return fd_ >= 0; }

  private:
    int fd_ = -1;
};
// Whether a running program holds the folder's lock (asked without taking it for long).
bool isLockedByOther(const QString& folder);
QString lockFileName();

// One record of a journal: its kind and its payload, framed with its length and a checksum
// so that a record cut off by a crash, or damaged, is recognised and never replayed.
struct Record {
    char kind = 0;
    std::string payload;
};
std::uint32_t crc32(std::string_view bytes, std::uint32_t crc = 0);
void appendRecord(std::string& out, char kind, std::string_view payload);
// The whole records at the start of bytes, up to the first torn or damaged one.
std::vector<Record> readRecords(std::string_view bytes);

// Little-endian numbers and length-prefixed strings inside payloads.
void putNumber(std::string& out, std::uint64_t value);
void putString(std::string& out, std::string_view s);
class PayloadReader {
  public:
    explicit PayloadReader(std::string_view p) : rest_(p) {}
    bool number(std::uint64_t& value);
    bool string(std::string& s);
    std::string_view rest() const { return rest_; }

  private:
    std::string_view rest_;
};

// What tells a file's version apart without reading it.
struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    std::int64_t size = -1;
    std::int64_t modifiedNs = 0;
    bool operator==(const FileIdentity&) const = default;
};
FileIdentity identityOf(const QString& path); // size -1 when there is no regular file

// Copies the file to target (made new, 0600) when it still is the version `expected`:
// shares its blocks (a reflink) where the file system allows, else copies the bytes. The
// copy is on disk when this returns true; a file that changed meanwhile gives false.
bool copyFileVersion(const QString& source, const FileIdentity& expected, const QString& target);
// Writes bytes to target as a new file (0600), synced, by way of a temporary name.
bool writeWholeFile(const QString& target, std::string_view bytes);

// SIGTERM, SIGHUP and SIGINT delivered to the Qt event loop: the handler only writes the
// signal's number into a pipe, whose reading end a socket notifier watches.
class EndingSignals {
  public:
    explicit EndingSignals(std::function<void(int)> onSignal);
    ~EndingSignals();

  private:
    std::function<void(int)> onSignal_;
    std::unique_ptr<QSocketNotifier> notifier_;
};

} // namespace platform::recovery_files
