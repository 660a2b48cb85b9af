// GoToLineWindow on the real main window: its range, where the caret and the view go, what it
// refuses, and typing afterwards.
#include "app/frame.h"
#include "find/find_fixture.h"
#include "find/go_to_line_window.h"

#include <QTest>

using S = QsciScintillaBase;
using testing_support::FindFixture;

namespace {

class GoToLine : public FindFixture {
  protected:
    // Triggers the menu item and returns the window the finder then holds; the expectation reports
    // a failure when no go-to-line window was opened.
    find::GoToLineWindow& open() {
        menu("转到(&G)...");
        auto* w = qobject_cast<find::GoToLineWindow*>(finder().goToLineWindow.data());
        EXPECT_NE(w, nullptr);
        return *w;
    }
    // Three hundred lines ending in CR LF, LF and CR in turn, and the empty line after them.
    static std::string lines() {
        std::string text;
        const char* ends[] = {"\r\n", "\n", "\r"};
        for (int i = 1; i <= 300; ++i)
            text += "line " + std::to_string(i) + ends[i % 3];
        return text;
    }
    // Scintilla counts lines from 0, while the tests and the window count from 1.
    long lineStart(long line) { return editBox().SendScintilla(S::SCI_POSITIONFROMLINE, line - 1); }
    long caret() { return editBox().SendScintilla(S::SCI_GETCURRENTPOS); }
    long firstVisible() { return editBox().SendScintilla(S::SCI_GETFIRSTVISIBLELINE); }
    long onScreen() { return editBox().SendScintilla(S::SCI_LINESONSCREEN); }
    // Select-all followed by Backspace empties the field, so the typed text replaces whatever was
    // there. Return then submits it as the user would.
    static void enter(find::GoToLineWindow& w, const QString& text) {
        w.编辑框_行号->setFocus();
        w.编辑框_行号->selectAll();
        QTest::keyClick(w.编辑框_行号, Qt::Key_Backspace);
        QTest::keyClicks(w.编辑框_行号, text);
        QTest::keyClick(w.编辑框_行号, Qt::Key_Return);
    }
};

} // namespace

TEST_F(GoToLine, OpensOwnedWithTheRangeAndTheCaretsLine) {
    show(lines());
    select(lineStart(5) + 2, lineStart(5) + 2);
    find::GoToLineWindow& w = open();
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.windowTitle(), "转到行");
    EXPECT_EQ(w.parentWidget(), window.get());
    EXPECT_EQ(w.windowType(), Qt::Dialog);
    EXPECT_FALSE(w.isModal());
    EXPECT_EQ(w.pos(), app::centredPosition(w.frameGeometry(), window->frameGeometry()));
    EXPECT_EQ(w.标签_行号->text(), "行号（1 - 301）(&L)：");
    EXPECT_EQ(w.编辑框_行号->text(), "5");
    QTest::keyClick(&w, Qt::Key_Escape);
    // Only after this call does the finder's pointer to the closed window read as empty.
    forgetClosedWindows();
    EXPECT_FALSE(finder().goToLineWindow);
    EXPECT_EQ(caret(), lineStart(5) + 2) << "closed, nothing moved";
}

TEST_F(GoToLine, TheCaretGoesToTheLineStartWithTheLineInTheMiddleOfTheView) {
    show(lines());
    for (const long line : {150L, 1L, 42L, 301L, 300L}) {
        find::GoToLineWindow& w = open();
        enter(w, QString::number(line));
        forgetClosedWindows();
        EXPECT_FALSE(finder().goToLineWindow) << line << ": the window closes";
        EXPECT_EQ(caret(), lineStart(line)) << line;
        EXPECT_EQ(editBox().caretPlace(), (platform::EditBox::CaretPlace{line, 1})) << line;
        // In the middle, unless the text's start or end keeps it from getting there.
        const long expected = std::clamp(line - 1 - onScreen() / 2, 0L, 301 - onScreen());
        EXPECT_NEAR(firstVisible(), expected, 1) << line;
    }
}

TEST_F(GoToLine, TypingGoesOnAtThatLine) {
    show(lines());
    find::GoToLineWindow& w = open();
    enter(w, "3");
    type("X");
    EXPECT_EQ(editBox().utf8().substr(lineStart(3), 7), "Xline 3");
}

TEST_F(GoToLine, ANumberOutOfRangeIsRefusedInTheWindow) {
    show(lines());
    select(7, 7);
    find::GoToLineWindow& w = open();
    // The entries are below the range, above it, empty, and far beyond any line count. Each one
    // must leave the window open and the caret where it was.
    for (const char* entered : {"0", "302", "", "99999999999999999"}) {
        enter(w, entered);
        EXPECT_TRUE(w.isVisible()) << entered;
        EXPECT_EQ(w.标签_提示->text(), "没有这一行：请输入 1 到 301 之间的行号") << entered;
        EXPECT_EQ(caret(), 7) << entered;
    }
    w.编辑框_行号->clear();
    QTest::keyClicks(w.编辑框_行号, "1a-2");
    // The letter and the minus sign are dropped as they are typed, so only the digits 1 and 2
    // reach the field.
    EXPECT_EQ(w.编辑框_行号->text(), "12") << "only digits are taken";
    QTest::keyClick(w.编辑框_行号, Qt::Key_3);
    EXPECT_EQ(w.标签_提示->text(), "") << "editing clears the refusal";
}
