#pragma once
// INI files read and written by the rules of the Windows profile functions.
//
// Names and values are code-page bytes. Section and key names compare case-insensitively,
// blanks around names and values are trimmed when reading, the first of duplicate sections
// and keys wins. A write creates the file when missing, appends a missing section at the
// end, a new key at the end of its section, replaces an existing key's value where it
// stands, and leaves every other line byte for byte as it was. Lines end in CR LF; a line
// ends at LF only, so a lone CR inside a line never starts a key of its own.
#include <QString>
#include <string>
#include <string_view>

namespace platform::profile {

// A whole file as read before it is changed: its bytes, or why there are none. A file that is
// there but cannot be read (no permission, a folder, a device) must not be replaced: what it
// holds would be lost.
struct FileRead {
    enum State { Read, Missing, Unreadable } state = Missing;
    std::string bytes;
    QString reason; // the system's reason when unreadable
};
// Never waits: a FIFO or a device is unreadable, not read.
FileRead readFile(const QString& path);

// A missing or unreadable file, a missing section or key read as the empty text.
std::string read(const QString& file, std::string_view section, std::string_view key);
std::string readFromText(std::string_view content, std::string_view section, std::string_view key);

struct WriteResult {
    enum Outcome {
        Written,
        LineBreak,  // a name or the value holds CR or LF, which would add lines of its own
        Unreadable, // the file is there but could not be read; it was left as it is
        Failed,     // the writing failed
    } outcome = Failed;
    QString reason; // the system's reason when unreadable or failed
    bool ok() const { return outcome == Written; }
};

// The file is read, changed and replaced under an exclusive lock (flock on "<file>.lock"
// beside it), so that programs writing at the same time keep each other's keys. The file is
// replaced whole (never left half-written), never through a symbolic link and never when it
// belongs to someone else; the first write makes its folder.
WriteResult write(const QString& file, std::string_view section, std::string_view key,
                  std::string_view value);
std::string writeToText(std::string_view content, std::string_view section, std::string_view key,
                        std::string_view value);

} // namespace platform::profile
