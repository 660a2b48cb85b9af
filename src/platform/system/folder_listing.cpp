/*
 * Lists one folder's entries with the POSIX directory calls and gives each a kind, a name and, for
 * folders, an identity. list opens the folder, skips "." and "..", and asks kindOf about each name
 * relative to the open folder's descriptor, so no full path is built. Device and inode are filled
 * in only for folders, from the same stat that kindOf made. identify gives that pair for a path by
 * plain stat.
 */
#include "platform/system/folder_listing.h"

#include <QFile>
#include <algorithm>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::folders {

namespace {

// The d_type from readdir decides when it can; fstatat runs only for folders, links and file
// systems that report DT_UNKNOWN. A link to a folder stops at the third test and comes out as
// Other.
Entry::Kind kindOf(int folderFd, const char* name, unsigned char type, struct stat& own) {
    // Only regular files are listed as files: a named pipe found by a search would hold the
    // player the moment it tried to read it.
    if (type == DT_REG) return Entry::File;
    if (type != DT_DIR && type != DT_LNK && type != DT_UNKNOWN) return Entry::Other;
    // AT_SYMLINK_NOFOLLOW makes own describe the entry itself, so a link is never taken for a
    // Folder and a folder's device and inode are its own.
    if (fstatat(folderFd, name, &own, AT_SYMLINK_NOFOLLOW) != 0) return Entry::Other;
    if (S_ISDIR(own.st_mode)) return Entry::Folder;
    if (S_ISREG(own.st_mode)) return Entry::File;
    if (!S_ISLNK(own.st_mode)) return Entry::Other;
    struct stat target;
    // Following the link this time; a link that leads nowhere fails here and becomes Other.
    if (fstatat(folderFd, name, &target, 0) != 0) return Entry::Other;
    return S_ISREG(target.st_mode) ? Entry::File : Entry::Other;
}

} // namespace

std::vector<Entry> list(const QString& folder) {
    std::vector<Entry> entries;
    DIR* dir = opendir(QFile::encodeName(folder).constData());
    if (!dir) return entries;
    const int fd = dirfd(dir);
    while (const dirent* d = readdir(dir)) {
        const char* name = d->d_name;
        if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0))) continue;
        struct stat own {};
        Entry e;
        e.kind = kindOf(fd, name, d->d_type, own);
        e.name = QFile::decodeName(name);
        if (e.kind == Entry::Folder) {
            e.device = static_cast<std::uint64_t>(own.st_dev);
            e.inode = static_cast<std::uint64_t>(own.st_ino);
        }
        entries.push_back(std::move(e));
    }
    closedir(dir);
    // Ties under the case-blind compare fall back to the exact compare, so "A" and "a" always sort
    // as "A" before "a" (0x41 < 0x61) and the order never depends on readdir's order.
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        const int c = a.name.compare(b.name, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a.name < b.name;
    });
    return entries;
}

bool identify(const QString& folder, std::uint64_t& device, std::uint64_t& inode) {
    struct stat s {};
    // Plain stat follows links, so a link to a folder yields the identity of the folder it leads
    // to.
    if (stat(QFile::encodeName(folder).constData(), &s) != 0 || !S_ISDIR(s.st_mode)) return false;
    device = static_cast<std::uint64_t>(s.st_dev);
    inode = static_cast<std::uint64_t>(s.st_ino);
    return true;
}

} // namespace platform::folders
