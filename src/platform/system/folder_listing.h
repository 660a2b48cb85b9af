#pragma once
// The entries of one folder as the system stores them, for walks over a whole volume.
#include <QString>
#include <cstdint>
#include <vector>

namespace platform::folders {

struct Entry {
    enum Kind {
        File,   // a regular file, or a link to one
        Folder, // a real folder (never a symbolic link to one)
        Other,  // a named pipe, a device, a socket, a link to a folder, a link that leads nowhere
    };
    QString name;
    Kind kind = Other;
    std::uint64_t device = 0; // of a Folder: the volume it lies on
    std::uint64_t inode = 0;  // of a Folder: its identity on that volume
};

// The folder's entries without "." and "..", sorted by name ignoring case, so that a walk
// gives the same order on every file system. An unreadable folder lists nothing.
std::vector<Entry> list(const QString& folder);

// The volume and identity of a folder; false when it cannot be read.
bool identify(const QString& folder, std::uint64_t& device, std::uint64_t& inode);

} // namespace platform::folders
