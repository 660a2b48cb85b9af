#pragma once
// platform/system: what the program needs of the operating system — files and folder
// listings, the settings profile, the text-file association, the desktop, translations,
// timers and the clock. It includes nothing else of platform/.
//
// Whole-file reading and writing of code-page bytes, and the few places of the system the
// program needs (its own folder, the temporary folder).
#include <QString>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace platform::files {

// What stands at a path a user chose. Every read below opens without blocking and reads only
// regular files: a named pipe, a device or a socket would otherwise hold the program until
// something wrote to it, so it is refused and reads as unreadable.
enum class Kind {
    Missing,    // nothing there (or nothing we may look at)
    Regular,    // a regular file, or a link to one
    NotRegular, // a folder, a named pipe, a device, a socket
};
Kind kindOf(const QString& path);
// The refusal shown for a path that is not a regular file: "不是普通文件：path".
QString notRegularMessage(const QString& path);

// Opens a regular file for reading without ever waiting on it; -1 for anything else (with
// errno EINVAL when something other than a regular file is there). The caller closes it.
int openRegularForReading(const QString& path);

// The file's bytes up to, not including, its first zero byte. A missing file, a folder or
// an unreadable file reads as empty.
std::string readText(const QString& path);

// Every byte of the file, zero bytes included; empty when unreadable.
std::string readAll(const QString& path);

// The text's bytes, handed over in chunks of at most chunkSize bytes (for very large files,
// so that no second whole copy is ever held). Returns false when nothing could be read.
bool readTextChunks(const QString& path, std::size_t chunkSize,
                    const std::function<void(std::string_view)>& chunk);

// At most the first n bytes of the text (it ends at the file's first zero byte).
std::string readTextStart(const QString& path, std::size_t n);

// Every byte of the file, zero bytes included, in chunks of at most chunkSize bytes; and at
// most its first n bytes. What a page is read from.
bool readAllChunks(const QString& path, std::size_t chunkSize,
                   const std::function<void(std::string_view)>& chunk);
std::string readStart(const QString& path, std::size_t n);

// The byte size readTextChunks would deliver at most (the file's size; 0 when unreadable).
std::size_t sizeOf(const QString& path);

// What a stat tells of a file: enough to see that it was changed, replaced or removed since,
// without reading it.
struct Identity {
    enum class State {
        Unknown, // the system would not say (no path, no permission to look)
        Absent,  // nothing there, or no regular file
        Present, // a regular file, or a link to one
    } state = State::Unknown;
    std::uint64_t device = 0, inode = 0;
    std::int64_t size = 0, modifiedSeconds = 0, modifiedNanoseconds = 0;
    bool operator==(const Identity&) const = default;
};
Identity identityOf(const QString& path);

struct WriteResult {
    bool ok = false;
    QString reason;        // the system's reason when the write failed
    Identity written = {}; // the file as the write left it, when it succeeded
};

enum class WriteMode {
    // A user's document: a symbolic link is written through to the file it names.
    Document,
    // A file of the program's own in a folder of the user's: never written through a
    // symbolic link, only into a folder that belongs to the user, and never over a file that
    // belongs to someone else.
    Private,
};

// Replaces the file's content with bytes. Normally the bytes go into a new file beside it,
// which is then renamed over it, so the file is never left half-written; the new file keeps
// the old one's mode, owner and group. Where that cannot be done (no file can be made beside
// it, it has other hard links, or its owner could not be kept) the file is rewritten in
// place. A file that has no write permission is not written.
WriteResult writeFile(const QString& path, std::string_view bytes, WriteMode mode = WriteMode::Document);

bool exists(const QString& path);

// The folder that holds the running executable, without a trailing separator.
QString programDirectory();

// Whether the user may make files in the folder. A folder without any write permission counts
// as closed even for root, as a read-only file does.
bool isWritableFolder(const QString& folder);

// The settings file: beside the executable (a portable copy) when that folder belongs to the
// user and no one else may write it, and the file there, if any, is no link, belongs to the
// user and no one else may write it either; when the file is not there yet, the user must be
// able to make it. Anywhere else (installed, or in a folder others share) it is
// $XDG_CONFIG_HOME/tingyeben/ConfigQdx.INI (default ~/.config/tingyeben).
QString settingsFilePath(const QString& programDirectory);

// The environment variable "temp" when set, else a folder of the user's own: the runtime
// folder, or failing that a folder only the user may enter under the system's temporary one.
QString temporaryDirectory();

// System calls the atomic write goes through; tests replace them to make them fail.
struct SystemCalls {
    std::function<int(const char* from, const char* to)> rename;
    std::function<long(int fd, const void* data, std::size_t size)> write;
    std::function<int(char* nameTemplate)> mkstemp;
};
SystemCalls& systemCalls();
void restoreSystemCalls();

} // namespace platform::files
