// The edit box as the find and go-to commands and the status bar see it: selections shown in
// view, the caret's line and column, wrapping, the text size, and a page's own undo steps.
#include "platform/text/edit_box.h"
#include "platform/text/page_changes.h"
#include "platform/text/page_edits.h"
#include "platform/text/text_search.h"

#include <QWheelEvent>
#include <algorithm>
#include <cmath>

namespace platform {

std::string_view EditBox::wholeText() const {
    const long length = SendScintilla(SCI_GETLENGTH);
    const char* p = static_cast<const char*>(SendScintillaPtrResult(SCI_GETCHARACTERPOINTER));
    return {p, static_cast<std::size_t>(length)};
}

long EditBox::selectionStart() const {
    return SendScintilla(SCI_GETSELECTIONSTART);
}

long EditBox::selectionEnd() const {
    return SendScintilla(SCI_GETSELECTIONEND);
}

void EditBox::showRange(long anchor, long caret) {
    const long line = SendScintilla(SCI_LINEFROMPOSITION, static_cast<unsigned long>(caret));
    const long first = SendScintilla(SCI_GETFIRSTVISIBLELINE);
    const long onScreen = std::max(1L, SendScintilla(SCI_LINESONSCREEN));
    const long shownFrom = SendScintilla(SCI_DOCLINEFROMVISIBLE, static_cast<unsigned long>(first));
    const long shownTo =
        SendScintilla(SCI_DOCLINEFROMVISIBLE, static_cast<unsigned long>(first + onScreen - 1));
    if (line < shownFrom || line > shownTo) {
        const long visible = SendScintilla(SCI_VISIBLEFROMDOCLINE, static_cast<unsigned long>(line));
        SendScintilla(SCI_SETFIRSTVISIBLELINE,
                      static_cast<unsigned long>(std::max(0L, visible - onScreen / 2)));
    }
    SendScintilla(SCI_SETSEL, static_cast<unsigned long>(anchor), caret);
    SendScintilla(SCI_SCROLLRANGE, static_cast<unsigned long>(anchor), caret);
}

long EditBox::lineCount() const {
    return SendScintilla(SCI_GETLINECOUNT);
}

void EditBox::goToLine(long line) {
    const long index = std::clamp(line, 1L, lineCount()) - 1;
    const long onScreen = std::max(1L, SendScintilla(SCI_LINESONSCREEN));
    const long visible = SendScintilla(SCI_VISIBLEFROMDOCLINE, static_cast<unsigned long>(index));
    SendScintilla(SCI_SETFIRSTVISIBLELINE, static_cast<unsigned long>(std::max(0L, visible - onScreen / 2)));
    SendScintilla(SCI_GOTOPOS, static_cast<unsigned long>(SendScintilla(SCI_POSITIONFROMLINE, index)));
}

long EditBox::charactersBetween(long from, long to) const {
    if (to <= from) return 0;
    const char* text = reinterpret_cast<const char*>(
        SendScintilla(SCI_GETRANGEPOINTER, static_cast<unsigned long>(from), to - from));
    return static_cast<long>(
        text_search::characterCount(std::string_view(text, static_cast<std::size_t>(to - from))));
}

EditBox::CaretPlace EditBox::caretPlace() {
    const long caret = SendScintilla(SCI_GETCURRENTPOS);
    const long line = SendScintilla(SCI_LINEFROMPOSITION, static_cast<unsigned long>(caret));
    const long lineStart = SendScintilla(SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
    ColumnMark& m = columnMark_;
    long column;
    if (m.lineStart == lineStart)
        column = caret >= m.position ? m.column + charactersBetween(m.position, caret)
                                     : m.column - charactersBetween(caret, m.position);
    else
        column = charactersBetween(lineStart, caret);
    m = {lineStart, caret, column};
    return {line + 1, column + 1};
}

EditBox::LinePlace EditBox::linePlace() {
    const auto lineAndColumn = [&](long position) {
        const long line = SendScintilla(SCI_LINEFROMPOSITION, static_cast<unsigned long>(position));
        const long start = SendScintilla(SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
        return std::pair{line, charactersBetween(start, position)};
    };
    const auto [anchorLine, anchorColumn] = lineAndColumn(SendScintilla(SCI_GETANCHOR));
    const auto [caretLine, caretColumn] = lineAndColumn(SendScintilla(SCI_GETCURRENTPOS));
    return {anchorLine,
            anchorColumn,
            caretLine,
            caretColumn,
            SendScintilla(SCI_GETFIRSTVISIBLELINE),
            SendScintilla(SCI_GETXOFFSET)};
}

void EditBox::restoreLinePlace(const LinePlace& place) {
    const long lastLine = SendScintilla(SCI_GETLINECOUNT) - 1;
    const auto positionOf = [&](long line, long column) {
        line = std::clamp(line, 0L, lastLine);
        const long start = SendScintilla(SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
        const long end = SendScintilla(SCI_GETLINEENDPOSITION, static_cast<unsigned long>(line));
        // The library gives 0 for a place past the end of the text.
        const long at = SendScintilla(SCI_POSITIONRELATIVE, static_cast<unsigned long>(start), column);
        return column > 0 && (at <= start || at > end) ? end : at;
    };
    SendScintilla(SCI_SETSEL, static_cast<unsigned long>(positionOf(place.anchorLine, place.anchorColumn)),
                  positionOf(place.caretLine, place.caretColumn));
    SendScintilla(SCI_SETFIRSTVISIBLELINE, static_cast<unsigned long>(place.firstLine));
    SendScintilla(SCI_SETXOFFSET, static_cast<unsigned long>(place.xOffset));
}

void EditBox::noteColumnEdit(bool inserted, long at, long length) {
    // Called just before the change. Text after the mark does not move it; text before it
    // moves it along, and text taken out of its own line before it is counted while it is
    // still there. Anything else (a line end taken away, a paste before the caret) makes the
    // next column a count from the line's start.
    ColumnMark& m = columnMark_;
    if (m.lineStart < 0 || at >= m.position) return;
    if (inserted) {
        if (at < m.lineStart) {
            m.lineStart += length;
            m.position += length;
        } else {
            m.lineStart = -1;
        }
        return;
    }
    if (at + length < m.lineStart) {
        m.lineStart -= length;
        m.position -= length;
        return;
    }
    if (at < m.lineStart) {
        m.lineStart = -1;
        return;
    }
    const long end = std::min(at + length, m.position);
    const char* text = reinterpret_cast<const char*>(
        SendScintilla(SCI_GETRANGEPOINTER, static_cast<unsigned long>(at), end - at));
    const std::string_view removed(text, static_cast<std::size_t>(end - at));
    if (removed.find_first_of("\r\n") != std::string_view::npos) {
        m.lineStart = -1;
        return;
    }
    m.column -= static_cast<long>(text_search::characterCount(removed));
    m.position = at + length <= m.position ? m.position - length : at;
}

void EditBox::noteOwnUndoStep(long token, bool undo) {
    ownUndoSteps_.emplace_back(token, undo);
}

void EditBox::playOwnUndoSteps() {
    // The library tells of the step while it undoes it and refuses changes until it is done;
    // the step is played once it returns.
    const auto steps = std::move(ownUndoSteps_);
    ownUndoSteps_.clear();
    for (const auto& [token, undo] : steps) {
        const auto step = shown_.ownUndoStep(token);
        if (!step) continue;
        // Heard of as one change, not edit by edit: whoever records the page's edits hears
        // them past the box.
        page_changes::editing(shown_);
        const unsigned long mask = static_cast<unsigned long>(SendScintilla(SCI_GETMODEVENTMASK));
        SendScintilla(SCI_SETMODEVENTMASK, static_cast<unsigned long>(SC_MOD_CONTAINER));
        SendScintilla(SCI_SETUNDOCOLLECTION, 0UL);
        const auto [from, to] = playOwnUndoStep(*this, *step, undo);
        if (const auto& change = step->encoding) {
            if (undo)
                shown_.setEncoding(change->from, change->fromMark);
            else
                shown_.setEncoding(change->to);
        }
        shown_.forgetLineEnds();
        SendScintilla(SCI_SETUNDOCOLLECTION, 1UL);
        SendScintilla(SCI_SETMODEVENTMASK, mask);
        noteChangedRange(static_cast<long>(from), static_cast<long>(to));
        columnMark_ = {};
        SendScintilla(SCI_GOTOPOS, static_cast<unsigned long>(from));
        if (onTextChanged) onTextChanged();
    }
}

void EditBox::setWrapping(bool on) {
    // Rows end after blanks where they can, and anywhere in a run of Chinese (which has no
    // blanks) when they cannot. Wrapping at words would take the runs of styles lines are kept
    // in (see long_lines.h) for word ends; wrapping at characters looks at every character of
    // a long line after each keystroke.
    SendScintilla(SCI_SETWRAPMODE, static_cast<unsigned long>(on ? SC_WRAP_WHITESPACE : SC_WRAP_NONE));
}

bool EditBox::wrapping() const {
    return SendScintilla(SCI_GETWRAPMODE) != SC_WRAP_NONE;
}

void EditBox::wheelEvent(QWheelEvent* event) {
    if (!(event->modifiers() & Qt::ControlModifier)) return QsciScintillaBase::wheelEvent(event);
    // A notch is 120; a fine-grained wheel adds its steps up to one.
    wheelSteps_ += event->angleDelta().y();
    for (; wheelSteps_ >= 120; wheelSteps_ -= 120)
        zoomIn();
    for (; wheelSteps_ <= -120; wheelSteps_ += 120)
        zoomOut();
    event->accept();
}

void EditBox::zoomIn() {
    SendScintilla(SCI_ZOOMIN);
}

void EditBox::zoomOut() {
    SendScintilla(SCI_ZOOMOUT);
}

void EditBox::resetZoom() {
    SendScintilla(SCI_SETZOOM, 0UL);
}

int EditBox::zoomPercent() const {
    // The library's zoom adds points to every style's size.
    const double points =
        SendScintilla(SCI_STYLEGETSIZEFRACTIONAL, static_cast<unsigned long>(STYLE_DEFAULT)) / 100.0;
    if (points <= 0) return 100;
    return static_cast<int>(std::lround(100.0 * std::max(2.0, points + SendScintilla(SCI_GETZOOM)) / points));
}

} // namespace platform
