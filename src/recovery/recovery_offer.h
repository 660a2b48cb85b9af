#pragma once
// The start after a crash: the pages left by programs that are gone are offered back.
#include "app/program.h"
#include "recovery/page_journal.h"

namespace recovery {

class Recorder;

// What a start finds: the folders of programs that are gone, and their pages rebuilt.
struct LeftBehind {
    QStringList folders;
    struct Page {
        FoundPage found;
        platform::PageText text;
    };
    std::vector<Page> pages;
};
LeftBehind findLeftBehind(const QString& root, const QString& ownFolder);

// Asks "恢复未保存的页面" when pages were left behind: 恢复 brings them back after the pages
// already open, as modified pages; 以后再说 leaves everything for the next start; 丢弃 asks
// again, then removes them.
void offerRecovery(app::Program& p, Recorder& recorder);

} // namespace recovery
