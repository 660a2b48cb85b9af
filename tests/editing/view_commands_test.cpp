// The edit box's view on the real main window: the caret pane, word wrap and the text size.
#include "app/page_switching.h"
#include "editing/view_commands.h"
#include "platform/text/codepage.h"
#include "platform/widgets/paint_pacing.h"
#include "support/app_fixture.h"

#include <QTest>
#include <QWheelEvent>

using S = QsciScintillaBase;
using testing_support::AppFixture;

namespace {

// show replaces the current page's bytes in the given encoding and re-shows the page. settle
// forces a paint because the caret pane is only updated when the box paints.
class ViewFixture : public AppFixture {
  protected:
    void SetUp() override { start(); }
    void show(const std::string& bytes, platform::Encoding encoding = platform::Encoding::CodePage) {
        program.store.textOf(tabs().current()) = platform::PageText::fromBytes(bytes, encoding);
        app::onPageSwitched(program);
    }
    // Positions are the edit box's own positions, not offsets into the bytes given to show. The
    // pane reports columns in characters.
    void caretTo(long at) { editBox().SendScintilla(S::SCI_GOTOPOS, at); }
    // Paints once: the pane follows the caret at each paint.
    void settle() {
        editBox().viewport()->update();
        platform::paintNow(window.get());
        QCoreApplication::processEvents();
    }
    QString caretPane() { return window->caretPane->text(); }
    // The column as the library counts it, from the line's start.
    long libraryColumn() {
        const long caret = editBox().SendScintilla(S::SCI_GETCURRENTPOS);
        const long line = editBox().SendScintilla(S::SCI_LINEFROMPOSITION, caret);
        return editBox().SendScintilla(S::SCI_COUNTCHARACTERS,
                                       editBox().SendScintilla(S::SCI_POSITIONFROMLINE, line), caret) +
               1;
    }
    // Window shortcuts reach only the active window, so this fails the test if activation does not
    // happen.
    void activate() {
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }
};

class CaretPane : public ViewFixture {};
class WordWrap : public ViewFixture {};
class Zoom : public ViewFixture {};

} // namespace

// Each case replaces the page, moves the caret, paints, and compares the pane. In "after LF, CR
// and CR LF", position 8 is just after d on the fourth line: each kind of line end starts a line,
// and CR LF counts as one.
TEST_F(CaretPane, ShowsTheLineAndTheColumnInCharacters) {
    const struct {
        const char* what;
        std::string bytes;
        platform::Encoding encoding;
        long at;
        const char* shown;
    } cases[] = {
        {"an empty page", "", platform::Encoding::CodePage, 0, "行 1，列 1"},
        {"Chinese counts one a character",
         "\xd6\xd0\xce\xc4"
         "abc",
         platform::Encoding::CodePage, 7, "行 1，列 4"},
        {"a byte of no character counts one",
         "a\x80\xff"
         "b\r\nc",
         platform::Encoding::CodePage, 3, "行 1，列 4"},
        {"after LF, CR and CR LF", "a\rb\nc\r\nd", platform::Encoding::CodePage, 8, "行 4，列 2"},
        {"a character outside the BMP counts one", "\xf0\x9f\x98\x80x", platform::Encoding::Utf8, 5,
         "行 1，列 3"},
        {"at a line's end", "ab\r\ncd", platform::Encoding::CodePage, 2, "行 1，列 3"},
    };
    for (const auto& c : cases) {
        show(c.bytes, c.encoding);
        caretTo(c.at);
        settle();
        EXPECT_EQ(caretPane(), QString::fromUtf8(c.shown)) << c.what;
    }
}

// Each repetition appends four source bytes, giving one long second line. Position 7 is just past
// "first" and its CR LF, so the caret starts 3000 positions into the long line.
TEST_F(CaretPane, FollowsTypingAndEveryEditAroundTheCaret) {
    // A long line: the column is counted on from the last one known, and must always be what
    // a count from the line's start gives.
    std::string line;
    for (int i = 0; i < 3000; ++i)
        line += "\xd6\xd0"
                "a\x80";
    show("first\r\n" + line + "\r\nlast");
    caretTo(7 + 3000);
    settle();
    const struct {
        const char* what;
        std::function<void()> edit;
    } steps[] = {
        {"typing", [&] { type("xyz"); }},
        {"Backspace", [&] { QTest::keyClick(&editBox(), Qt::Key_Backspace); }},
        {"left", [&] { QTest::keyClick(&editBox(), Qt::Key_Left); }},
        {"Delete after the caret", [&] { QTest::keyClick(&editBox(), Qt::Key_Delete); }},
        {"deleting before the caret", [&] { editBox().SendScintilla(S::SCI_DELETERANGE, 7 + 100, 9L); }},
        {"inserting before the caret",
         [&] { editBox().SendScintilla(S::SCI_INSERTTEXT, 7 + 50, "\xe4\xb8\xad"); }},
        {"a line end before the caret", [&] { editBox().SendScintilla(S::SCI_INSERTTEXT, 7 + 10, "\r\n"); }},
        {"joining lines", [&] { editBox().SendScintilla(S::SCI_DELETERANGE, 7 + 10, 2L); }},
        {"an edit on the line before", [&] { editBox().SendScintilla(S::SCI_INSERTTEXT, 2, "ABC"); }},
        {"undo", [&] { editBox().undo(); }},
        {"End", [&] { QTest::keyClick(&editBox(), Qt::Key_End); }},
        {"Home", [&] { QTest::keyClick(&editBox(), Qt::Key_Home); }},
        {"down", [&] { QTest::keyClick(&editBox(), Qt::Key_Down); }},
        {"back up to the end",
         [&] {
             QTest::keyClick(&editBox(), Qt::Key_Up);
             QTest::keyClick(&editBox(), Qt::Key_End);
         }},
    };
    // The steps are cumulative, each acting on what the one before left. After each step the pane
    // must match caretText for the real line (SCI_LINEFROMPOSITION counts from 0, hence + 1) and
    // the column counted from the line's start.
    for (const auto& s : steps) {
        s.edit();
        settle();
        const long lineNumber =
            editBox().SendScintilla(S::SCI_LINEFROMPOSITION, editBox().SendScintilla(S::SCI_GETCURRENTPOS)) +
            1;
        EXPECT_EQ(caretPane(), editing::caretText(lineNumber, libraryColumn())) << s.what;
    }
}

// Checks the setting is off at first and that triggering it writes the GBK-encoded key into the
// settings file. It then builds a new MainWindow from the same program to check the setting is
// read back. reset() runs first, so the old window is destroyed before the new one is constructed.
TEST_F(WordWrap, ASwitchOffAtFirstAndRememberedInTheSettingsFile) {
    QAction* item = window->action("自动换行(&W)");
    ASSERT_TRUE(item->isCheckable());
    EXPECT_FALSE(item->isChecked());
    EXPECT_FALSE(editBox().wrapping());
    item->trigger();
    EXPECT_TRUE(editBox().wrapping());
    EXPECT_NE(bytesOf(program.settingsPath()).find(gbk("自动换行=是")), std::string::npos);

    // The next start wraps from the beginning.
    window.reset();
    window = std::make_unique<app::MainWindow>(program);
    window->show();
    EXPECT_TRUE(window->action("自动换行(&W)")->isChecked());
    EXPECT_TRUE(editBox().wrapping());
    window->action("自动换行(&W)")->trigger();
    EXPECT_FALSE(editBox().wrapping());
    EXPECT_NE(bytesOf(program.settingsPath()).find(gbk("自动换行=否")), std::string::npos);
}

TEST_F(WordWrap, ALongLineWrapsAtTheEdgeOfTheView) {
    show(std::string(2000, 'a') + "\r\nb");
    window->action("自动换行(&W)")->trigger();
    settle();
    EXPECT_GT(editBox().SendScintilla(S::SCI_WRAPCOUNT, 0L), 1) << "the first line takes several rows";
    EXPECT_EQ(editBox().SendScintilla(S::SCI_WRAPCOUNT, 1L), 1);
    EXPECT_EQ(pageBytes(0), std::string(2000, 'a') + "\r\nb") << "the text is not touched";
}

// SCI_GETZOOM counts zoom steps. Ctrl+= and Ctrl++ each add one, giving 2, and a new page still
// reads 2, so the level is shared. The style size and font family stay the same throughout. Three
// Ctrl+- from 2 give -1, Ctrl+0 returns to 100%, and each change puts zoomPercent in the status
// bar.
TEST_F(Zoom, KeysAndTheWheelChangeTheTextSizeOfEveryPageAndSaySo) {
    const long size = editBox().SendScintilla(S::SCI_STYLEGETSIZEFRACTIONAL, S::STYLE_DEFAULT);
    const QString family = editBox().fontFamily();
    activate();
    QTest::keyClick(window.get(), Qt::Key_Equal, Qt::ControlModifier);
    QTest::keyClick(window.get(), Qt::Key_Plus, Qt::ControlModifier);
    EXPECT_EQ(editBox().SendScintilla(S::SCI_GETZOOM), 2);
    EXPECT_GT(editBox().zoomPercent(), 100);
    EXPECT_EQ(window->状态条->currentMessage(), QString("缩放 %1%").arg(editBox().zoomPercent()));
    window->action("新建文件(&N)")->trigger();
    EXPECT_EQ(editBox().SendScintilla(S::SCI_GETZOOM), 2) << "every page";
    EXPECT_EQ(editBox().SendScintilla(S::SCI_STYLEGETSIZEFRACTIONAL, S::STYLE_DEFAULT), size)
        << "the font stays";
    EXPECT_EQ(editBox().fontFamily(), family);
    QTest::keyClick(window.get(), Qt::Key_Minus, Qt::ControlModifier);
    QTest::keyClick(window.get(), Qt::Key_Minus, Qt::ControlModifier);
    QTest::keyClick(window.get(), Qt::Key_Minus, Qt::ControlModifier);
    EXPECT_EQ(editBox().SendScintilla(S::SCI_GETZOOM), -1);
    EXPECT_LT(editBox().zoomPercent(), 100);
    QTest::keyClick(window.get(), Qt::Key_0, Qt::ControlModifier);
    EXPECT_EQ(editBox().zoomPercent(), 100);
    EXPECT_EQ(window->状态条->currentMessage(), "缩放 100%");
    // Ctrl+wheel in the box.
    QWidget* viewport = editBox().viewport();
    const QPointF at(20, 20);
    // A vertical delta of 120 with Ctrl held is one wheel notch up. It is sent directly to the
    // viewport and raises the zoom from the reset level to 1.
    QWheelEvent wheel(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton,
                      Qt::ControlModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(viewport, &wheel);
    EXPECT_EQ(editBox().SendScintilla(S::SCI_GETZOOM), 1);
    EXPECT_EQ(window->状态条->currentMessage(), QString("缩放 %1%").arg(editBox().zoomPercent()));
}
