#pragma once
// Files changed by another program. Each page remembers its file as it was when last read or
// written (see PageText::Origin); the shown page's file is compared with that, by a stat
// alone, whenever the window becomes active, a page is shown or the file watch hears of a
// change. Saving asks before it overwrites a change.
#include "app/program.h"

namespace document {

using app::Program;

// Acts on what happened to the shown page's file: an unmodified page is read again in place,
// a modified page asks whether to read it again, a page whose file is gone keeps its text and
// says so. Each change is acted on once. Nothing is done while a question is up (it is
// looked at again afterwards). The file watch follows the shown page's file from here on.
void checkShownFile(Program& p);

// Before page k is written over its own file: true when the file is as the page last read or
// wrote it, is gone, or the user said to overwrite the other program's change.
bool mayOverwrite(Program& p, int k);

// Whether the user changed the text since it was last read or written; true for a text that
// never was (nothing to compare with).
bool changedSinceOrigin(const app::PageText& text);
// Whether the page came from, or went to, a file that is no longer at its path.
bool fileWentAway(const app::PageText& text, const QString& path);

// Runs the check when MainWindow becomes active, when a page is shown and when the file watch
// reports, each time once the event at hand is over.
void connectExternalChanges(Program& p);

} // namespace document
