#pragma once
// Writing pages to their files: save, save as, save all.
#include "app/program.h"

namespace document {

using app::Program;

// Saves the current page; true when its text is now in its file. A cancelled dialog, a
// refused cut and a failed write (the user has been told) all give false.
bool savePage(Program& p);
// The same for page k, which stays the page acted on whatever happens to the tabs meanwhile.
bool savePageAt(Program& p, int k);
void savePageAs(Program& p);

enum class SaveAllResult {
    Saved,      // every modified page is in its file
    Declined,   // the user answered No to saving all: nothing was written
    Dismissed,  // the question was closed without an answer: nothing was written
    Incomplete, // a page was left unsaved: a dialog cancelled, a cut refused or a write failed
};
// Writes every page whose text differs from its file; pages that match are passed over.
SaveAllResult saveAllPages(Program& p);

// Writes a page's text as code-page bytes, replacing the file's content without ever leaving
// it half-written. A failure is shown with the path and the system's reason.
bool writePage(Program& p, const QString& path, const app::PageText& text);

} // namespace document
