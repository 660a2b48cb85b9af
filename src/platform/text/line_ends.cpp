#include "platform/text/line_ends.h"

#include <cstring>

namespace platform::line_ends {

Counts& Counts::operator+=(const Counts& o) {
    crlf += o.crlf;
    lf += o.lf;
    cr += o.cr;
    return *this;
}

Counts& Counts::operator-=(const Counts& o) {
    crlf -= o.crlf;
    lf -= o.lf;
    cr -= o.cr;
    return *this;
}

namespace {

// Calls f(at, length) for each line end, in order.
template <typename F> void forEachEnd(std::string_view text, F f) {
    const char* const begin = text.data();
    const char* const end = begin + text.size();
    const char* p = begin;
    const char* lf = nullptr; // the next LF from p on, once searched (null: none)
    bool searched = false;
    while (p < end) {
        // Both are found by the library's fast search, the CR only up to the next LF.
        if (!searched || (lf && lf < p)) {
            lf = static_cast<const char*>(std::memchr(p, '\n', std::size_t(end - p)));
            searched = true;
        }
        const char* cr = static_cast<const char*>(std::memchr(p, '\r', std::size_t((lf ? lf : end) - p)));
        if (cr) {
            const bool pair = cr + 1 < end && cr[1] == '\n';
            f(std::size_t(cr - begin), pair ? 2 : 1);
            p = cr + (pair ? 2 : 1);
        } else if (lf) {
            f(std::size_t(lf - begin), 1);
            p = lf + 1;
        } else {
            break;
        }
    }
}

} // namespace

Counts count(std::string_view text) {
    Counts c;
    forEachEnd(text, [&](std::size_t at, std::size_t length) {
        if (length == 2)
            ++c.crlf;
        else if (text[at] == '\n')
            ++c.lf;
        else
            ++c.cr;
    });
    return c;
}

Kind forEnter(const Counts& c) {
    if (c.crlf >= c.lf && c.crlf >= c.cr) return Kind::Crlf;
    return c.lf >= c.cr ? Kind::Lf : Kind::Cr;
}

QString name(const Counts& c) {
    const int kinds = (c.crlf > 0) + (c.lf > 0) + (c.cr > 0);
    if (kinds > 1) return "混合";
    switch (forEnter(c)) {
    case Kind::Lf:
        return "LF";
    case Kind::Cr:
        return "CR";
    case Kind::Crlf:
        break;
    }
    return "CRLF";
}

std::string_view textOf(Kind kind) {
    return kind == Kind::Crlf ? "\r\n" : kind == Kind::Lf ? "\n" : "\r";
}

text_replace::Edits toKind(std::string_view text, Kind to) {
    const std::string_view wanted = textOf(to);
    text_replace::Edits edits;
    edits.texts = wanted;
    forEachEnd(text, [&](std::size_t at, std::size_t length) {
        if (text.substr(at, length) == wanted) return;
        edits.list.push_back({at, at + length, 0, wanted.size()});
        ++edits.matches;
    });
    return edits;
}

} // namespace platform::line_ends
