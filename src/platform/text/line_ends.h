#pragma once
// A page's line ends: how many of each kind it has, what the status bar calls them, which one
// Enter inserts, and the edits that make them all one kind.
#include "platform/text/text_replace.h"

#include <QString>
#include <string_view>

namespace platform::line_ends {

struct Counts {
    std::size_t crlf = 0, lf = 0, cr = 0;
    Counts& operator+=(const Counts& o);
    Counts& operator-=(const Counts& o);
    bool operator==(const Counts&) const = default;
};

// "\r\n" counts once, as CRLF.
Counts count(std::string_view text);

enum class Kind { Crlf, Lf, Cr };

// The line end Enter inserts on a page with these line ends: the page's own; on a page that
// mixes them, the most frequent (CRLF before LF before CR where they are as frequent), so that
// a file with a few stray ends of another kind goes on as it mostly is; CRLF on a page with none.
Kind forEnter(const Counts& counts);

// What the status bar shows: "CRLF", "LF", "CR", "混合" for more than one kind, and for a page
// with none the kind Enter will insert.
QString name(const Counts& counts);

// The edits that make every line end of the text `to`.
text_replace::Edits toKind(std::string_view text, Kind to);

std::string_view textOf(Kind kind);

} // namespace platform::line_ends
