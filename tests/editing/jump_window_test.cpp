// JumpWindow on the real main window: its layout, the two modes, the refill of the box and
// the jumps by number and by name.
#include "app/frame.h"
#include "app/page_switching.h"
#include "editing/jump_window.h"
#include "support/app_fixture.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QTest>
#include <functional>

using editing::JumpWindow;
using testing_support::AppFixture;

namespace {

// Shared base for the jump tests: it starts the application and offers helpers to add tabs, open
// the window from the tab options menu, type into its box and click its controls.
class JumpFixture : public AppFixture {
  protected:
    void SetUp() override { start(); }

    // Pages are only added until the count is reached; a larger count is left as it is.
    void makeTabs(int count) {
        while (tabs().count() < count)
            window->action("新建文件(&N)")->trigger();
    }
    // The window is found through program.jumpWindow after the item runs; EXPECT_NE reports a
    // failure when no JumpWindow is there.
    JumpWindow& open() {
        window->action("跳转页面(&T)", window->标签选项)->trigger();
        auto* jump = qobject_cast<JumpWindow*>(program.jumpWindow.data());
        EXPECT_NE(jump, nullptr);
        return *jump;
    }
    // With WA_DeleteOnClose a close only posts a deferred delete; delivering those events destroys
    // the window now, so program.jumpWindow reads as null afterwards.
    static void forgetClosedWindows() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
    // Enters text as typed keys, replacing what the box holds; an empty text is a Backspace.
    static void enter(JumpWindow& jump, const QString& text) {
        QLineEdit* box = jump.编辑框_跳转;
        box->setFocus();
        // Selecting everything first lets the first key replace the old text; for an empty text
        // the Backspace removes the selection.
        box->selectAll();
        if (text.isEmpty()) QTest::keyClick(box, Qt::Key_Backspace);
        for (const QChar c : text) {
            // Characters below 0x7F are ASCII and can be sent as ordinary key clicks.
            if (c.unicode() < 0x7F) {
                QTest::keyClick(box, c.toLatin1());
                continue;
            }
            // Chinese arrives as key events that carry only text.
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(box, &press);
            QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(box, &release);
        }
    }
    static void clickJump(JumpWindow& jump) { QTest::mouseClick(jump.按钮_开始跳转, Qt::LeftButton); }
    static void switchMode(JumpWindow& jump) {
        // The click lands 6 pixels from the check box's left edge at half its height, which is
        // enough to toggle it.
        QTest::mouseClick(jump.选择框1, Qt::LeftButton, {}, QPoint(6, jump.选择框1->height() / 2));
    }
};

// These three suites share JumpFixture unchanged; the names only group the tests.
class JumpWindowLayout : public JumpFixture {};
class JumpByNumber : public JumpFixture {};
class JumpByName : public JumpFixture {};

} // namespace

TEST_F(JumpWindowLayout, OpensNonModalOverTheMainWindow) {
    JumpWindow& jump = open();
    EXPECT_TRUE(jump.isVisible());
    EXPECT_TRUE(jump.isWindow());
    EXPECT_EQ(jump.parentWidget(), window.get()) << "owned by MainWindow";
    EXPECT_FALSE(jump.isModal());
    EXPECT_EQ(jump.windowModality(), Qt::NonModal);
    // Closing destroys the window, which the Escape and reopening tests below rely on.
    EXPECT_TRUE(jump.testAttribute(Qt::WA_DeleteOnClose));
    // A dialog-type window: the window manager keeps it above the always-on-top MainWindow,
    // which matters more than a task-bar button of its own.
    EXPECT_EQ(jump.windowType(), Qt::Dialog);
    EXPECT_EQ(jump.windowTitle(), "跳转到其他页面—按照页面跳转");
    // frameGeometry includes the window frame, so this is the size of the whole window on screen.
    EXPECT_EQ(jump.frameGeometry().size(), QSize(379, 114));
    EXPECT_EQ(jump.minimumSize(), jump.maximumSize()) << "not resizable";
    const Qt::WindowFlags flags = jump.windowFlags();
    EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_EQ(jump.palette().color(QPalette::Window), QColor(204, 232, 207));
    EXPECT_TRUE(jump.autoFillBackground());
    // The window is centred over the main window's frame, using the same helper the application
    // uses.
    EXPECT_EQ(jump.pos(), app::centredPosition(jump.frameGeometry(), window->frameGeometry()));

    // The texts are checked against the list below by index, so the two lists must stay in the
    // same order.
    const struct {
        QWidget* control;
        const char* name;
        QRect geometry;
        QString text;
    } controls[] = {
        {jump.标签1, "标签1", {5, 16, 130, 23}, jump.标签1->text()},
        {jump.编辑框_跳转, "编辑框_跳转", {139, 14, 229, 25}, jump.编辑框_跳转->text()},
        {jump.选择框1, "选择框1", {5, 57, 99, 16}, jump.选择框1->text()},
        {jump.按钮_开始跳转, "按钮_开始跳转", {272, 45, 96, 29}, jump.按钮_开始跳转->text()},
    };
    const QString texts[] = {"请输入要跳转的页面：", "", "按照名称跳转", "跳转到新页面"};
    for (std::size_t i = 0; i < std::size(controls); ++i) {
        const auto& c = controls[i];
        EXPECT_EQ(c.control->objectName(), c.name);
        EXPECT_EQ(c.control->geometry(), c.geometry) << c.name;
        EXPECT_EQ(c.text, texts[i]) << c.name;
        EXPECT_TRUE(c.control->isVisible()) << c.name;
    }
    // A new window starts in number mode, with the button off because the box is empty.
    EXPECT_FALSE(jump.选择框1->isChecked());
    EXPECT_FALSE(jump.按钮_开始跳转->isEnabled());
}

// The mode is switched before minimizing, so a window that is brought back must still be in name
// mode and no longer minimized.
TEST_F(JumpWindowLayout, ChoosingTheItemAgainBringsTheOpenWindowBack) {
    JumpWindow& first = open();
    switchMode(first);
    first.showMinimized();
    JumpWindow& again = open();
    EXPECT_EQ(&again, &first);
    EXPECT_FALSE(again.isMinimized());
    EXPECT_TRUE(again.选择框1->isChecked()) << "its mode lasts as long as the window";
    // A single JumpWindow child shows that no second window was made.
    EXPECT_EQ(window->findChildren<JumpWindow*>().size(), 1);
}

TEST_F(JumpWindowLayout, EscapeClosesAndDestroysTheWindow) {
    JumpWindow& jump = open();
    switchMode(jump);
    jump.编辑框_跳转->setFocus();
    // Escape goes to the window while its box has focus.
    QTest::keyClick(&jump, Qt::Key_Escape);
    EXPECT_FALSE(jump.isVisible());
    forgetClosedWindows();
    EXPECT_TRUE(program.jumpWindow.isNull());
    EXPECT_TRUE(window->findChildren<JumpWindow*>().isEmpty());

    // The window made now replaces the destroyed one and starts over in number mode.
    JumpWindow& fresh = open();
    EXPECT_FALSE(fresh.选择框1->isChecked()) << "a new window starts in number mode";
    EXPECT_EQ(fresh.windowTitle(), "跳转到其他页面—按照页面跳转");
}

// close only schedules the deletion, so the old object still exists; opening again at that moment
// must still give a new, visible window.
TEST_F(JumpWindowLayout, ReopeningAClosedWindowBeforeItIsGoneMakesANewOne) {
    JumpWindow& first = open();
    first.close();
    JumpWindow& second = open();
    EXPECT_NE(&second, &first);
    EXPECT_TRUE(second.isVisible());
}

// The window starts in number mode, so the first toggle enters name mode and the second goes back;
// "kept" is set before each toggle.
TEST_F(JumpWindowLayout, TheModeSwitchChangesPromptTitleAndInput) {
    JumpWindow& jump = open();
    const struct {
        const char* what;
        bool ticked;
        const char* prompt;
        const char* title;
        const char* typed;
        const char* accepted;
    } cases[] = {
        {"by name", true, "请输入要跳转的页面名：", "跳转到其他页面—按照页面名跳转", "a1-b.2", "a1-b.2"},
        {"by number", false, "请输入要跳转的页面：", "跳转到其他页面—按照页面跳转", "a1-b.2", "1-2"},
    };
    for (const auto& c : cases) {
        jump.编辑框_跳转->setText("kept");
        switchMode(jump);
        EXPECT_EQ(jump.选择框1->isChecked(), c.ticked) << c.what;
        EXPECT_EQ(jump.标签1->text(), c.prompt) << c.what;
        EXPECT_EQ(jump.windowTitle(), c.title) << c.what;
        EXPECT_EQ(jump.编辑框_跳转->text(), "kept") << c.what << ": the box's text is not touched";
        enter(jump, c.typed);
        // Name mode accepts all of "a1-b.2", while number mode keeps only the digits and the
        // minus, giving "1-2".
        EXPECT_EQ(jump.编辑框_跳转->text(), c.accepted) << c.what;
    }
}

// "notes" is entered in name mode, then the mode goes back to number while the name stays in the
// box.
TEST_F(JumpWindowLayout, NumberModeFiltersWhatIsTypedNotWhatTheBoxHolds) {
    JumpWindow& jump = open();
    switchMode(jump);
    enter(jump, "notes");
    switchMode(jump); // back to number mode with a name in the box
    QLineEdit* box = jump.编辑框_跳转;
    // With the cursor at the end, the first Backspace removes the "s".
    box->setCursorPosition(box->text().size());
    const struct {
        const char* what;
        std::function<void()> act;
        QString after;
    } steps[] = {
        {"Backspace", [&] { QTest::keyClick(box, Qt::Key_Backspace); }, "note"},
        {"a digit", [&] { QTest::keyClick(box, '7'); }, "note7"},
        {"a minus", [&] { QTest::keyClick(box, '-'); }, "note7-"},
        {"a letter", [&] { QTest::keyClick(box, 'x'); }, "note7-"},
        {"a blank", [&] { QTest::keyClick(box, ' '); }, "note7-"},
        {"a Chinese character",
         [&] {
             QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, "页");
             QApplication::sendEvent(box, &press);
         },
         "note7-"},
        {"a committed input-method text",
         [&] {
             // A committed input-method string is a separate path from key events, and the filter
             // must stop it too.
             QInputMethodEvent commit;
             commit.setCommitString("页");
             QApplication::sendEvent(box, &commit);
         },
         "note7-"},
        {"Home, then Delete",
         [&] {
             QTest::keyClick(box, Qt::Key_Home);
             QTest::keyClick(box, Qt::Key_Delete);
         },
         "ote7-"},
    };
    // The steps run in order on one box, each starting from the text the step before it left.
    for (const auto& step : steps) {
        step.act();
        EXPECT_EQ(box->text(), step.after) << step.what;
    }
}

// Five tabs make "5" the value the box is refilled with.
TEST_F(JumpWindowLayout, AnEmptiedBoxIsRefilledOnlyInNumberMode) {
    makeTabs(5);
    JumpWindow& jump = open();
    enter(jump, "3");
    EXPECT_TRUE(jump.按钮_开始跳转->isEnabled());
    // The Backspace empties the box, and number mode refills it at once, so the button stays on.
    QTest::keyClick(jump.编辑框_跳转, Qt::Key_Backspace);
    EXPECT_EQ(jump.编辑框_跳转->text(), "5") << "the number of the last page";
    EXPECT_TRUE(jump.按钮_开始跳转->isEnabled());

    switchMode(jump);
    // In name mode an emptied box stays empty and the button goes off until something is typed.
    QTest::keyClick(jump.编辑框_跳转, Qt::Key_Backspace);
    EXPECT_EQ(jump.编辑框_跳转->text(), "");
    EXPECT_FALSE(jump.按钮_开始跳转->isEnabled());
    enter(jump, "n");
    EXPECT_TRUE(jump.按钮_开始跳转->isEnabled());
}

// Page 0 holds "abc" with the caret at 0, so a Delete or Ctrl+A that reached the main window's box
// would change or select page 0.
TEST_F(JumpWindowLayout, KeysInTheJumpBoxStayThere) {
    type("abc");
    editBox().SendScintilla(QsciScintillaBase::SCI_GOTOPOS, 0UL);
    JumpWindow& jump = open();
    jump.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&jump));
    switchMode(jump);
    // Name mode is chosen so the letters are accepted.
    enter(jump, "xyz");
    jump.编辑框_跳转->setCursorPosition(0);
    QTest::keyClick(jump.编辑框_跳转, Qt::Key_Delete);
    QTest::keyClick(jump.编辑框_跳转, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(jump.编辑框_跳转->text(), "yz");
    EXPECT_EQ(jump.编辑框_跳转->selectedText(), "yz");
    EXPECT_EQ(pageBytes(0), "abc") << "the main window's Del and Ctrl+A do not reach into JumpWindow";
}

// Tabs 1..5 map to indices 0..4; each case starts on index 1, so a refused entry leaves the
// current tab at 1.
TEST_F(JumpByNumber, PagesAreNumberedOneToTheTabCount) {
    makeTabs(5);
    JumpWindow& jump = open();
    const struct {
        const char* entered;
        int to; // -1: refused with a message
    } cases[] = {
        {"3", 2},  {"5", 4},   {"1", 0},  {"6", -1},
        {"0", -1}, {"-1", -1}, {"-", -1}, {"99999999999999999999", -1},
    };
    for (const auto& c : cases) {
        tabs().setCurrent(1);
        // The record is cleared so the message count covers this case only.
        ui.asked.clear();
        // An Ok is queued only for entries that are expected to be refused, since only those raise
        // the message box.
        if (c.to < 0) answer({platform::Answer::Ok});
        enter(jump, c.entered);
        clickJump(jump);
        EXPECT_EQ(tabs().current(), c.to < 0 ? 1 : c.to) << c.entered;
        // The box shows the document of the tab that is current after the jump.
        EXPECT_TRUE(program.store.textOf(tabs().current()).sameDocument(editBox().text())) << c.entered;
        const auto messages = ui.messages();
        ASSERT_EQ(messages.size(), c.to < 0 ? 1u : 0u) << c.entered;
        if (c.to < 0) {
            EXPECT_EQ(messages[0].text, "请正确输入跳转页面！");
            EXPECT_EQ(messages[0].title, "输入错误");
            EXPECT_EQ(messages[0].buttons, platform::Buttons::Ok);
            EXPECT_EQ(messages[0].icon, platform::Icon::Exclamation);
        }
        EXPECT_TRUE(jump.isVisible()) << "the window stays open for further jumps";
        // After each jump, refused or not, the window is back on top, the progress bar hidden and
        // the status bar shown.
        EXPECT_TRUE(window->isTopmost()) << "always-on-top comes back";
        EXPECT_FALSE(window->进度条->isVisible());
        EXPECT_TRUE(window->状态条->isVisible());
    }
}

// The number filter acts only on typing, so "2.9" entered in name mode stays in the box and is
// read as a number after switching back.
TEST_F(JumpByNumber, TextEnteredInNameModeIsReadAsANumber) {
    makeTabs(5);
    JumpWindow& jump = open();
    switchMode(jump);
    enter(jump, "2.9");
    switchMode(jump);
    clickJump(jump);
    // "2.9" reads as page 2, which is index 1.
    EXPECT_EQ(tabs().current(), 1) << "the fraction is dropped";
    // In number mode the emptied box is refilled; the next name-mode entry then replaces that text
    // with "abc".
    enter(jump, "");
    switchMode(jump);
    enter(jump, "abc");
    switchMode(jump);
    // The Ok answers the message for the refused page 0, and the current tab stays at index 1 from
    // the previous jump.
    answer({platform::Answer::Ok});
    clickJump(jump);
    EXPECT_EQ(tabs().current(), 1) << "text that is not a number reads as 0";
}

// program.jumpPrefixLength records how many bytes were compared: half the entered code-page bytes,
// rounded down, e.g. "notes" is five bytes, so 2 are compared.
TEST_F(JumpByName, TheFirstHalfOfTheEnteredBytesIsCompared) {
    makeTabs(6);
    const QString tips[] = {"新建文件[1]", "notebook.txt", "novel.txt", "memo.txt", "本子.txt", "说明.txt"};
    for (int k = 0; k < 6; ++k)
        tabs().setTip(k, tips[k]);
    JumpWindow& jump = open();
    switchMode(jump);
    const struct {
        const char* entered;
        int prefix;
        int to;
        const char* why;
    } cases[] = {
        {"notes", 2, 2, "notebook.txt and novel.txt match; the later one wins"},
        {"memory", 3, 3, "mem"},
        {"x", 0, 0, "nothing compared: every tab matches, tab 0 last"},
        {"zzzz", 2, 5, "no match: the current tab stays"},
        {"笔x", 1, 4, "one byte, half of 笔, which 本 shares"},
        {"新建文件", 4, 0, "新建 in the code page"},
        {"说明书", 3, 5, "说 and half of 明"},
    };
    for (const auto& c : cases) {
        // Each case starts on index 5, so an entry that matches nothing leaves index 5 current.
        tabs().setCurrent(5);
        enter(jump, c.entered);
        clickJump(jump);
        EXPECT_EQ(program.jumpPrefixLength, c.prefix) << c.entered;
        EXPECT_EQ(tabs().current(), c.to) << c.entered << ": " << c.why;
        EXPECT_TRUE(program.store.textOf(tabs().current()).sameDocument(editBox().text())) << c.entered;
        EXPECT_FALSE(window->进度条->isVisible()) << c.entered;
        // The progress bar is back at 0 as well as hidden after each jump.
        EXPECT_EQ(window->进度条->value(), 0) << c.entered;
        EXPECT_TRUE(window->isTopmost()) << c.entered;
    }
    EXPECT_TRUE(ui.messages().empty()) << "a jump by name never complains";
}

TEST_F(JumpByNumber, EnterInTheBoxPressesTheJumpButton) {
    makeTabs(4);
    JumpWindow& jump = open();
    enter(jump, "3");
    // Return in the box does what the button does: "3" goes to index 2.
    QTest::keyClick(jump.编辑框_跳转, Qt::Key_Return);
    EXPECT_EQ(tabs().current(), 2);
    // A name box left empty in name mode: the button is off, Enter does nothing.
    switchMode(jump);
    // In name mode the empty box stays empty and the button stays off, so Return leaves index 2
    // current.
    enter(jump, "");
    QTest::keyClick(jump.编辑框_跳转, Qt::Key_Return);
    EXPECT_EQ(tabs().current(), 2);
}
