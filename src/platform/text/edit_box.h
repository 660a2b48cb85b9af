#pragma once
// The one multi-line edit box that shows whichever page is current. It shows a page's
// document directly; the text-changed callback runs on every change of its text, typed or
// set by the program, as the change is made.
#include "platform/text/document_watch.h"
#include "platform/text/page_text.h"

#include <Qsci/qsciscintillabase.h>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

// Colours are packed blue * 65536 + green * 256 + red.
using Colour = long;

class EditBox : public QsciScintillaBase {
    Q_OBJECT
  public:
    explicit EditBox(QWidget* parent = nullptr);
    ~EditBox() override;

    // Shows text where it was last seen: caret, selection, scroll and its undo record come
    // back with it. Runs the text-changed callback, as any change of the box's text does.
    void showText(const PageText& text);
    PageText text() const; // the shown document (a handle, no copy)
    Encoding encoding() const { return shown_.encoding(); }
    // The shown page's line ends; Enter inserts the page's own from here on.
    line_ends::Counts lineEnds();
    std::string utf8() const;  // the shown text, decoded form (a copy)
    std::string bytes() const; // the shown text in its encoding
    void clear();              // empties the shown text

    void setColours(Colour background, Colour foreground);
    Colour background() const;
    Colour foreground() const;
    void setTextFont(const QString& family, int pixelHeight, bool bold);
    // Face, point size, bold, italic and underline of a font chosen by the user. The box
    // draws no strike-out line.
    void setTextFont(const QFont& font);
    QString fontFamily() const;

    std::function<void()> onTextChanged;
    // Who hears the changes of the shown page made while it is shown (typed, or made by the
    // program through the box or past it), asked before each change; none: nobody.
    std::function<const DocumentListener*(const PageText&)> changeListener;
    // Tells an insertion into the shown page not yet told.
    void settleChanges() { teller_.settle(); }

    // Editing for the program's own commands; texts are in the box's decoded form.
    bool hasSelection() const;
    std::string selectedUtf8() const;
    // Removes the selection, or with none the character after the caret (the Delete key).
    void removeSelectionOrNextCharacter();
    // Replaces the selection (with none: inserts at the caret) as one undo step; the caret
    // ends after the new text. The text goes in byte for byte, line ends included.
    void replaceSelection(std::string_view utf8);
    // The same without an undo step. The steps recorded before it no longer fit the text, so
    // the undo record is emptied rather than left to undo the wrong characters.
    void replaceSelectionUnrecorded(std::string_view utf8);
    // Anchor at 0, caret at the end; the view does not move.
    void selectAll();
    // Undoes the last step, a page's own step too (see page_edits.h).
    void undo();
    // Inserts the primary selection's text at a point of the box (the middle button).
    void pastePrimarySelection(QPoint at);
    // A left press on the selection starts a new one there, never a drag of the text.
    void forgetSelectionUnder(QPoint at);
    void rememberView();
    void restoreView();

    // Leaves the keys of the program's edit commands to the window's shortcuts, and drops
    // the box's own clipboard paths (its keys and pop-up menu), which go through QString and
    // lose bytes.
    void leaveEditKeysToWindow();
    // Whatever is dropped on the box arrives here as one text instead of being inserted.
    std::function<void(const QString&)> onDrop;

    // The shown text's bytes, read in place: valid until the text next changes.
    std::string_view wholeText() const;
    long selectionStart() const;
    long selectionEnd() const;
    // Selects [anchor, caret) or (caret, anchor] and scrolls it into view, into the middle of
    // the view when it was out of sight.
    void showRange(long anchor, long caret);
    long lineCount() const;
    // The caret to the start of a line (1-based), that line in the middle of the view.
    void goToLine(long line);

    // Where the caret is: its line and its column in characters (a byte of no character counts
    // as one), both 1-based. Cheap on every caret move, also deep into a line of a million
    // characters: the column is counted on from the last one known.
    struct CaretPlace {
        long line = 1, column = 1;
        bool operator==(const CaretPlace&) const = default;
    };
    CaretPlace caretPlace();
    // The selection as lines and characters into them, and the lines shown: kept across a
    // change of many places that leaves every line where it was (converting line ends or an
    // encoding), which would otherwise carry the caret to the start of the span that held it.
    struct LinePlace {
        long anchorLine = 0, anchorColumn = 0, caretLine = 0, caretColumn = 0, firstLine = 0, xOffset = 0;
    };
    LinePlace linePlace();
    // Back to the same lines and columns, each column kept within its line.
    void restoreLinePlace(const LinePlace& place);
    // Runs when the caret or the text moved, once a paint at most.
    std::function<void()> onCaretMoved;

    // Long lines wrapped at the edge of the view, or scrolled sideways.
    void setWrapping(bool on);
    bool wrapping() const;
    // The text size for every page, apart from the font chosen (the library's zoom).
    void zoomIn();
    void zoomOut();
    void resetZoom();
    int zoomPercent() const; // 100 unzoomed
    std::function<void()> onZoomed;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    // Ctrl+wheel changes the text size, as in other editors.
    void wheelEvent(QWheelEvent* event) override;
    // What the library puts on the clipboard or the primary selection: the exact bytes too.
    QMimeData* toMimeData(const QByteArray& text, bool rectangular) const override;

  private:
    void styleAll(unsigned msg, long value);
    void styleAll(unsigned msg, const char* value);
    // Styling the library asks for up to `end`, as it paints: the runs around the edits
    // since the last paint, and the lines in view seen for the first time.
    void styleTo(long end);
    void noteEdit(bool inserted, long at, long length);
    // A range changed all at once, beyond the edits noted one by one.
    void noteChangedRange(long from, long to);
    bool hasStyleBytes() const;
    std::pair<long, long> linesInView() const; // first and last
    void askForStylesInView();
    bool needsSplitting(long lineStart, long lineEnd) const;
    void keepEditedRuns();
    void splitLinesInView();
    void splitLinesAnew(long from, long to);
    void splitAnew(long from, long to);
    // Marks [from, to) in runs, the first differing from `before`, the last from `after`.
    void styleRuns(long from, long to, char before, char after);
    // A line this long makes the shown text one with long lines.
    void noticeLineLength(long length);
    void cacheRoomFor(long runs);
    void keepRunsIn(long from, long to);
    void keepRunsAround(long at);
    void measureLongLines();
    void noteColumnEdit(bool inserted, long at, long length);
    // Keeps the page's count of line ends as text is inserted (once it is in) or deleted (just
    // before): a keystroke never counts the whole text again.
    void noteLineEndEdit(bool inserted, long at, long length, const char* text);
    struct Insertion {
        long at = -1, length = 0;
    };
    Insertion pendingInsertion_; // announced, its line ends not yet counted
    void countPendingInsertion();
    long charactersBetween(long from, long to) const;
    void noteOwnUndoStep(long token, bool undo);
    void playOwnUndoSteps();

    Colour background_ = 0;
    Colour foreground_ = 0;
    PageText shown_;
    ChangeTeller teller_{*this};
    std::vector<std::pair<long, long>> edits_; // text changed since the last styling
    bool editsMerged_ = false;                 // too many edits: edits_ is one range over them
    // A column known: the caret column (0-based, in characters) at `position` of the line that
    // starts at `lineStart`; lineStart < 0 when none is known.
    struct ColumnMark {
        long lineStart = -1, position = 0, column = 0;
    } columnMark_;
    std::vector<std::pair<long, bool>> ownUndoSteps_; // token, undo (else redo), to be played
    int wheelSteps_ = 0;                              // Ctrl+wheel turned, not yet a zoom step
};

// Keeps the assistive-technology bridge away from the edit box: the library's own bridge
// recounts the whole document on every change and caret move. Call once, before any edit
// box exists.
void installPlainAccessibilityForEditBoxes();

} // namespace platform
