#include "platform/text/long_lines.h"

#include <cstring>

namespace platform::long_lines {

namespace {
bool continuationByte(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}
char otherThan(char a, char b) {
    for (char s = 0; s < kRunStyles; ++s)
        if (s != a && s != b) return s;
    return 0;
}
} // namespace

std::string runStyles(std::string_view utf8, char before, char after) {
    std::string styles(utf8.size(), 0);
    char style = otherThan(before, -1);
    std::size_t runStart = 0;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        if ((i - runStart >= kRun - 3 && !continuationByte(utf8[i])) || i - runStart >= kRun) {
            runStart = i;
            style = otherThan(style, -1);
        }
        styles[i] = style;
    }
    // The last run takes a third style when it would merge with the bytes after it.
    if (!utf8.empty() && style == after) {
        const char last = otherThan(style, runStart > 0 ? styles[runStart - 1] : before);
        std::memset(styles.data() + runStart, last, utf8.size() - runStart);
    }
    return styles;
}

std::vector<std::pair<std::size_t, std::size_t>> longLines(std::string_view text) {
    auto isEnd = [](char c) { return c == '\n' || c == '\r'; };
    std::vector<std::pair<std::size_t, std::size_t>> found;
    // A line of kLongLine bytes holds a whole block of half that size wherever the blocks
    // start, so only blocks without a line end need a closer look.
    const std::size_t block = kLongLine / 2;
    for (std::size_t at = 0; at + block <= text.size(); at += block) {
        const std::string_view piece = text.substr(at, block);
        if (piece.find('\n') != std::string_view::npos || piece.find('\r') != std::string_view::npos) continue;
        std::size_t from = at, to = at + block;
        while (from > 0 && !isEnd(text[from - 1]))
            --from;
        while (to < text.size() && !isEnd(text[to]))
            ++to;
        if (to - from >= kLongLine) found.emplace_back(from, to);
        at = to - to % block; // the blocks up to the line's end have been seen
    }
    return found;
}

} // namespace platform::long_lines
