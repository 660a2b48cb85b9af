/*
 * Turns search matches into replacements. Template parses a replacement once into literal pieces
 * and group references. collectEdits runs a Pattern over the text and records each match that
 * actually changes as an edit; all the new bytes go into one shared buffer. keepRawBytesApart
 * joins adjacent edits, then widens deletions that would let raw bytes on either side read as one
 * character. applied builds the resulting text. Edits stay in match order and never overlap, and
 * resultLength and applied both rely on that.
 */
#include "platform/text/text_replace.h"

#include "platform/text/big5.h"
#include "platform/text/codepage.h"

#include <algorithm>

namespace platform::text_replace {

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

bool continuationByte(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// How many of the bytes right before `at` are of no character, at most three, looking no
// further back than `lower` (a character start). Reading forward from a byte that is not a
// continuation byte finds the same characters as reading from the text's start.
std::size_t rawBytesBefore(std::string_view text, std::size_t at, std::size_t lower) {
    // Starts at most eight bytes back, then steps further back over continuation bytes so the walk
    // begins where a character or raw byte begins, never before `lower`.
    std::size_t from = at > lower + 8 ? at - 8 : lower;
    while (from > lower && continuationByte(text[from]))
        --from;
    std::size_t raw = 0;
    while (from < at) {
        const std::size_t length = text_search::characterLength(text, from);
        // A character resets the count, so only the run of raw bytes ending at `at` counts.
        // Example: 'a', 'b', 0x81, 0x82 before at=4 with lower=0 count 0, 0, 1, 2, giving 2.
        raw = length == 0 ? raw + 1 : 0;
        from += std::max<std::size_t>(length, 1);
    }
    return std::min<std::size_t>(raw, 3);
}

} // namespace

Template::Template(std::string_view utf8, bool regex, int groupCount) {
    // Consecutive literal bytes share one text piece; a new piece starts only at the beginning or
    // right after a group reference.
    auto addText = [&](std::string_view piece) {
        if (pieces_.empty() || pieces_.back().group >= 0) pieces_.push_back({});
        pieces_.back().text.append(piece);
    };
    if (!regex) {
        addText(utf8);
        return;
    }
    auto addGroup = [&](int group, std::size_t at, std::string_view written) {
        // Only the first reference past the pattern's groups becomes the problem, and its place is
        // counted in characters: '$12' in 'a$12b' with one group is reported at character 1.
        if (group > groupCount && !problem_)
            problem_ = Problem{std::string(written), text_search::characterCount(utf8.substr(0, at))};
        pieces_.push_back({group, {}});
    };
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const char c = utf8[i];
        const char next = i + 1 < utf8.size() ? utf8[i + 1] : '\0';
        if (c == '$' && next == '$') {
            addText("$");
            ++i;
        } else if (c == '$' && isDigit(next)) {
            // Takes one or two digits, so '$123' is group 12 followed by the text '3'.
            std::size_t end = i + 2;
            if (end < utf8.size() && isDigit(utf8[end])) ++end;
            addGroup(std::stoi(std::string(utf8.substr(i + 1, end - i - 1))), i, utf8.substr(i, end - i));
            i = end - 1;
        } else if (c == '$' && next == '{') {
            std::size_t end = i + 2;
            // Allows at most three digits. Without a digit or a closing brace, the '$' stays text
            // and the following bytes are read as ordinary text on later turns.
            while (end < utf8.size() && isDigit(utf8[end]) && end - i < 5)
                ++end;
            if (end > i + 2 && end < utf8.size() && utf8[end] == '}') {
                addGroup(std::stoi(std::string(utf8.substr(i + 2, end - i - 2))), i,
                         utf8.substr(i, end - i + 1));
                i = end;
            } else {
                addText("$");
            }
        } else if (c == '\\' && isDigit(next)) {
            // A backslash takes a single digit, so a backslash followed by '12' is group 1 and
            // then the text '2'.
            addGroup(next - '0', i, utf8.substr(i, 2));
            ++i;
        } else if (c == '\\' && (next == '\\' || next == 't' || next == 'n' || next == 'r')) {
            addText(next == '\\' ? "\\" : next == 't' ? "\t" : next == 'n' ? "\n" : "\r");
            ++i;
        } else {
            // Any other byte is copied alone, so a multi-byte character arrives over several turns
            // into the same text piece.
            addText(utf8.substr(i, 1));
        }
    }
}

void Template::appendTo(std::string& out, const Groups& groups) const {
    for (const Piece& piece : pieces_) {
        // A group the match left unset, or one beyond its count, adds nothing.
        if (piece.group < 0)
            out.append(piece.text);
        else
            out.append(groups.group(piece.group));
    }
}

std::size_t Edits::resultLength(std::size_t before) const {
    std::size_t length = before;
    for (const Edit& e : list)
        length = length - (e.end - e.start) + (e.to - e.from);
    return length;
}

Outcome collectEdits(std::string_view text, const Pattern& pattern, const Template& replacement,
                     Pattern::Scan& scan, Edits& out, std::size_t limit) {
    std::size_t taken = 0;
    return pattern.forEach(text, scan, [&](const Groups& groups) {
        const text_search::Match m = groups.whole();
        // The replacement is written into the shared buffer first, so it can be compared with the
        // matched bytes and taken back if they are equal.
        const std::size_t from = out.texts.size();
        replacement.appendTo(out.texts, groups);
        // This counts every match, including those dropped below as unchanged.
        ++out.matches;
        // A match replaced by itself changes nothing and needs no edit.
        if (text.substr(m.start, m.end - m.start) == std::string_view(out.texts).substr(from))
            out.texts.resize(from);
        else
            out.list.push_back({m.start, m.end, from, out.texts.size()});
        // Returning false after `limit` matches stops forEach with the scan placed after this
        // match, so a later call with the same scan continues from there.
        return ++taken < limit;
    });
}

void keepRawBytesApart(std::string_view text, Edits& edits, Encoding encoding) {
    // The edits are rebuilt into a new list, so any edit can be widened and given a new text
    // without shifting the others.
    Edits kept;
    kept.matches = edits.matches;
    kept.texts.reserve(edits.texts.size());
    for (const Edits::Edit& e : edits.list) {
        if (!kept.list.empty() && kept.list.back().end == e.start) {
            // Adjacent: one edit, so that each edit has untouched text on both sides.
            kept.texts.append(edits.textOf(e));
            kept.list.back().end = e.end;
            kept.list.back().to = kept.texts.size();
            continue;
        }
        kept.list.push_back({e.start, e.end, kept.texts.size(), kept.texts.size()});
        kept.texts.append(edits.textOf(e));
        kept.list.back().to = kept.texts.size();
    }
    // Only a deletion can join: a replacement starts and ends with whole characters.
    for (std::size_t i = 0; i < kept.list.size(); ++i) {
        Edits::Edit& e = kept.list[i];
        if (e.to != e.from) continue;
        // The widened edit stays clear of its neighbours. `lower` is the previous edit's end;
        // `upper` stops at the next edit, at the text's end, or three bytes on, the most
        // continuation bytes one lead byte takes.
        const std::size_t lower = i > 0 ? kept.list[i - 1].end : 0;
        const std::size_t upper = std::min(
            {i + 1 < kept.list.size() ? kept.list[i + 1].start : text.size(), e.end + 3, text.size()});
        std::size_t after = 0;
        while (e.end + after < upper && continuationByte(text[e.end + after]))
            ++after;
        // Only continuation bytes after the deletion can complete a sequence with raw bytes before
        // it, so without them nothing before is examined.
        std::size_t before = after > 0 ? rawBytesBefore(text, e.start, lower) : 0;
        if (before == 0) continue;
        const bool big5 = encoding == Encoding::Big5;
        // A Big5 text's escaped byte (F8..FB and a continuation byte) is taken whole.
        if (big5 && e.start - before > lower && continuationByte(text[e.start - before]) &&
            (static_cast<unsigned char>(text[e.start - before - 1]) & 0xFC) == 0xF8)
            ++before;
        const std::string_view left = text.substr(e.start - before, before), right = text.substr(e.end, after);
        e.start -= before;
        e.end += after;
        // The new text goes at the buffer's end and from/to point at it, so texts in the buffer
        // need not follow list order.
        e.from = kept.texts.size();
        if (big5) {
            // The file's bytes of each side, encoded apart (joined, they would read as the very
            // character this keeps from forming), read again after what stands before them.
            const std::size_t context = std::min<std::size_t>(e.start, 3);
            std::string form(text.substr(e.start - context, context));
            big5::decodeAppend(big5::encode(left) + big5::encode(right), form, true);
            // The `context` bytes only steer the decoding and are skipped here, so just what the
            // two sides decode to is kept.
            kept.texts.append(form, context);
        } else {
            kept.texts.append(codepage::decode(std::string(left) + std::string(right)));
        }
        e.to = kept.texts.size();
    }
    edits = std::move(kept);
}

std::string applied(std::string_view text, const Edits& edits) {
    std::string out;
    // Each gap text[at, start) is copied before the edit's own text, which needs the edits in
    // order and apart.
    out.reserve(edits.resultLength(text.size()));
    std::size_t at = 0;
    for (const Edits::Edit& e : edits.list) {
        out.append(text.substr(at, e.start - at));
        out.append(edits.textOf(e));
        at = e.end;
    }
    // The text after the last edit, or the whole text when there are no edits.
    out.append(text.substr(at));
    return out;
}

} // namespace platform::text_replace
