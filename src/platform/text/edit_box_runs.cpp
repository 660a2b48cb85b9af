// How the edit box keeps the shown text's lines in runs (see long_lines.h): very long lines
// are split when the text is read, the others when they are first painted; at each paint the
// runs around every edit since the last one are split again, so that the library finds
// everything else of the line in its measurement cache.
#include "platform/text/edit_box.h"
#include "platform/text/long_lines.h"

#include <algorithm>

namespace platform {

namespace {

constexpr long kRun = static_cast<long>(long_lines::kRun);
constexpr long kLongLine = static_cast<long>(long_lines::kLongLine);

} // namespace

void EditBox::measureLongLines() {
    // The library's cache of measured pieces must hold every run of a long line (one entry per
    // run of up to 29 bytes; with two places to look, it needs plenty of room to spare). It is
    // emptied on each resize, so it only grows.
    cacheRoomFor(1L << 19);
}

void EditBox::cacheRoomFor(long runs) {
    unsigned long entries = 8192;
    while (entries < 2UL * static_cast<unsigned long>(runs) && entries < (1UL << 20))
        entries *= 2;
    if (SendScintilla(SCI_GETPOSITIONCACHE) < static_cast<long>(entries))
        SendScintilla(SCI_SETPOSITIONCACHE, entries);
}

void EditBox::noteEdit(bool inserted, long at, long length) {
    // Earlier edits move with this one, so that each still names the text it changed.
    for (auto& [from, to] : edits_) {
        for (long* p : {&from, &to}) {
            if (inserted && *p >= at)
                *p += length;
            else if (!inserted && *p > at)
                *p = std::max(at, *p - length);
        }
    }
    edits_.emplace_back(at, inserted ? at + length : at);
    if (edits_.size() > 256) {
        // Many edits before one paint (replacing all, a long undo): one range covers them, and
        // its lines are split anew.
        long from = edits_.front().first, to = edits_.front().second;
        for (const auto& [f, t] : edits_) {
            from = std::min(from, f);
            to = std::max(to, t);
        }
        edits_.assign(1, {from, to});
        editsMerged_ = true;
    }
}

void EditBox::noteChangedRange(long from, long to) {
    for (const auto& [f, t] : edits_) {
        from = std::min(from, f);
        to = std::max(to, t);
    }
    edits_.assign(1, {from, to});
    editsMerged_ = true;
}

void EditBox::keyPressEvent(QKeyEvent* event) {
    QsciScintillaBase::keyPressEvent(event);
    playOwnUndoSteps(); // the library's own undo and redo keys
    // A typed character joins the run it lands in. Fast typing brings many keys a frame, and
    // each one measures the run at the caret: it is split now rather than at the next paint.
    keepEditedRuns();
}

bool EditBox::hasStyleBytes() const {
    return (SendScintilla(SCI_GETDOCUMENTOPTIONS) & SC_DOCUMENTOPTION_STYLES_NONE) == 0;
}

std::pair<long, long> EditBox::linesInView() const {
    const long first = SendScintilla(SCI_GETFIRSTVISIBLELINE);
    return {first, std::min(first + SendScintilla(SCI_LINESONSCREEN), SendScintilla(SCI_GETLINECOUNT) - 1)};
}

void EditBox::askForStylesInView() {
    // The runs are kept while the library paints (see styleTo): a change of styles before the
    // paint would make it paint again. Lines in view not yet in runs are made to count as not
    // styled, so that it asks. (Not on every paint: asking makes it compare each line's text
    // and styles with what it measured before, which a caret blink on a long line would pay.)
    if (!hasStyleBytes()) return;
    const auto [first, last] = linesInView();
    for (long line = first; line <= last; ++line) {
        const long start = SendScintilla(SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
        if (!needsSplitting(start, SendScintilla(SCI_GETLINEENDPOSITION, static_cast<unsigned long>(line))))
            continue;
        if (SendScintilla(SCI_GETENDSTYLED) > start)
            SendScintilla(SCI_STARTSTYLING, static_cast<unsigned long>(start), 0x7fL);
        return;
    }
}

bool EditBox::needsSplitting(long start, long end) const {
    // Very long lines were split when the text was read, or when they became long.
    if (end - start <= kRun || end - start >= kLongLine) return false;
    // A line in runs changes style within its first run; one that does not is new.
    auto styleAt = [this](long p) { return SendScintilla(SCI_GETSTYLEAT, static_cast<unsigned long>(p)); };
    const long style = styleAt(start);
    for (long p = start + 1; p <= start + kRun; ++p)
        if (styleAt(p) != style) return false;
    return true;
}

void EditBox::styleTo(long end) {
    const long styledTo = SendScintilla(SCI_GETENDSTYLED);
    keepEditedRuns();
    if (hasStyleBytes()) splitLinesInView();
    SendScintilla(SCI_STARTSTYLING, static_cast<unsigned long>(std::max(end, styledTo)), 0x7fL);
}

void EditBox::keepEditedRuns() {
    if (hasStyleBytes()) {
        if (editsMerged_) {
            for (const auto& [from, to] : edits_)
                splitLinesAnew(from, to);
        } else {
            for (const auto& [from, to] : edits_)
                keepRunsIn(from, to);
        }
    }
    edits_.clear();
    editsMerged_ = false;
}

void EditBox::splitLinesInView() {
    const auto [first, last] = linesInView();
    long runsInView = 0;
    for (long line = first; line <= last; ++line) {
        const long start = SendScintilla(SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
        const long end = SendScintilla(SCI_GETLINEENDPOSITION, static_cast<unsigned long>(line));
        runsInView += (end - start) / kRun + 1;
        if (needsSplitting(start, end)) splitAnew(start, end);
    }
    cacheRoomFor(runsInView);
}

void EditBox::splitLinesAnew(long from, long to) {
    const long length = SendScintilla(SCI_GETLENGTH);
    const long firstLine =
        SendScintilla(SCI_LINEFROMPOSITION, static_cast<unsigned long>(std::clamp(from, 0L, length)));
    const long lastLine =
        SendScintilla(SCI_LINEFROMPOSITION, static_cast<unsigned long>(std::clamp(to, 0L, length)));
    for (long line = firstLine; line <= lastLine; ++line) {
        const long start = SendScintilla(SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
        const long end = SendScintilla(SCI_GETLINEENDPOSITION, static_cast<unsigned long>(line));
        noticeLineLength(end - start);
        splitAnew(start, end);
    }
}

void EditBox::noticeLineLength(long length) {
    if (length < kLongLine || shown_.hasLongLines()) return;
    shown_.markLongLines();
    measureLongLines();
}

void EditBox::splitAnew(long from, long to) {
    if (to - from > kRun) styleRuns(from, to, char(-1), char(-1)); // else one run whatever its styles
}

void EditBox::styleRuns(long from, long to, char before, char after) {
    const char* text = reinterpret_cast<const char*>(
        SendScintilla(SCI_GETRANGEPOINTER, static_cast<unsigned long>(from), to - from));
    const std::string styles =
        long_lines::runStyles(std::string_view(text, static_cast<std::size_t>(to - from)), before, after);
    SendScintilla(SCI_STARTSTYLING, static_cast<unsigned long>(from), 0x7fL);
    SendScintilla(SCI_SETSTYLINGEX, static_cast<unsigned long>(styles.size()), styles.data());
}

void EditBox::keepRunsIn(long from, long to) {
    const long length = SendScintilla(SCI_GETLENGTH);
    from = std::clamp(from, 0L, length);
    to = std::clamp(to, from, length);
    // The line the edit starts in: its old start and the new text after it.
    keepRunsAround(from);
    const long firstLine = SendScintilla(SCI_LINEFROMPOSITION, static_cast<unsigned long>(from));
    const long lastLine = SendScintilla(SCI_LINEFROMPOSITION, static_cast<unsigned long>(to));
    // Within one line (typing, most deletions) that line is all there is to look at; its text
    // is neither scanned nor gathered around the editing gap.
    if (firstLine == lastLine) return;
    // Of the lines that came with the edit, very long ones are split now; the others when they
    // come into view, as new lines. A few lines (Enter, a short paste) are looked at by their
    // lengths alone; a large paste is scanned.
    if (lastLine - firstLine <= 64) {
        for (long line = firstLine + 1; line <= lastLine; ++line) {
            const long start = SendScintilla(SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
            if (SendScintilla(SCI_GETLINEENDPOSITION, static_cast<unsigned long>(line)) - start >= kLongLine)
                keepRunsAround(start);
        }
        return;
    }
    const long first = SendScintilla(SCI_POSITIONFROMLINE, static_cast<unsigned long>(firstLine + 1));
    const long last = SendScintilla(SCI_GETLINEENDPOSITION, static_cast<unsigned long>(lastLine));
    const char* text = reinterpret_cast<const char*>(
        SendScintilla(SCI_GETRANGEPOINTER, static_cast<unsigned long>(first), last - first));
    for (const auto& [lineStart, lineEnd] :
         long_lines::longLines(std::string_view(text, static_cast<std::size_t>(last - first))))
        keepRunsAround(first + static_cast<long>(lineStart));
}

void EditBox::keepRunsAround(long at) {
    // Text typed, pasted or undone into a line comes in with style 0 and may join its
    // neighbours into a run too long for the cache; a deletion may join two runs. The run
    // holding the edit is split again; a run reaching far beyond (pasted text, or a line
    // never split) means the whole line is split anew.
    const long line = SendScintilla(SCI_LINEFROMPOSITION, static_cast<unsigned long>(at));
    const long lineStart = SendScintilla(SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
    const long lineEnd = SendScintilla(SCI_GETLINEENDPOSITION, static_cast<unsigned long>(line));
    if (lineEnd - lineStart <= kRun) return;
    noticeLineLength(lineEnd - lineStart);
    at = std::min(at, lineEnd - 1);
    auto styleAt = [this](long p) {
        return static_cast<char>(SendScintilla(SCI_GETSTYLEAT, static_cast<unsigned long>(p)));
    };
    const char style = styleAt(at);
    const long reach = 2 * kRun;
    long from = at, to = at;
    while (from > lineStart && styleAt(from - 1) == style && at - from <= reach)
        --from;
    while (to < lineEnd && styleAt(to) == style && to - at <= reach)
        ++to;
    if (to - from <= kRun) return;
    if (at - from > reach || to - at > reach) return splitAnew(lineStart, lineEnd);
    styleRuns(from, to, from > lineStart ? styleAt(from - 1) : char(-1),
              to < lineEnd ? styleAt(to) : char(-1));
}

} // namespace platform
