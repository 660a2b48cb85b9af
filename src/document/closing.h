#pragma once
// Closing pages, the modified test and the review page of modified pages.
#include "app/program.h"

#include <string>

namespace document {

using app::Program;

// A page is modified when its bytes differ from what its file holds now, every byte of it,
// unless it is still as it was last read or written (then the file can only have been changed
// by another program). A page without a file is modified when not empty. A decrypted page is
// modified when its text differs from the text last decrypted or written. A page whose file
// went away since is always modified.
bool isPageModified(const app::PageText& text, const QString& path);

// Offers to save page k before it is closed; sets closeCancelled when it must stay.
void askSaveBeforeClose(Program& p, int k);
void closePage(Program& p);
void closeAllPages(Program& p);

// One line per modified page in tab order (its path, or its tip when it has none), as
// code-page bytes; advances the progress bar by step per page beyond the first.
std::string collectModifiedPages(Program& p, int step);
void addReviewPage(Program& p, const QString& header, const std::string& list);
QString reviewPath();

} // namespace document
