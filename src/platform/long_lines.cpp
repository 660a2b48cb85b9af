/*
 * Splits long lines into runs of styles and measures the longest line. runStyles gives each
 * stretch of bytes a style unlike the runs beside it, cutting only where a UTF-8 character starts,
 * so neighbouring runs never merge; longestLine finds the longest stretch between line feeds or
 * carriage returns.
 */
#include "platform/long_lines.h"

#include <cstring>

namespace platform::long_lines {

namespace {
bool continuationByte(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}
// Returns the lowest style below kRunStyles that is neither a nor b; -1 means no neighbour, since
// no style equals it.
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
        // A new run begins once the current one holds kRun - 3 bytes, but only at a byte that
        // starts a character, so a multi-byte character is never split.
        if (i - runStart >= kRun - 3 && !continuationByte(utf8[i])) {
            runStart = i;
            style = otherThan(style, -1);
        }
        styles[i] = style;
    }
    // The last run takes a third style when it would merge with the bytes after it.
    if (!utf8.empty() && style == after) {
        // The new style differs from both neighbours, so this run merges with neither.
        const char last = otherThan(style, runStart > 0 ? styles[runStart - 1] : before);
        std::memset(styles.data() + runStart, last, utf8.size() - runStart);
    }
    return styles;
}

std::size_t longestLine(std::string_view text) {
    std::size_t longest = 0, start = 0;
    // Using "<=" also visits the stretch after the last line feed; empty text gives 0.
    while (start <= text.size()) {
        const void* lf = std::memchr(text.data() + start, '\n', text.size() - start);
        const std::size_t end = lf ? static_cast<const char*>(lf) - text.data() : text.size();
        std::size_t length = end - start;
        // A long stretch between line feeds may still be broken by carriage returns.
        if (length > longest) {
            std::size_t from = start;
            while (const void* cr = std::memchr(text.data() + from, '\r', end - from)) {
                const std::size_t at = static_cast<const char*>(cr) - text.data();
                if (at - from > longest) longest = at - from;
                from = at + 1;
            }
            length = end - from;
        }
        if (length > longest) longest = length;
        start = end + 1;
    }
    return longest;
}

} // namespace platform::long_lines
