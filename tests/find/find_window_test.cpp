// FindWindow on the real main window: how it opens and closes, what fills its field, and
// finding in a page in every mode and direction, with F3 and Shift+F3 also with the window
// closed; what a bad pattern and a runaway one report.
#include "app/frame.h"
#include "find/find_fixture.h"

#include <QTest>

using testing_support::FindFixture;

namespace {

// Both fixtures only group tests under separate names.
class FindWindowLayout : public FindFixture {};
class FindInPage : public FindFixture {};

// A GBK page with bytes of no character, every kind of line end and a zero byte. In the edit
// box: 中文 0-6, " cat" 6-10, x80 10, CR LF 11, "Cat" 13-16, xFF 16, CR 17, "cat" 18-21,
// NUL 21, "dog" 22-25, LF 25, "cat " 26-30, x81 30, CR LF 31.
const std::string kPage("\xd6\xd0\xce\xc4 cat\x80\r\nCat\xff\rcat\0dog\ncat \x81\r\n", 31);

} // namespace

// In find mode the window is a non-modal dialog owned by the main window, deleted when closed, and
// centred on the main window's frame. The replace-only controls are hidden. The replace menu item
// then reuses the same window, retitles it and shows those controls.
TEST_F(FindWindowLayout, OpensOwnedAndNonModalOverTheMainWindowInEitherMode) {
    find::FindWindow& w = openFind();
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.parentWidget(), window.get());
    EXPECT_EQ(w.windowType(), Qt::Dialog) << "kept above the always-on-top MainWindow";
    EXPECT_FALSE(w.isModal());
    EXPECT_TRUE(w.testAttribute(Qt::WA_DeleteOnClose));
    EXPECT_EQ(w.palette().color(QPalette::Window), QColor(204, 232, 207));
    EXPECT_EQ(w.pos(), app::centredPosition(w.frameGeometry(), window->frameGeometry()));
    EXPECT_EQ(w.windowTitle(), "查找");
    QWidget* replaceOnly[] = {w.标签_替换为, w.编辑框_替换为, w.按钮_替换, w.按钮_全部替换,
                              w.选择框_所有页面};
    for (QWidget* c : replaceOnly)
        EXPECT_FALSE(c->isVisible()) << c->objectName().toStdString();
    EXPECT_TRUE(w.选择框_循环查找->isChecked()) << "wrapping around is the default";
    EXPECT_TRUE(w.单选框_向下->isChecked());

    menu("替换(&R)...");
    EXPECT_EQ(finder().window, &w) << "the same window, in the other mode";
    EXPECT_EQ(w.windowTitle(), "替换");
    for (QWidget* c : replaceOnly)
        EXPECT_TRUE(c->isVisible()) << c->objectName().toStdString();
    // Each button and check box must carry its caption with its mnemonic.
    const struct {
        QAbstractButton* button;
        const char* text;
    } texts[] = {
        {w.按钮_查找下一个, "查找下一个(&F)"},
        {w.按钮_替换, "替换(&R)"},
        {w.按钮_全部替换, "全部替换(&A)"},
        {w.按钮_计数, "计数(&T)"},
        {w.按钮_在所有页面中查找, "在所有页面中查找(&I)"},
        {w.选择框_区分大小写, "区分大小写(&C)"},
        {w.选择框_全字匹配, "全字匹配(&W)"},
        {w.选择框_正则表达式, "正则表达式(&E)"},
        {w.选择框_循环查找, "循环查找(&R)"},
    };
    for (const auto& t : texts)
        EXPECT_EQ(t.button->text(), QString::fromUtf8(t.text));
}

// Covers Tab order, Enter in the replace field, and F3 and Shift+F3 inside the window. Alt+A
// presses 全部替换(&A), and its job is awaited before checking the text. Escape closes the window, the
// flush of deferred deletions clears finder().window, and reopening brings back both fields from
// finder's state.
TEST_F(FindWindowLayout, KeysInTheWindow) {
    show("abc abc");
    find::FindWindow& w = openReplace();
    w.编辑框_查找内容->setFocus();
    QTest::keyClick(w.编辑框_查找内容, Qt::Key_Tab);
    EXPECT_EQ(w.focusWidget(), w.编辑框_替换为) << "Tab goes from the find field to the replace field";
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w)) << "the window's keys need it active";
    w.编辑框_查找内容->setText("abc");
    QTest::keyClick(w.编辑框_替换为, Qt::Key_Return);
    EXPECT_EQ(selection(), std::make_pair(0L, 3L)) << "Enter finds the next match";
    QTest::keyClick(&w, Qt::Key_F3);
    EXPECT_EQ(selection(), std::make_pair(4L, 7L)) << "F3 here too";
    QTest::keyClick(&w, Qt::Key_F3, Qt::ShiftModifier);
    EXPECT_EQ(selection(), std::make_pair(0L, 3L));
    w.编辑框_替换为->setText("x");
    QTest::keyClick(&w, Qt::Key_A, Qt::AltModifier);
    QTest::qWait(300); // a button's key presses it as a click does, after showing it pressed
    awaitJob();
    EXPECT_EQ(editBox().utf8(), "x x") << "Alt+A replaces all";
    QTest::keyClick(&w, Qt::Key_Escape);
    forgetClosedWindows();
    EXPECT_FALSE(finder().window) << "Escape closed and destroyed it";
    find::FindWindow& again = openFind();
    EXPECT_EQ(again.编辑框_查找内容->text(), "abc") << "the search outlives the window";
    EXPECT_EQ(again.编辑框_替换为->text(), "x");
}

// The field takes the selection only when it lies within one line and contains no byte of no
// character. Otherwise it keeps finder().search.needle, which is reset to "earlier" before each
// case. Each window is closed and destroyed so the next openFind starts fresh.
TEST_F(FindWindowLayout, ASelectionWithinOneLineFillsTheField) {
    const struct {
        const char* what;
        std::string page;
        long from, to;
        QString field; // after "earlier" was searched
    } cases[] = {
        {"a word", "one word", 4, 8, "word"},
        {"Chinese", "\xd6\xd0\xce\xc4", 0, 6, "中文"},
        {"two lines", "a\r\nb", 0, 4, "earlier"},
        {"a byte of no character",
         "a\x80"
         "b",
         0, 3, "earlier"},
        {"no selection", "abc", 1, 1, "earlier"},
    };
    // An empty selection (1 to 1) also leaves the remembered needle in the field.
    for (const auto& c : cases) {
        show(c.page);
        finder().search.needle = "earlier";
        select(c.from, c.to);
        find::FindWindow& w = openFind();
        EXPECT_EQ(w.编辑框_查找内容->text(), c.field) << c.what;
        w.close();
        forgetClosedWindows();
    }
}

// Runs on kPage with one window reused, as fill resets every control. Matching case from 7-10
// skips "Cat" at 13-16 and lands on 18-21, while "upwards" from 18-21 ignores case and finds
// 13-16. The ^ case starts at 13, which is a line start, skips the empty match there and stops at
// 18, just after the CR. A needle of U+0080 does not match the byte at 10.
TEST_F(FindInPage, FindsInEveryModeAndDirection) {
    const struct {
        const char* what;
        Fields fields;
        long anchor, caret;                         // the selection before
        std::optional<std::pair<long, long>> found; // start, end
        QString said;
    } cases[] = {
        {"down from the start", {"cat"}, 0, 0, {{7, 10}}, ""},
        {"on from a match, any case", {"cat"}, 7, 10, {{13, 16}}, ""},
        {"matching case", {"cat", "", true}, 7, 10, {{18, 21}}, ""},
        {"upwards", {"cat", "", false, false, false, true, true}, 18, 21, {{13, 16}}, ""},
        {"around from the end", {"cat"}, 26, 29, {{7, 10}}, "已到末尾，从开头继续查找"},
        {"around from the start, upwards",
         {"cat", "", false, false, false, true, true},
         7,
         10,
         {{26, 29}},
         "已到开头，从末尾继续查找"},
        {"not around", {"cat", "", false, false, false, false}, 26, 29, std::nullopt, "找不到“cat”"},
        {"Chinese", {"中文"}, 20, 20, {{0, 6}}, "已到末尾，从开头继续查找"},
        {"whole words beside a zero byte", {"cat", "", true, true}, 10, 10, {{18, 21}}, ""},
        {"a regex across the zero byte", {"t\\x00d\\w+$", "", false, false, true}, 0, 0, {{20, 25}}, ""},
        {"an empty match moves on", {"^", "", false, false, true}, 13, 13, {{18, 18}}, ""},
        {"U+0080 is not the byte 0x80", {QString(QChar(0x80))}, 0, 0, std::nullopt, "找不到“\u0080”"},
        {"an empty field does nothing", {""}, 3, 4, {{3, 4}}, ""},
    };
    show(kPage);
    find::FindWindow& w = openFind();
    for (const auto& c : cases) {
        fill(w, c.fields);
        select(c.anchor, c.caret);
        click(w.按钮_查找下一个);
        // With no match the selection must be unchanged, compared as start and end because
        // selectionStart and selectionEnd come back ordered.
        const auto expected =
            c.found.value_or(std::make_pair(std::min(c.anchor, c.caret), std::max(c.anchor, c.caret)));
        EXPECT_EQ(selection(), expected) << c.what;
        // Only where something was found: an upward search leaves the caret at the match's start,
        // a downward one at its end.
        if (c.found && c.fields.needle != "") {
            EXPECT_EQ(editBox().SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS),
                      c.fields.upward ? expected.first : expected.second)
                << c.what << ": the caret at the far end in the search's direction";
        }
        EXPECT_EQ(reported(), c.said) << c.what;
    }
}

// F3 with nothing yet searched opens the window. After that first search the window is closed and
// wrapping stays off. From 0-2, Find next goes to 3-5 and then 6-8. A third press leaves 6-8
// selected, and with no window open the not-found message goes to the status bar. Find previous
// then returns to 3-5.
TEST_F(FindInPage, F3AndShiftF3WorkWithTheWindowClosed) {
    show("ab ab ab");
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    QTest::keyClick(window.get(), Qt::Key_F3);
    ASSERT_TRUE(finder().window) << "with nothing searched yet F3 asks what to find";
    find::FindWindow& w = *finder().window;
    fill(w, {"ab", "", false, false, false, false});
    click(w.按钮_查找下一个);
    w.close();
    forgetClosedWindows();
    select(0, 2);
    menu("查找下一个(&N)");
    EXPECT_EQ(selection(), std::make_pair(3L, 5L));
    menu("查找下一个(&N)");
    EXPECT_EQ(selection(), std::make_pair(6L, 8L));
    menu("查找下一个(&N)");
    EXPECT_EQ(selection(), std::make_pair(6L, 8L));
    EXPECT_EQ(statusMessage(), "找不到“ab”") << "said in the status bar, never nothing";
    menu("查找上一个(&V)");
    EXPECT_EQ(selection(), std::make_pair(3L, 5L));
    // Each action must have exactly one shortcut, F3 and Shift+F3 respectively.
    const QList<QKeySequence> keys[] = {window->action("查找下一个(&N)")->shortcuts(),
                                        window->action("查找上一个(&V)")->shortcuts()};
    EXPECT_EQ(keys[0], QList<QKeySequence>{QKeySequence("F3")});
    EXPECT_EQ(keys[1], QList<QKeySequence>{QKeySequence("Shift+F3")});
}

// kPage holds four "cat" ignoring case and three matching case. "$" matches five times: at the end
// of each of the four lines that end in a line end, and once more on the empty line after the
// final CR LF.
TEST_F(FindInPage, CountsTheMatches) {
    show(kPage);
    find::FindWindow& w = openFind();
    const struct {
        Fields fields;
        QString said;
    } cases[] = {
        {{"cat"}, "共找到 4 处"},
        {{"cat", "", true}, "共找到 3 处"},
        {{"$", "", false, false, true}, "共找到 5 处"},
        {{"dog!"}, "找不到“dog!”"},
    };
    for (const auto& c : cases) {
        fill(w, c.fields);
        click(w.按钮_计数);
        EXPECT_EQ(reported(), c.said) << c.fields.needle.toStdString();
    }
}

// The page is 5000 a's and then b, so "(a+)+$" must backtrack until it hits the match limit. Each
// pattern is tried with both the find-next and the count buttons. Each time, the report must start
// with the given text, be shown in #c00000, and leave the selection at 0-0.
TEST_F(FindInPage, BadAndRunawayPatternsAreReportedInTheWindow) {
    show(std::string(5000, 'a') + "b");
    find::FindWindow& w = openFind();
    const struct {
        const char* what;
        QString needle;
        QString said; // how it starts
    } cases[] = {
        {"an unclosed bracket", "中(ab", "正则表达式有误（第 5 个字符处）：missing closing parenthesis"},
        {"a quantifier with nothing to repeat", "a**+", "正则表达式有误（第 3 个字符处）："},
        {"a runaway pattern", "(a+)+$", "正则表达式太复杂，查找已停止（超出匹配次数的限制）"},
    };
    for (const auto& c : cases) {
        // Refilling before each button resets the controls, and the selection is reset to 0-0 each
        // time too.
        for (QPushButton* b : {w.按钮_查找下一个, w.按钮_计数}) {
            fill(w, {c.needle, "", false, false, true});
            select(0, 0);
            click(b);
            EXPECT_TRUE(reported().startsWith(c.said)) << c.what << ": " << reported().toStdString();
            EXPECT_EQ(w.标签_结果->styleSheet(), "color: #c00000;") << c.what;
            EXPECT_EQ(selection(), std::make_pair(0L, 0L)) << c.what;
        }
    }
}
