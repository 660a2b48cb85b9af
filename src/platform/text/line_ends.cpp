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
    // Line ends close together are changed by one edit of the span that holds them: the edit
    // library takes each edit at a fixed cost, and a page of a million short lines would
    // otherwise take tens of seconds. A span never grows past kSpan, so the caret moves by
    // less than that.
    constexpr std::size_t kSpan = 4096;
    const std::string_view wanted = textOf(to);
    text_replace::Edits edits;
    // The open span: where it starts in the text and in texts, and how much of it is copied.
    std::size_t spanStart = 0, spanFrom = 0, copied = 0;
    bool open = false;
    auto close = [&] {
        if (!open) return;
        edits.list.push_back({spanStart, copied, spanFrom, edits.texts.size()});
        open = false;
    };
    forEachEnd(text, [&](std::size_t at, std::size_t length) {
        if (text.substr(at, length) == wanted) return;
        if (open && at + length - spanStart > kSpan) close();
        if (!open) {
            open = true;
            spanStart = copied = at;
            spanFrom = edits.texts.size();
        }
        edits.texts.append(text.substr(copied, at - copied)); // the bytes between, as they are
        edits.texts.append(wanted);
        copied = at + length;
        ++edits.matches;
    });
    close();
    return edits;
}

} // namespace platform::line_ends
