#pragma once
// The walk of the disk search: every MP3 file of a volume, a folder's own files before those
// of its subfolders.
#include <QString>
#include <functional>

namespace player {

struct SearchHooks {
    // Called for each MP3 file found, with its name and its full path.
    std::function<void(const QString& name, const QString& path)> found;
    // Called on entering every folder, before it is read: lets pending window events run.
    // Returning false ends the whole walk at once.
    std::function<bool()> keepGoing;
};

// Walks root and everything below it on the same volume. Skipped: folders whose names begin
// with ".", symbolic links to folders, other volumes mounted below root, and folders already
// visited (a folder mounted twice). Unreadable folders add nothing. Returns false when
// keepGoing ended the walk.
bool searchMp3Files(const QString& root, const SearchHooks& hooks);

// Whether a file name ends in ".mp3", whatever the case.
bool isMp3Name(const QString& name);

} // namespace player
