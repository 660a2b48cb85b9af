#pragma once
// Changes of pages heard before they are made, by whoever asked to hear them (the recorder of
// unsaved pages): the program's own edits of a page past the edit box, and a new encoding.
#include "platform/text/encoding.h"

#include <functional>

namespace platform {

class PageText;

namespace page_changes {

struct Hearer {
    // The program is about to change the text past the edit box (a page not shown, or the
    // shown page's own undo steps).
    std::function<void(const PageText&)> editing;
    // The page is about to be written in `to` from now on (with a UTF-16 byte-order mark or not).
    std::function<void(const PageText&, Encoding to, bool utf16Mark)> encoding;
};

// Heard until forget(id).
int listen(Hearer hearer);
void forget(int id);

void editing(const PageText& text);
void encoding(const PageText& text, Encoding to, bool utf16Mark);

} // namespace page_changes
} // namespace platform
