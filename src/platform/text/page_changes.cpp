/*
 * Keeps the hearers of page changes in one function-local map keyed by id. Each change is passed
 * to every hearer that set the matching callback, in order of id.
 */
#include "platform/text/page_changes.h"

#include <map>

namespace platform::page_changes {

namespace {

struct Hearers {
    std::map<int, Hearer> all;
    int next = 1;
};

Hearers& hearers() {
    static Hearers h;
    return h;
}

} // namespace

int listen(Hearer hearer) {
    Hearers& h = hearers();
    h.all.emplace(h.next, std::move(hearer));
    // Ids start at 1 and grow by one, so none is given twice.
    return h.next++;
}

void forget(int id) {
    hearers().all.erase(id);
}

void editing(const PageText& text) {
    // A hearer without a callback of this kind is skipped.
    for (const auto& [id, hearer] : hearers().all)
        if (hearer.editing) hearer.editing(text);
}

void encoding(const PageText& text, Encoding to, bool utf16Mark) {
    for (const auto& [id, hearer] : hearers().all)
        if (hearer.encoding) hearer.encoding(text, to, utf16Mark);
}

} // namespace platform::page_changes
