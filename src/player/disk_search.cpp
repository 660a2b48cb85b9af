/*
 * searchMp3Files identifies the root's device and inode and seeds the visited set with it.
 * Walk::scan then lists each folder, reports its MP3 files through found, and recurses depth-first
 * into unseen subfolders on the same device. keepGoing is asked on entering every folder, and a
 * false unwinds the whole recursion.
 */
#include "player/disk_search.h"

#include "platform/system/folder_listing.h"

#include <unordered_set>

namespace player {

namespace {

class Walk {
  public:
    Walk(const SearchHooks& hooks, std::uint64_t device) : hooks_(hooks), device_(device) {}

    bool scan(QString folder) {
        if (hooks_.keepGoing && !hooks_.keepGoing()) return false;
        // The trailing slash lets folder + name form a path.
        if (!folder.endsWith('/')) folder += '/';
        const std::vector<platform::folders::Entry> entries = platform::folders::list(folder);
        for (const auto& e : entries)
            if (e.kind == platform::folders::Entry::File && isMp3Name(e.name))
                hooks_.found(e.name, folder + e.name);
        for (const auto& e : entries) {
            if (e.kind != platform::folders::Entry::Folder || e.name.startsWith('.')) continue;
            // The device test keeps the walk on the root's volume; insert's second is false for an
            // inode seen before, so each folder is entered once.
            if (e.device != device_ || !visited_.insert(e.inode).second) continue;
            if (!scan(folder + e.name)) return false;
        }
        return true;
    }

    void markVisited(std::uint64_t inode) { visited_.insert(inode); }

  private:
    const SearchHooks& hooks_;
    std::uint64_t device_;
    std::unordered_set<std::uint64_t> visited_;
};

} // namespace

bool isMp3Name(const QString& name) {
    return name.endsWith(QLatin1String(".mp3"), Qt::CaseInsensitive);
}

bool searchMp3Files(const QString& root, const SearchHooks& hooks) {
    std::uint64_t device = 0, inode = 0;
    if (!platform::folders::identify(root, device, inode)) {
        // Nothing to walk; the events still run once, as on entering any folder.
        return !hooks.keepGoing || hooks.keepGoing();
    }
    Walk walk(hooks, device);
    // Marking the root first stops a mount of it below itself from being walked again.
    walk.markVisited(inode);
    return walk.scan(root);
}

} // namespace player
