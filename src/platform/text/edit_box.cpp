#include "platform/text/edit_box.h"

#include "platform/text/clipboard.h"
#include "platform/text/codepage.h"
#include "platform/text/drop_text.h"
#include "platform/text/long_lines.h"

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
    // Only insertions and deletions matter, and they are heard of just before they are made:
    // the library's notice after each change counts the characters from the start of the
    // text up to the change (for assistive technology), which on a large page costs far more
    // than the change itself.
    // The steps of a page's own undo record come as notices too (see page_edits.h).
    SendScintilla(SCI_SETMODEVENTMASK,
                  static_cast<unsigned long>(SC_MOD_BEFOREINSERT | SC_MOD_BEFOREDELETE | SC_MOD_CONTAINER));
    for (unsigned long margin = 0; margin < 5; ++margin)
        SendScintilla(SCI_SETMARGINWIDTHN, margin, 0L);
    SendScintilla(SCI_SETMARGINLEFT, 0UL, 2L);
    SendScintilla(SCI_SETSCROLLWIDTHTRACKING, 1UL);
    SendScintilla(SCI_SETSCROLLWIDTH, 1UL);
    SendScintilla(SCI_SETBUFFEREDDRAW, 1UL);
    cacheRoomFor(0); // the measurement cache grows with the runs in view
    // No lexer and no folding: the box styles the text itself, only to show lines in runs
    // (see long_lines.h).
    SendScintilla(SCI_SETLEXER, static_cast<unsigned long>(SCLEX_CONTAINER));
    connect(this, &QsciScintillaBase::SCN_STYLENEEDED, this, [this](int end) { styleTo(end); });
    showText(PageText());
    viewport()->setAcceptDrops(true);
    viewport()->installEventFilter(this);
    connect(this, &QsciScintillaBase::SCN_MODIFIED, this,
            [this](int position, int type, const char* text, int length, int, int, int, int, int token, int) {
                if (type & SC_MOD_CONTAINER) noteOwnUndoStep(token, type & SC_PERFORMED_UNDO);
                if (!(type & (SC_MOD_BEFOREINSERT | SC_MOD_BEFOREDELETE))) return;
                // The notice of an insertion comes without its text: its line ends are counted
                // once it is in (at the next change, or when the count is asked for).
                countPendingInsertion();
                if (type & SC_MOD_BEFOREINSERT)
                    pendingInsertion_ = {position, length};
                else
                    noteLineEndEdit(false, position, length, text);
                noteEdit(type & SC_MOD_BEFOREINSERT, position, length);
                noteColumnEdit(type & SC_MOD_BEFOREINSERT, position, length);
                teller_.before(type & SC_MOD_BEFOREINSERT, static_cast<std::size_t>(position),
                               static_cast<std::size_t>(length),
                               changeListener ? changeListener(shown_) : nullptr);
                if (onTextChanged) onTextChanged();
            });
    connect(this, &QsciScintillaBase::SCN_UPDATEUI, this, [this](int) {
        countPendingInsertion();
        if (onCaretMoved) onCaretMoved();
    });
    connect(this, &QsciScintillaBase::SCN_ZOOM, this, [this] {
        if (onZoomed) onZoomed();
    });
}

EditBox::~EditBox() {
    teller_.settle();
}

void EditBox::showText(const PageText& text) {
    countPendingInsertion(); // of the page being left
    teller_.settle(); // told of the page being left
    rememberView();
    keepEditedRuns(); // edits not yet painted belong to the page being left
    shown_ = text;
    columnMark_ = {};
    ownUndoSteps_.clear();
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

void EditBox::countPendingInsertion() {
    const Insertion pending = pendingInsertion_;
    pendingInsertion_ = {};
    if (pending.at >= 0) noteLineEndEdit(true, pending.at, pending.length, nullptr);
}

line_ends::Counts EditBox::lineEnds() {
    countPendingInsertion();
    const line_ends::Counts counts = shown_.lineEnds();
    const line_ends::Kind enter = line_ends::forEnter(counts);
    SendScintilla(SCI_SETEOLMODE, static_cast<unsigned long>(enter == line_ends::Kind::Crlf ? SC_EOL_CRLF
                                                             : enter == line_ends::Kind::Lf ? SC_EOL_LF
                                                                                            : SC_EOL_CR));
    return counts;
}

void EditBox::noteLineEndEdit(bool inserted, long at, long length, const char* text) {
    if (!shown_.lineEndsCounted() || length <= 0) return;
    // Only the bytes beside the edit can join or part a CR and an LF: the change is counted
    // on the edit and one byte either side.
    const long size = SendScintilla(SCI_GETLENGTH);
    const auto byteAt = [&](long i) {
        return i < 0 || i >= size
                   ? '\0'
                   : static_cast<char>(SendScintilla(SCI_GETCHARAT, static_cast<unsigned long>(i)));
    };
    const char before = byteAt(at - 1);
    std::string was(1, before), becomes(1, before);
    if (inserted) { // [at, at + length) is in the text already
        if (!text)
            text = reinterpret_cast<const char*>(
                SendScintilla(SCI_GETRANGEPOINTER, static_cast<unsigned long>(at), length));
        if (!text || at + length > size) return shown_.forgetLineEnds();
        becomes.append(text, static_cast<std::size_t>(length));
        was += byteAt(at + length);
        becomes += byteAt(at + length);
    } else {
        const auto* removed = reinterpret_cast<const char*>(
            SendScintilla(SCI_GETRANGEPOINTER, static_cast<unsigned long>(at), length));
        if (!removed) return shown_.forgetLineEnds();
        was.append(removed, static_cast<std::size_t>(length));
        was += byteAt(at + length);
        becomes += byteAt(at + length);
    }
    shown_.adjustLineEnds(line_ends::count(was), line_ends::count(becomes));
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
    if (event->type() == QEvent::Paint) askForStylesInView();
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
        clipboard::payloadOf(std::string_view(text.constData(), text.size()), encoding()), encoding());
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
    replaceSelection(clipboard::documentOf(*bytes, encoding()));
}

bool EditBox::hasSelection() const {
    return SendScintilla(SCI_GETSELECTIONEMPTY) == 0;
}

std::string EditBox::selectedUtf8() const {
    // One plain selection is read in place, zero bytes and all.
    if (SendScintilla(SCI_GETSELECTIONS) == 1 && SendScintilla(SCI_GETSELECTIONMODE) == SC_SEL_STREAM) {
        const long start = SendScintilla(SCI_GETSELECTIONSTART), end = SendScintilla(SCI_GETSELECTIONEND);
        const auto* p = reinterpret_cast<const char*>(
            SendScintilla(SCI_GETRANGEPOINTER, static_cast<unsigned long>(start), end - start));
        return p ? std::string(p, static_cast<std::size_t>(end - start)) : std::string();
    }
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
    playOwnUndoSteps();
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
