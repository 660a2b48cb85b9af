#include "platform/edit_box.h"

#include "platform/clipboard.h"
#include "platform/codepage.h"
#include "platform/drop_text.h"
#include "platform/long_lines.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>

#include <QAccessible>
#include <QAccessibleWidget>
#include <algorithm>
#include <cmath>

namespace platform {

using S = QsciScintillaBase;

EditBox::EditBox(QWidget* parent) : QsciScintillaBase(parent) {
    // Only insertions and deletions matter, and without their text.
    SendScintilla(SCI_SETMODEVENTMASK, static_cast<unsigned long>(SC_MOD_INSERTTEXT | SC_MOD_DELETETEXT));
    for (unsigned long margin = 0; margin < 5; ++margin)
        SendScintilla(SCI_SETMARGINWIDTHN, margin, 0L);
    SendScintilla(SCI_SETMARGINLEFT, 0UL, 2L);
    SendScintilla(SCI_SETSCROLLWIDTHTRACKING, 1UL);
    SendScintilla(SCI_SETSCROLLWIDTH, 1UL);
    SendScintilla(SCI_SETBUFFEREDDRAW, 1UL);
    // No lexer and no folding: the box styles the text itself, only to show very long lines in
    // runs (see long_lines.h).
    SendScintilla(SCI_SETLEXER, static_cast<unsigned long>(SCLEX_CONTAINER));
    connect(this, &QsciScintillaBase::SCN_STYLENEEDED, this, [this](int end) { styleTo(end); });
    showText(PageText());
    viewport()->setAcceptDrops(true);
    viewport()->installEventFilter(this);
    connect(this, &QsciScintillaBase::SCN_MODIFIED, this,
            [this](int position, int type, const char*, int length, int, int, int, int, int, int) {
                if (type & (SC_MOD_INSERTTEXT | SC_MOD_DELETETEXT)) noteEdit(type & SC_MOD_INSERTTEXT, position, length);
                if ((type & (SC_MOD_INSERTTEXT | SC_MOD_DELETETEXT)) && onTextChanged) onTextChanged();
            });
}

void EditBox::showText(const PageText& text) {
    rememberView();
    shown_ = text;
    edits_.clear();
    if (text.hasLongLines()) measureLongLines();
    SendScintilla(SCI_SETDOCPOINTER, 0UL, text.document());
    SendScintilla(SCI_SETUNDOCOLLECTION, 1UL);
    restoreView();
    if (onTextChanged) onTextChanged();
}

void EditBox::rememberView() {
    PageText::View& v = shown_.lastView();
    v.anchor = SendScintilla(SCI_GETANCHOR);
    v.caret = SendScintilla(SCI_GETCURRENTPOS);
    v.firstLine = SendScintilla(SCI_GETFIRSTVISIBLELINE);
    v.xOffset = SendScintilla(SCI_GETXOFFSET);
}

void EditBox::restoreView() {
    const PageText::View& v = shown_.lastView();
    const long length = SendScintilla(SCI_GETLENGTH);
    SendScintilla(SCI_SETSEL, static_cast<unsigned long>(std::min(v.anchor, length)),
                  std::min(v.caret, length));
    SendScintilla(SCI_SETFIRSTVISIBLELINE, static_cast<unsigned long>(v.firstLine));
    SendScintilla(SCI_SETXOFFSET, static_cast<unsigned long>(v.xOffset));
}

PageText EditBox::text() const {
    return shown_;
}

std::string EditBox::utf8() const {
    const long length = SendScintilla(SCI_GETLENGTH);
    const char* p = static_cast<const char*>(SendScintillaPtrResult(SCI_GETCHARACTERPOINTER));
    return std::string(p, static_cast<std::size_t>(length));
}

std::string EditBox::bytes() const {
    return fromDocumentForm(utf8(), encoding());
}

void EditBox::clear() {
    SendScintilla(SCI_CLEARALL);
}

void EditBox::styleAll(unsigned msg, long value) {
    SendScintilla(msg, static_cast<unsigned long>(STYLE_DEFAULT), value);
    for (char style = 0; style < long_lines::kRunStyles; ++style)
        SendScintilla(msg, static_cast<unsigned long>(style), value);
}

void EditBox::styleAll(unsigned msg, const char* value) {
    SendScintilla(msg, static_cast<unsigned long>(STYLE_DEFAULT), value);
    for (char style = 0; style < long_lines::kRunStyles; ++style)
        SendScintilla(msg, static_cast<unsigned long>(style), value);
}

void EditBox::measureLongLines() {
    // The library's cache of measured pieces must hold every run of a long line (one entry per
    // run of up to 29 bytes; with two places to look, it needs plenty of room to spare). It is
    // emptied on each resize, so it only grows.
    constexpr unsigned long entries = 1UL << 20;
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
    if (edits_.size() > 32) {
        // Many edits before one paint (replacing all, a long undo): one range covers them.
        long from = edits_.front().first, to = edits_.front().second;
        for (const auto& [f, t] : edits_) {
            from = std::min(from, f);
            to = std::max(to, t);
        }
        edits_.assign(1, {from, to});
    }
}

void EditBox::styleTo(long end) {
    const long styledTo = SendScintilla(SCI_GETENDSTYLED);
    if ((SendScintilla(SCI_GETDOCUMENTOPTIONS) & SC_DOCUMENTOPTION_STYLES_NONE) == 0) {
        for (const auto& [from, to] : edits_)
            keepRunsIn(from, to);
    }
    edits_.clear();
    // Everything else keeps its styles; only the edited runs needed a look.
    SendScintilla(SCI_STARTSTYLING, static_cast<unsigned long>(std::max(end, styledTo)), 0x7fL);
}

void EditBox::keepRunsIn(long from, long to) {
    // Every long line the edited text touches: the one it starts in, and any it made long.
    const long length = SendScintilla(SCI_GETLENGTH);
    from = std::clamp(from, 0L, length);
    to = std::clamp(to, from, length);
    const long firstLine = SendScintilla(SCI_LINEFROMPOSITION, static_cast<unsigned long>(from));
    const long lastLine = SendScintilla(SCI_LINEFROMPOSITION, static_cast<unsigned long>(to));
    // Within one line (typing, most deletions) that line is all there is to look at; its text
    // is neither scanned nor gathered around the editing gap.
    if (firstLine == lastLine) return keepRunsAround(from);
    const long first = SendScintilla(SCI_POSITIONFROMLINE, static_cast<unsigned long>(firstLine));
    const long last = SendScintilla(SCI_GETLINEENDPOSITION, static_cast<unsigned long>(lastLine));
    const char* text =
        reinterpret_cast<const char*>(SendScintilla(SCI_GETRANGEPOINTER, static_cast<unsigned long>(first), last - first));
    for (const auto& [lineStart, lineEnd] : long_lines::longLines(std::string_view(text, static_cast<std::size_t>(last - first)))) {
        const long start = first + static_cast<long>(lineStart), end = first + static_cast<long>(lineEnd);
        keepRunsAround(from >= start && from <= end ? from : start);
    }
}

void EditBox::keepRunsAround(long at) {
    // Text typed, pasted or undone into a long line comes in with style 0 and may join its
    // neighbours into a run too long for the cache; a deletion may join two runs. The run
    // holding the edit is split again; a run reaching far beyond (pasted text, or a line
    // that just became long) means the whole line is split anew.
    const long line = SendScintilla(SCI_LINEFROMPOSITION, static_cast<unsigned long>(at));
    const long lineStart = SendScintilla(SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
    const long lineEnd = SendScintilla(SCI_GETLINEENDPOSITION, static_cast<unsigned long>(line));
    if (static_cast<std::size_t>(lineEnd - lineStart) < long_lines::kLongLine) return;
    if (!shown_.hasLongLines()) {
        shown_.markLongLines();
        measureLongLines();
    }
    at = std::min(at, lineEnd - 1);
    auto styleAt = [this](long p) { return static_cast<char>(SendScintilla(SCI_GETSTYLEAT, static_cast<unsigned long>(p))); };
    const char style = styleAt(at);
    const long reach = 2 * static_cast<long>(long_lines::kRun);
    long from = at, to = at;
    while (from > lineStart && styleAt(from - 1) == style && at - from <= reach)
        --from;
    while (to < lineEnd && styleAt(to) == style && to - at <= reach)
        ++to;
    if (to - from <= static_cast<long>(long_lines::kRun)) return;
    if (at - from > reach || to - at > reach) {
        from = lineStart;
        to = lineEnd;
    }
    const char* text =
        reinterpret_cast<const char*>(SendScintilla(SCI_GETRANGEPOINTER, static_cast<unsigned long>(from), to - from));
    const std::string styles = long_lines::runStyles(std::string_view(text, static_cast<std::size_t>(to - from)),
                                                     from > lineStart ? styleAt(from - 1) : char(-1),
                                                     to < lineEnd ? styleAt(to) : char(-1));
    SendScintilla(SCI_STARTSTYLING, static_cast<unsigned long>(from), 0x7fL);
    SendScintilla(SCI_SETSTYLINGEX, static_cast<unsigned long>(styles.size()), styles.data());
}

void EditBox::setColours(Colour background, Colour foreground) {
    background_ = background;
    foreground_ = foreground;
    // Scintilla packs colours the way the program does: red in the low byte.
    styleAll(SCI_STYLESETBACK, background);
    styleAll(SCI_STYLESETFORE, foreground);
    SendScintilla(SCI_SETCARETFORE, static_cast<unsigned long>(foreground));
    update();
}

Colour EditBox::background() const {
    return background_;
}
Colour EditBox::foreground() const {
    return foreground_;
}

void EditBox::setTextFont(const QString& family, int pixelHeight, bool bold) {
    const QByteArray name = family.toUtf8();
    styleAll(SCI_STYLESETFONT, name.constData());
    // Sizes are in points: a pixel height becomes points at the screen's dots per inch.
    const int dotsPerInch = logicalDpiY() > 0 ? logicalDpiY() : 96;
    const long hundredths = std::lround(pixelHeight * 7200.0 / dotsPerInch);
    styleAll(SCI_STYLESETSIZEFRACTIONAL, hundredths);
    styleAll(SCI_STYLESETBOLD, bold ? 1 : 0);
}

void EditBox::setTextFont(const QFont& font) {
    const QByteArray name = font.family().toUtf8();
    styleAll(SCI_STYLESETFONT, name.constData());
    const double points = font.pointSizeF() > 0 ? font.pointSizeF() : font.pixelSize() * 72.0 / 96.0;
    styleAll(SCI_STYLESETSIZEFRACTIONAL, std::lround(points * 100));
    styleAll(SCI_STYLESETBOLD, font.bold() ? 1 : 0);
    styleAll(SCI_STYLESETITALIC, font.italic() ? 1 : 0);
    styleAll(SCI_STYLESETUNDERLINE, font.underline() ? 1 : 0);
}

QString EditBox::fontFamily() const {
    QByteArray name(256, '\0');
    const long length = SendScintilla(SCI_STYLEGETFONT, 0UL, static_cast<void*>(name.data()));
    name.truncate(static_cast<int>(std::max(0L, length)));
    return QString::fromUtf8(name);
}

bool EditBox::eventFilter(QObject* watched, QEvent* event) {
    // Drops reach the viewport, where the library would insert dropped text; the program
    // takes every drop as a list of paths instead.
    if (watched != viewport()) return QsciScintillaBase::eventFilter(watched, event);
    if (event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(event)->button() == Qt::MiddleButton) {
        pastePrimarySelection(static_cast<QMouseEvent*>(event)->position().toPoint());
        return true;
    }
    if (event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
        forgetSelectionUnder(static_cast<QMouseEvent*>(event)->position().toPoint());
    if (!onDrop) return QsciScintillaBase::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        // Always as a copy: a source that moves would delete what was dragged (the
        // library's own drag of a selection among them).
        auto* drag = static_cast<QDragMoveEvent*>(event);
        if (dropText(*drag->mimeData())) {
            drag->setDropAction(Qt::CopyAction);
            drag->accept();
        } else {
            drag->ignore();
        }
        return true;
    }
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        const auto text = dropText(*drop->mimeData());
        if (!text) return true;
        drop->setDropAction(Qt::CopyAction);
        drop->accept();
        onDrop(*text);
        return true;
    }
    default:
        return QsciScintillaBase::eventFilter(watched, event);
    }
}

QMimeData* EditBox::toMimeData(const QByteArray& text, bool) const {
    return clipboard::mimeDataFor(
        fromDocumentForm(std::string_view(text.constData(), text.size()), encoding()), encoding());
}

void EditBox::forgetSelectionUnder(QPoint at) {
    // A press on the selection would start dragging the text out (and a drop of it would be
    // read as paths); like a plain edit box, a press there starts a new selection instead.
    if (!hasSelection()) return;
    const long position = SendScintilla(SCI_POSITIONFROMPOINT, static_cast<unsigned long>(at.x()), at.y());
    const long start = SendScintilla(SCI_GETSELECTIONSTART), end = SendScintilla(SCI_GETSELECTIONEND);
    if (position >= start && position <= end)
        SendScintilla(SCI_SETEMPTYSELECTION, static_cast<unsigned long>(position));
}

void EditBox::pastePrimarySelection(QPoint at) {
    // The library's own middle-click paste goes through QString and rewrites line ends.
    const auto bytes = clipboard::text(clipboard::Board::Selection, encoding());
    if (!bytes) return;
    const long position = SendScintilla(SCI_POSITIONFROMPOINT, static_cast<unsigned long>(at.x()), at.y());
    SendScintilla(SCI_GOTOPOS, static_cast<unsigned long>(position));
    replaceSelection(toDocumentForm(*bytes, encoding()));
}

bool EditBox::hasSelection() const {
    return SendScintilla(SCI_GETSELECTIONEMPTY) == 0;
}

std::string EditBox::selectedUtf8() const {
    // With a null buffer the message gives the length; the filled buffer may end in a zero.
    const long length = SendScintilla(SCI_GETSELTEXT, 0UL, static_cast<void*>(nullptr));
    std::string text(static_cast<std::size_t>(std::max(length, 0L)) + 1, '\0');
    SendScintilla(SCI_GETSELTEXT, 0UL, static_cast<void*>(text.data()));
    while (!text.empty() && text.back() == '\0')
        text.pop_back();
    return text;
}

void EditBox::removeSelectionOrNextCharacter() {
    SendScintilla(SCI_CLEAR);
    update();
}

void EditBox::replaceSelection(std::string_view utf8) {
    SendScintilla(SCI_BEGINUNDOACTION);
    SendScintilla(SCI_REPLACESEL, 0UL, "");
    if (!utf8.empty()) SendScintilla(SCI_ADDTEXT, static_cast<uintptr_t>(utf8.size()), utf8.data());
    SendScintilla(SCI_ENDUNDOACTION);
    SendScintilla(SCI_SCROLLCARET);
}

void EditBox::replaceSelectionUnrecorded(std::string_view utf8) {
    SendScintilla(SCI_SETUNDOCOLLECTION, 0UL);
    SendScintilla(SCI_REPLACESEL, 0UL, "");
    if (!utf8.empty()) SendScintilla(SCI_ADDTEXT, static_cast<uintptr_t>(utf8.size()), utf8.data());
    SendScintilla(SCI_SETUNDOCOLLECTION, 1UL);
    SendScintilla(SCI_EMPTYUNDOBUFFER);
    SendScintilla(SCI_SCROLLCARET);
}

void EditBox::selectAll() {
    // Selects only: the view stays where the user was reading.
    SendScintilla(SCI_SETCURRENTPOS, static_cast<unsigned long>(SendScintilla(SCI_GETLENGTH)));
    SendScintilla(SCI_SETANCHOR, 0UL);
}

void EditBox::undo() {
    SendScintilla(SCI_UNDO);
}

void EditBox::leaveEditKeysToWindow() {
    const struct {
        int key;
        int modifiers;
    } keys[] = {
        {'Z', SCMOD_CTRL},               // undo
        {SCK_DELETE, SCMOD_NORM},        // delete
        {'X', SCMOD_CTRL},               // cut
        {'C', SCMOD_CTRL},               // copy
        {'V', SCMOD_CTRL},               // paste
        {'A', SCMOD_CTRL},               // select all
        {'T', SCMOD_CTRL},               // insert date (the box: swap lines)
        {'D', SCMOD_CTRL},               // insert time (the box: duplicate)
        {SCK_DELETE, SCMOD_SHIFT},       // the box's other cut key
        {SCK_INSERT, SCMOD_CTRL},        // the box's other copy key
        {SCK_INSERT, SCMOD_SHIFT},       // the box's other paste key
        {'L', SCMOD_CTRL},               // the box's line cut
        {'T', SCMOD_CTRL | SCMOD_SHIFT}, // the box's line copy
    };
    for (const auto& k : keys)
        SendScintilla(SCI_CLEARCMDKEY, static_cast<unsigned long>(k.key + (k.modifiers << 16)));
    SendScintilla(SCI_USEPOPUP, static_cast<unsigned long>(SC_POPUP_NEVER));
}

void installPlainAccessibilityForEditBoxes() {
    QAccessible::installFactory([](const QString& className, QObject* object) -> QAccessibleInterface* {
        if (!object || !object->isWidgetType()) return nullptr;
        if (className == QLatin1String("QsciScintillaBase") || className == QLatin1String("QsciScintilla") ||
            className == QLatin1String("platform::EditBox"))
            return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::EditableText);
        return nullptr;
    });
}

} // namespace platform
