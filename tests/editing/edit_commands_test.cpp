// The edit commands on the real main window: their effect on the edit box, the clipboard
// and the page store, reached through the menu, the toolbar and the keyboard.
#include "app/page_switching.h"
#include "editing/edit_commands.h"
#include "platform/text/clipboard.h"
#include "support/app_fixture.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>

using testing_support::AppFixture;
using S = QsciScintillaBase;

namespace {

// Shared base for the three edit suites: it starts the application with a fixed clock and wraps
// the edit box's Scintilla messages, the edit menu's items and the toolbar buttons in short
// helpers, so each test reads as a list of user actions.
class EditFixture : public AppFixture {
  protected:
    void SetUp() override {
        start();
        // Every test that inserts the date or time without setting its own clock expects exactly
        // kDate and kTime below, which are the texts for this moment.
        program.clock.setFixed(QDateTime(QDate(2010, 10, 7), QTime(9, 5, 3)));
    }

    // The tab index and the page store index are the same number here, which show and
    // expectStoredAsShown rely on.
    int current() { return tabs().current(); }
    // Gives the current page these code-page bytes and shows them.
    void show(const std::string& bytes) {
        // Writing the store alone leaves the box as it was; the page-switch handler after it is
        // what loads the stored text into the box, so these two steps must come in this order.
        program.store.textOf(current()) = platform::PageText::fromBytes(bytes);
        app::onPageSwitched(program);
    }
    // Scintilla counts positions in bytes, so a double-byte character adds two to this length and
    // an invalid byte adds one.
    long length() { return editBox().SendScintilla(S::SCI_GETLENGTH); }
    // The anchor may lie after the caret, which gives a backwards selection; both are byte
    // positions.
    void select(long anchor, long caret) { editBox().SendScintilla(S::SCI_SETSEL, anchor, caret); }
    // Scintilla reports the lower end of the selection here and the higher end in selectionEnd,
    // whichever way the selection was made.
    long selectionStart() { return editBox().SendScintilla(S::SCI_GETSELECTIONSTART); }
    long selectionEnd() { return editBox().SendScintilla(S::SCI_GETSELECTIONEND); }
    long caret() { return editBox().SendScintilla(S::SCI_GETCURRENTPOS); }

    // The caption is looked up only inside the "编辑(&B)" menu, and trigger runs the item as a click
    // would, without the menu being opened.
    void menu(const char* caption) { window->action(caption, window->menu("编辑(&B)"))->trigger(); }
    void button(const char* name) { window->button(name)->click(); }

    // What the page holds is what the box shows.
    void expectStoredAsShown(const char* what = "") {
        // The bytes are compared first, for a readable failure; sameDocument then checks the store
        // against the box's own text object rather than a copy of its bytes.
        EXPECT_EQ(pageBytes(current()), editBox().bytes()) << what;
        EXPECT_TRUE(program.store.textOf(current()).sameDocument(editBox().text())) << what;
    }

    // The clipboard is shared by the whole process, so each case puts what it needs there before
    // acting.
    static QClipboard& clipboard() { return *QGuiApplication::clipboard(); }
    // What this program finds on the clipboard, in the code page.
    static std::string clipboardBytes() { return platform::clipboard::text().value_or("<none>"); }
    // setText replaces all clipboard contents with plain text only, so none of the program's own
    // bytes format is left there.
    static void putForeignText(const QString& text) { clipboard().setText(text); }
};

// Both suites add nothing to EditFixture; the two names only group the tests.
class EditCommands : public EditFixture {};
class EditClipboard : public EditFixture {};

// Keys are routed by Qt to the active window's shortcuts and the focused widget, so the window
// must be active and the box focused before any key is sent.
class EditShortcuts : public EditFixture {
  protected:
    void SetUp() override {
        EditFixture::SetUp();
        window->activateWindow();
        // Without an active window no shortcut would fire, and every keyboard test would then fail
        // for that reason alone.
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        editBox().setFocus();
    }
};

// The literals are split after each hex escape because a following digit such as the "1" of "10"
// would otherwise be read as part of the escape.
const std::string kDate = "2010\xC4\xEA"
                          "10\xD4\xC2"
                          "7\xC8\xD5"; // 2010年10月7日
// Split after each escape for the same reason as kDate.
const std::string kTime = "9\xCA\xB1"
                          "5\xB7\xD6"
                          "3\xC3\xEB"; // 9时5分3秒

} // namespace

// Each case sets its own clock and empties the box before each insert, so a value below ten in any
// field shows up as a single digit, e.g. 9:05:03 gives "9时5分3秒".
TEST_F(EditCommands, DateAndTimeTextsHaveNoLeadingZeros) {
    const struct {
        QDateTime at;
        const char* date;
        const char* time;
    } cases[] = {
        {QDateTime(QDate(2010, 10, 7), QTime(9, 5, 3)), "2010年10月7日", "9时5分3秒"},
        {QDateTime(QDate(2001, 1, 1), QTime(0, 0, 0)), "2001年1月1日", "0时0分0秒"},
        {QDateTime(QDate(1999, 12, 31), QTime(23, 59, 59)), "1999年12月31日", "23时59分59秒"},
    };
    for (const auto& c : cases) {
        program.clock.setFixed(c.at);
        // The captions are crossed: "插入时间(&T)" inserts the date, "插入日期(&D)" the time.
        editBox().clear();
        menu("插入时间(&T)");
        EXPECT_EQ(uni(editBox().bytes()), c.date);
        expectStoredAsShown(c.date);
        editBox().clear();
        menu("插入日期(&D)");
        EXPECT_EQ(uni(editBox().bytes()), c.time);
        expectStoredAsShown(c.time);
    }
}

// Selecting 1..4 covers "bcd" of "abcdef", so the date lands between "a" and "ef".
TEST_F(EditCommands, InsertingReplacesTheSelectionAndIsNotUndone) {
    show("abcdef");
    select(1, 4);
    menu("插入时间(&T)");
    EXPECT_EQ(editBox().bytes(), "a" + kDate + "ef") << "the three selected characters are replaced";
    // The caret sits just after the date, and "ef" is the two bytes between it and the end.
    EXPECT_EQ(caret(), length() - 2) << "the caret follows the date";
    expectStoredAsShown();

    // Typing before the insert cannot be undone afterwards: its record no longer fits the
    // text, and undoing it would remove the wrong characters.
    show("");
    // This typing leaves an undo record for "xyz" at positions 0..3 before the insert shifts that
    // text.
    type("xyz");
    // A caret at 0 with nothing selected puts the time in front of "xyz".
    select(0, 0);
    menu("插入日期(&D)");
    // Undo right after the insert changes nothing: neither the insert nor the earlier typing is
    // taken back.
    menu("撤消(&Z)");
    EXPECT_EQ(editBox().bytes(), kTime + "xyz");
    expectStoredAsShown();
}

// Each case selects, runs the delete item once and checks bytes, caret and store; with nothing
// selected one character after the caret goes, where a CR LF pair, a double-byte pair and a lone
// invalid byte each count as one character.
TEST_F(EditCommands, DeleteRemovesTheSelectionOrTheNextCharacter) {
    const struct {
        const char* what;
        std::string text;
        long anchor, caret;
        std::string after;
        long caretAfter;
    } cases[] = {
        {"the character after the caret", "abc", 1, 1, "ac", 1},
        {"nothing at the end of the text", "abc", 3, 3, "abc", 3},
        {"a selection", "abcdef", 1, 4, "aef", 1},
        {"a selection made backwards", "abcdef", 4, 1, "aef", 1},
        {"a line end is one character", "a\r\nb", 1, 1, "ab", 1},
        {"a double-byte character", "\xD6\xD0\xCE\xC4", 0, 0, "\xCE\xC4", 0},
        {"an invalid byte",
         "a\x80"
         "b",
         1, 1, "ab", 1},
        {"an empty page", "", 0, 0, "", 0},
    };
    for (const auto& c : cases) {
        show(c.text);
        select(c.anchor, c.caret);
        menu("删除(&D)");
        EXPECT_EQ(editBox().bytes(), c.after) << c.what;
        // After a selection is removed the caret sits at its start, whichever end the anchor was
        // on, as the backwards case 4..1 shows.
        EXPECT_EQ(caret(), c.caretAfter) << c.what;
        expectStoredAsShown(c.what);
    }
}

// Each pass reloads "keep" and types from its end, so the menu and the toolbar are checked from
// the same starting state.
TEST_F(EditCommands, UndoFromTheMenuAndTheToolbar) {
    for (const char* via : {"menu", "toolbar"}) {
        show("keep");
        select(4, 4);
        type(" typed");
        ASSERT_EQ(editBox().bytes(), "keep typed");
        // The toolbar button is found by its object name, used here as it stands.
        if (QString(via) == "menu")
            menu("撤消(&Z)");
        else
            button("图形按钮_撤消");
        EXPECT_EQ(editBox().bytes(), "keep") << via;
        expectStoredAsShown(via);
    }
}

// A page comes back as it was left: caret, selection, scroll and its own undo record.
TEST_F(EditCommands, PagesKeepTheirPlaceAndTheirUndoAcrossSwitches) {
    // 3000 lines make the text far taller than the view, so a first visible line of 1990 is
    // reachable and can be checked after the switch.
    std::string lines;
    for (int i = 0; i < 3000; ++i)
        lines += "line " + std::to_string(i) + "\r\n";
    show(lines);
    editBox().SendScintilla(S::SCI_GOTOLINE, 2000UL);
    editBox().SendScintilla(S::SCI_SETFIRSTVISIBLELINE, 1990UL);
    type("first");
    const long caretOnFirst = caret();
    // The new page becomes the shown one, so the typing and the selection 1..4 below belong to
    // page 1 only.
    window->action("新建文件(&N)")->trigger();
    type("second");
    select(1, 4);
    // Switching back to page 0 is the step that must bring back its caret, scroll and undo record.
    tabs().setCurrent(0);

    // The values are read when the array is built, right after the switch and before any undo.
    const struct {
        const char* what;
        long got, expected;
    } kept[] = {
        {"caret", caret(), caretOnFirst},
        {"first visible line", editBox().SendScintilla(S::SCI_GETFIRSTVISIBLELINE), 1990},
    };
    for (const auto& k : kept)
        EXPECT_EQ(k.got, k.expected) << k.what;
    // One undo removes "first" from page 0 while page 1 keeps "second".
    menu("撤消(&Z)");
    EXPECT_EQ(pageBytes(0), lines) << "undo after a switch removes this page's typing";
    EXPECT_EQ(pageBytes(1), "second") << "and never another page's";
    // A second undo has nothing of page 0 left to take back, so the text stays at lines.
    menu("撤消(&Z)");
    EXPECT_EQ(pageBytes(0), lines) << "undo never goes past the page's first state";

    tabs().setCurrent(1);
    EXPECT_EQ(selectionStart(), 1);
    EXPECT_EQ(selectionEnd(), 4);
    // Page 1's own record still holds its typing, so undo here empties it.
    menu("撤消(&Z)");
    EXPECT_EQ(pageBytes(1), "");

    // A page that is replaced starts fresh.
    window->action("关闭本页(&W)", window->标签选项)->trigger();
    tabs().setCurrent(0);
    // The answer is queued before the close so the question that close raises for the changed page
    // 0 finds it.
    ui.answers.push_back(platform::Answer::No); // do not save the first page
    window->action("关闭本页(&W)", window->标签选项)->trigger();
    // A caret at 0 and, below, an undo that leaves the page empty show that nothing of page 0's
    // place or typing survived the close.
    EXPECT_EQ(caret(), 0);
    menu("撤消(&Z)");
    EXPECT_EQ(pageBytes(0), "");
}

// The text mixes CR LF, a lone LF and a trailing invalid byte; the caret starts at 2 so the move
// to the end is the command's doing.
TEST_F(EditCommands, SelectAllSelectsTheWholeTextWithTheCaretAtTheEnd) {
    show("one\r\ntwo\nthree\x80");
    select(2, 2);
    menu("全选(&A)");
    EXPECT_EQ(selectionStart(), 0);
    // The end equals the length, so the trailing invalid byte is inside the selection.
    EXPECT_EQ(selectionEnd(), length());
    EXPECT_EQ(caret(), length());
    EXPECT_EQ(editBox().bytes(), "one\r\ntwo\nthree\x80");
}

// Selecting everything leaves the view where the user was reading.
TEST_F(EditCommands, SelectAllAndCopyAllKeepTheScroll) {
    std::string lines;
    for (int i = 0; i < 2000; ++i)
        lines += "line " + std::to_string(i) + "\r\n";
    show(lines);
    select(0, 0);
    editBox().SendScintilla(S::SCI_SETFIRSTVISIBLELINE, 10UL);
    menu("全选(&A)");
    EXPECT_EQ(editBox().SendScintilla(S::SCI_GETFIRSTVISIBLELINE), 10);
    EXPECT_EQ(selectionEnd(), length());
    button("图形按钮_复制全部文本到剪切板");
    EXPECT_EQ(editBox().SendScintilla(S::SCI_GETFIRSTVISIBLELINE), 10);
}

// A press on the selection followed by a move selects anew, as in a plain edit box; it
// never drags the text out (a drop of it would open pages named after the text).
TEST_F(EditCommands, APressOnTheSelectionStartsANewSelection) {
    // The text is 21 bytes long, so 0..21 selects all of it and a press at position 6 lands inside
    // the selection.
    show("hello wonderful world");
    select(0, 21);
    QWidget* view = editBox().viewport();
    // Turns a byte position into a viewport point; Scintilla gives the top of the line, and the 4
    // pixels down move the point into the text row.
    auto pointOf = [&](long position) {
        return QPoint(static_cast<int>(editBox().SendScintilla(S::SCI_POINTXFROMPOSITION, 0UL, position)),
                      static_cast<int>(editBox().SendScintilla(S::SCI_POINTYFROMPOSITION, 0UL, position)) +
                          4);
    };
    QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, pointOf(6));
    // A move with the left button held, sent straight to the viewport, is the step at which a drag
    // of the selection would begin.
    QMouseEvent move(QEvent::MouseMove, pointOf(15), view->mapToGlobal(pointOf(15)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view, &move);
    QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, pointOf(15));
    // The new selection runs from the press at 6 to the release at 15.
    EXPECT_EQ(selectionStart(), 6);
    EXPECT_EQ(selectionEnd(), 15);
    // One tab and the text unchanged show that no drop took place and nothing was moved.
    EXPECT_EQ(tabs().count(), 1);
    EXPECT_EQ(editBox().bytes(), "hello wonderful world");
}

// Foreign text is put there first so that even the empty page's copy has to replace something; the
// caret at 0 shows that the button itself selects the page.
TEST_F(EditClipboard, CopyAllPutsTheWholePageOnTheClipboardAndLeavesItSelected) {
    const struct {
        const char* what;
        std::string text;
    } cases[] = {
        {"mixed line ends and invalid bytes", "x\r\ny\nz\r\x80\xFF\xD6\xD0"},
        {"an empty page puts an empty text", ""},
    };
    for (const auto& c : cases) {
        putForeignText("what was there before");
        show(c.text);
        select(0, 0);
        button("图形按钮_复制全部文本到剪切板");
        // The bytes come back exactly, including the lone CR, the invalid bytes and the lone LF.
        EXPECT_EQ(clipboardBytes(), c.text) << c.what;
        // The plain-text form is written too, also for the empty page, so the earlier foreign text
        // is gone for other programs as well.
        EXPECT_EQ(clipboard().text(), uni(c.text)) << c.what << ": other programs get the text";
        EXPECT_EQ(selectionStart(), 0) << c.what;
        EXPECT_EQ(selectionEnd(), length()) << c.what;
        EXPECT_EQ(editBox().bytes(), c.text) << c.what;
    }
}

TEST_F(EditClipboard, SelectionBytesSurviveCopyAndPasteIntoAnotherPage) {
    // Invalid bytes, a lone lead byte before a line end and at the end, every kind of line
    // end, and double-byte characters.
    const std::string payload = "A\x80"
                                "B\xFF\x81\r\nC\nD\rE\xD6\xD0\xCE\xC4\xB0";
    // Copy and cut take the same path; cut must leave "<>" and copy the page as it was, while both
    // put the payload on the clipboard.
    for (const char* command : {"复制(&C)", "剪切(&X)"}) {
        show("<" + payload + ">");
        // 1 to length-1 selects exactly the payload between the brackets, whatever its byte count.
        select(1, length() - 1);
        menu(command);
        EXPECT_EQ(clipboardBytes(), payload) << command;
        EXPECT_EQ(pageBytes(current()), QString(command) == "剪切(&X)" ? "<>" : "<" + payload + ">")
            << command;
        expectStoredAsShown(command);

        // A new page is opened before pasting, so the bytes can only have come through the
        // clipboard.
        window->action("新建文件(&N)")->trigger();
        show("[]");
        select(1, 1);
        menu("粘贴(&V)");
        EXPECT_EQ(pageBytes(current()), "[" + payload + "]") << command;
        // The caret stops before "]", one byte from the end.
        EXPECT_EQ(caret(), length() - 1) << command << ": the caret follows the pasted text";
        expectStoredAsShown(command);
    }
}

// Selecting 1..3 covers "b" and the invalid byte; each step acts on what the one before it left,
// from copy and cut through undo to a second cut pasted at the end.
TEST_F(EditClipboard, ToolbarButtonsRunTheMenuCommands) {
    show("ab\x80\r\ncd");
    select(1, 3);
    button("图形按钮_复制");
    EXPECT_EQ(clipboardBytes(), "b\x80");
    button("图形按钮_剪切");
    // Only "b\x80" goes; the CR LF after it stays in place.
    EXPECT_EQ(editBox().bytes(), "a\r\ncd");
    button("图形按钮_撤消");
    EXPECT_EQ(editBox().bytes(), "ab\x80\r\ncd") << "undo brings the cut text back";
    select(1, 3);
    button("图形按钮_剪切");
    // With the caret at the end, the paste appends the cut bytes after "cd".
    select(length(), length());
    button("图形按钮_粘贴");
    EXPECT_EQ(editBox().bytes(), "a\r\ncdb\x80");
    expectStoredAsShown();
}

// The page holds two double-byte characters, a CR LF and a lone invalid byte; the copy must offer
// it to other programs as Unicode text.
TEST_F(EditClipboard, OtherProgramsGetUtf8PlainText) {
    show("\xD6\xD0\xCE\xC4\r\nA\x80");
    menu("全选(&A)");
    menu("复制(&C)");
    const QMimeData* data = clipboard().mimeData();
    ASSERT_TRUE(data->hasText());
    EXPECT_EQ(data->text(), QString("中文\r\nA\uFFFD")) << "an invalid byte has no character of its own";
    // text/plain carries UTF-8, in which U+FFFD is the three bytes EF BF BD.
    EXPECT_EQ(data->data("text/plain"), QByteArray("中文\r\nA\xEF\xBF\xBD"));
}

// Each case pastes at position 1 of "[]", so the converted bytes appear between the brackets and
// nowhere else.
TEST_F(EditClipboard, PlainTextFromAnotherProgramIsConvertedToTheCodePage) {
    const struct {
        const char* what;
        QString text;
        std::string bytes;
    } cases[] = {
        {"ASCII", "plain text", "plain text"},
        {"Chinese", "中文", "\xD6\xD0\xCE\xC4"},
        {"line ends as they come", "a\nb\r\nc\rd", "a\nb\r\nc\rd"},
        {"beyond GBK: four bytes", "😀", "\x94\x39\xFC\x36"},
        {"a zero is a character like any other", QString::fromUtf16(u"ab\0cd", 5), std::string("ab\0cd", 5)},
    };
    for (const auto& c : cases) {
        show("[]");
        select(1, 1);
        putForeignText(c.text);
        menu("粘贴(&V)");
        EXPECT_EQ(pageBytes(current()), "[" + c.bytes + "]") << c.what;
        expectStoredAsShown(c.what);
    }
}

// The clipboard carries both the program's bytes format and a plain text; paste must take the
// bytes, which keep the invalid byte.
TEST_F(EditClipboard, TheProgramsOwnBytesWinOverPlainText) {
    // QClipboard::setMimeData takes ownership of the object, so it is not deleted here.
    auto* data = new QMimeData;
    data->setData(platform::clipboard::kCodePageBytesType, QByteArray("\x80X"));
    data->setText("something else");
    clipboard().setMimeData(data);
    show("");
    menu("粘贴(&V)");
    EXPECT_EQ(editBox().bytes(), "\x80X");
}

// The pasted text is long, with every kind of line end; a single undo must still take all of it
// back and restore "world".
TEST_F(EditClipboard, OneUndoRemovesAWholePasteAndBringsBackWhatItReplaced) {
    putForeignText("line one\r\nline two\nline three\r" + QString("中").repeated(500));
    show("hello world");
    // 6..11 selects "world".
    select(6, 11);
    menu("粘贴(&V)");
    // Without this check a paste that did nothing would let the undo check pass as well.
    ASSERT_NE(editBox().bytes(), "hello world");
    menu("撤消(&Z)");
    EXPECT_EQ(editBox().bytes(), "hello world");
    expectStoredAsShown();
}

// Each case resets the clipboard to "kept" and the page to "abc" with the caret at 1, then lets
// prepare change the clipboard before its state is recorded.
TEST_F(EditClipboard, NothingToActOnDoesNothing) {
    const struct {
        const char* what;
        // prepare runs after the reset, so it can replace "kept" with an empty clipboard, an empty
        // text or a picture.
        std::function<void()> prepare;
        const char* command;
    } cases[] = {
        {"copy without a selection", [] {}, "复制(&C)"},
        {"cut without a selection", [] {}, "剪切(&X)"},
        {"paste from an empty clipboard", [] { clipboard().clear(); }, "粘贴(&V)"},
        {"paste of an empty text", [] { clipboard().setText(""); }, "粘贴(&V)"},
        {"paste of a picture only",
         [] {
             // Only an image format is offered, with no text in any form; the clipboard takes
             // ownership of the object.
             auto* data = new QMimeData;
             data->setData("image/png", QByteArray("\x89PNG"));
             clipboard().setMimeData(data);
         },
         "粘贴(&V)"},
    };
    for (const auto& c : cases) {
        putForeignText("kept");
        show("abc");
        select(1, 1);
        c.prepare();
        // Recorded after prepare, so each case compares against what its own clipboard held, not
        // against "kept".
        const std::string before = clipboardBytes();
        menu(c.command);
        EXPECT_EQ(editBox().bytes(), "abc") << c.what;
        EXPECT_EQ(caret(), 1) << c.what;
        EXPECT_EQ(clipboardBytes(), before) << c.what;
    }
}

TEST_F(EditClipboard, TheEditBoxOwnPopupIsReplacedByTheEditMenu) {
    // The box's own pop-up copies through QString; a right click shows our edit menu.
    QWidget* viewport = editBox().viewport();
    // A mouse context-menu event at (10,10), sent straight to the viewport as a right click would
    // deliver it.
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(10, 10), viewport->mapToGlobal(QPoint(10, 10)));
    QApplication::sendEvent(viewport, &event);
    QMenu* editMenu = window->menu("编辑(&B)");
    EXPECT_TRUE(editMenu->isVisible());
    // Hidden again so the pop-up does not stay open after the test.
    editMenu->hide();
}

// Each case reloads the text, puts "Z\xFF\r" on the clipboard, selects 1..3, presses one key and
// checks that the matching edit-menu item fired exactly once.
TEST_F(EditShortcuts, KeysRunTheProgramsCommandsInTheFocusedEditBox) {
    const std::string text = "ab\x80\r\ncd";
    const struct {
        const char* what;
        int key;
        Qt::KeyboardModifiers modifiers;
        const char* caption;
        std::string after;
        std::string clipboard; // what the program finds there afterwards
    } cases[] = {
        {"Ctrl+C", Qt::Key_C, Qt::ControlModifier, "复制(&C)", text, "b\x80"},
        {"Ctrl+Insert", Qt::Key_Insert, Qt::ControlModifier, "复制(&C)", text, "b\x80"},
        {"Ctrl+X", Qt::Key_X, Qt::ControlModifier, "剪切(&X)", "a\r\ncd", "b\x80"},
        {"Shift+Delete", Qt::Key_Delete, Qt::ShiftModifier, "剪切(&X)", "a\r\ncd", "b\x80"},
        {"Ctrl+V", Qt::Key_V, Qt::ControlModifier, "粘贴(&V)", "aZ\xFF\r\r\ncd", "Z\xFF\r"},
        {"Shift+Insert", Qt::Key_Insert, Qt::ShiftModifier, "粘贴(&V)", "aZ\xFF\r\r\ncd", "Z\xFF\r"},
        {"Delete", Qt::Key_Delete, Qt::NoModifier, "删除(&D)", "a\r\ncd", "Z\xFF\r"},
        {"Ctrl+A", Qt::Key_A, Qt::ControlModifier, "全选(&A)", text, "Z\xFF\r"},
        {"Ctrl+T", Qt::Key_T, Qt::ControlModifier, "插入时间(&T)", "a" + kDate + "\r\ncd", "Z\xFF\r"},
        {"Ctrl+D", Qt::Key_D, Qt::ControlModifier, "插入日期(&D)", "a" + kTime + "\r\ncd", "Z\xFF\r"},
    };
    // For paste, "b\x80" is replaced by the three clipboard bytes, so the lone CR lands right
    // before the page's CR LF; copy and cut leave "b\x80" on the clipboard in their place.
    for (const auto& c : cases) {
        // It is put through the program's own layer so the 0xFF byte and the lone CR come back on
        // paste exactly as they were.
        platform::clipboard::putText("Z\xFF\r");
        show(text);
        select(1, 3);
        // A new spy is made for each case, on the item the key is meant to reach, so the count
        // covers this key press only.
        QSignalSpy triggered(window->action(c.caption, window->menu("编辑(&B)")), &QAction::triggered);
        QTest::keyClick(&editBox(), static_cast<Qt::Key>(c.key), c.modifiers);
        EXPECT_EQ(triggered.count(), 1) << c.what;
        EXPECT_EQ(editBox().bytes(), c.after) << c.what;
        EXPECT_EQ(clipboardBytes(), c.clipboard) << c.what;
        expectStoredAsShown(c.what);
    }
}

TEST_F(EditShortcuts, KeysThatReachTheBoxItselfDoNotCopyThroughQString) {
    // With the menu's items disabled the keys get past the window's shortcuts to the box,
    // which must not run its own clipboard commands: they would turn the invalid byte
    // into U+FFFD.
    for (QAction* a : window->menu("编辑(&B)")->actions())
        a->setEnabled(false);
    // Any copy or cut that got through would replace "kept".
    platform::clipboard::putText("kept");
    show("a\x80\r\nb");
    // Besides the copy, cut and paste keys, Ctrl+L and Ctrl+Shift+T are listed because Scintilla's
    // default key map binds them to line cut and line copy.
    const struct {
        int key;
        Qt::KeyboardModifiers modifiers;
    } keys[] = {{Qt::Key_C, Qt::ControlModifier}, {Qt::Key_Insert, Qt::ControlModifier},
                {Qt::Key_X, Qt::ControlModifier}, {Qt::Key_Delete, Qt::ShiftModifier},
                {Qt::Key_L, Qt::ControlModifier}, {Qt::Key_T, Qt::ControlModifier | Qt::ShiftModifier},
                {Qt::Key_V, Qt::ControlModifier}, {Qt::Key_Insert, Qt::ShiftModifier}};
    for (const auto& k : keys) {
        // The selection is made again for each key; its two bytes include the invalid one.
        select(0, 2);
        QTest::keyClick(&editBox(), static_cast<Qt::Key>(k.key), k.modifiers);
        // The key sequence is printed so a failure names the key that caused it.
        EXPECT_EQ(clipboardBytes(), "kept") << QKeySequence(k.key | k.modifiers).toString().toStdString();
        EXPECT_EQ(editBox().bytes(), "a\x80\r\nb")
            << QKeySequence(k.key | k.modifiers).toString().toStdString();
    }
}

TEST_F(EditShortcuts, CtrlZUndoesTyping) {
    show("abc");
    select(3, 3);
    type("def");
    // The spy shows that Ctrl+Z went through the window's undo item and not the box's own undo.
    QSignalSpy triggered(window->action("撤消(&Z)", window->menu("编辑(&B)")), &QAction::triggered);
    QTest::keyClick(&editBox(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(triggered.count(), 1);
    EXPECT_EQ(editBox().bytes(), "abc");
    expectStoredAsShown();
}

TEST_F(EditShortcuts, OrdinaryKeysStillType) {
    show("");
    // Plain letters pass the window's shortcuts and reach the box, and Return inserts CR LF.
    QTest::keyClicks(&editBox(), "TaDa");
    QTest::keyClick(&editBox(), Qt::Key_Return);
    EXPECT_EQ(editBox().bytes(), "TaDa\r\n");
    expectStoredAsShown();
}
