// Closing pages and the modified test.
#include "app/opening.h"
#include "document/closing.h"
#include "platform/system/files.h"
#include "support/app_fixture.h"

using platform::Answer;
using testing_support::AppFixture;

namespace {

class Closing : public testing_support::DocumentFixture {
  protected:
    void close() { window->button("图形按钮_关闭当前")->click(); }
    void closeAll() { window->action("全部关闭(&Q)", window->标签选项)->trigger(); }
    void newPage() { window->action("新建文件(&N)")->trigger(); }
    // Tabs 0..4 holding files p0..p4 with texts t0..t4.
    void openFive() {
        QStringList paths;
        for (int i = 0; i < 5; ++i)
            paths << file(QString("p%1.txt").arg(i), "t" + std::to_string(i));
        openChosen(paths);
    }
};

} // namespace

// Each case builds a page from raw bytes: it counts as unchanged only when its bytes equal the
// file's exactly, zero bytes included; with no path or a missing file only an empty text is
// unchanged, and a folder path with text counts as modified.
TEST_F(Closing, TheModifiedTestComparesBytesWithTheFile) {
    const QString same = file("same.txt", "abc"), zero = file("zero.txt", std::string("abc\0def", 7)),
                  empty = file("empty.txt", "");
    const struct {
        const char* what;
        std::string text;
        QString path;
        bool modified;
    } cases[] = {
        {"same bytes", "abc", same, false},
        {"different bytes", "abd", same, true},
        {"longer", "abcd", same, true},
        {"shorter", "ab", same, true},
        {"zero bytes compared too", std::string("abc\0def", 7), zero, false},
        {"the text before a zero byte", "abc", zero, true},
        {"no file, empty text", "", "", false},
        {"no file, some text", "x", "", true},
        {"missing file, empty text", "", folder.path() + "/gone.txt", false},
        {"missing file, some text", "x", folder.path() + "/gone.txt", true},
        {"empty file, empty text", "", empty, false},
        {"a folder", "x", folder.path(), true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(document::isPageModified(app::PageText::fromBytes(c.text), c.path), c.modified) << c.what;

    // A text of several megabytes is compared piece by piece, up to its very last byte.
    std::string big;
    // Lines are appended until big holds at least 3u << 20 = 3,145,728 bytes.
    for (int i = 0; big.size() < (3u << 20); ++i)
        big += "\xd6\xd0\xce\xc4 line " + std::to_string(i) + "\r\n";
    const QString bigFile = file("big.txt", big);
    EXPECT_FALSE(document::isPageModified(app::PageText::fromBytes(big), bigFile));
    // Changing only the last byte, or adding one byte past the file's end, must each be seen, so
    // stopping early or comparing only up to the file's length would fail here.
    std::string changed = big;
    changed.back() = 'x';
    EXPECT_TRUE(document::isPageModified(app::PageText::fromBytes(changed), bigFile));
    EXPECT_TRUE(document::isPageModified(app::PageText::fromBytes(big + "\xd6"), bigFile));
}

// An unedited new page closes without a question; then two files holding a zero byte open as two
// tabs, and closing the current one still asks nothing.
TEST_F(Closing, UneditedPagesCloseWithoutAQuestion) {
    newPage();
    close();
    EXPECT_EQ(tabs().count(), 1);
    openChosen({file("zero.txt", std::string("head\0tail", 9))});
    openChosen({file("z2.txt", std::string("more\0tail", 9))});
    close(); // the page holds its file whole, zero byte and all
    EXPECT_EQ(tabs().count(), 1);
    EXPECT_TRUE(ui.messages().empty());
}

// A page not edited since it was read holds nothing to save, whatever another program did to
// its file since; an edited page is offered for saving, and saving asks before it overwrites
// the other program's change.
TEST_F(Closing, AFileChangedOnDiskIsOfferedForSavingWhenThePageWasEdited) {
    const QString path = file("a.txt", "mine");
    openChosen({path});
    file("a.txt", "theirs");
    // The page was not edited, so it closes without a question and the file keeps the other
    // program's bytes.
    close();
    EXPECT_TRUE(ui.messages().empty());
    EXPECT_EQ(bytesOf(path), "theirs");

    openChosen({path});
    type("x");
    // The page was read after the first rewrite and x typed before it, so it holds xtheirs while
    // the file now says other.
    file("a.txt", "other");
    answer({Answer::Cancel});
    close();
    ASSERT_EQ(ui.messages().size(), 1u);
    const auto m = ui.messages()[0];
    EXPECT_EQ(m.text, "文件: a.txt 已经被修改！\r\n文件路径: " + path + "\r\n请问是否保存？");
    EXPECT_EQ(m.title, "文件已经被修改,是否保存！");
    EXPECT_EQ(m.buttons, platform::Buttons::YesNoCancel);
    EXPECT_EQ(m.icon, platform::Icon::Question);
    EXPECT_EQ(pageBytes(0), "xtheirs") << "cancel leaves the page";
    EXPECT_EQ(program.closeCancelled, 0);

    answer({Answer::Yes, Answer::Yes}); // save, and overwrite the other program's change
    close();
    EXPECT_EQ(ui.messages().back().text, "文件“a.txt”已被其他程序修改，仍要覆盖吗？");
    EXPECT_EQ(bytesOf(path), "xtheirs");
    EXPECT_EQ(pageBytes(0), "");
    EXPECT_EQ(program.store.firstPagePath, "");
}

TEST_F(Closing, APageWhoseSaveFailedStaysOpen) {
    const QString path = file("a.txt", "old");
    openChosen({path, file("b.txt", "b")});
    tabs().setCurrent(0);
    type("new ");
    // Every rename through the file layer now fails with EACCES; the answers are Yes to saving and
    // Ok to the failure message, and both tabs, the page's text and a.txt's old bytes must
    // survive.
    platform::files::systemCalls().rename = [](const char*, const char*) {
        errno = EACCES;
        return -1;
    };
    answer({Answer::Yes, Answer::Ok}); // save before closing; the failure is shown
    close();
    EXPECT_EQ(tabs().count(), 2);
    EXPECT_EQ(pageBytes(0), "new old");
    EXPECT_EQ(program.store.firstPagePath, path);
    EXPECT_EQ(bytesOf(path), "old");
    EXPECT_EQ(program.closeCancelled, 0);
}

// Closing tab 2 keeps index 2 current, now holding t3; closing the last tab makes tab 0 current;
// closing tab 0 empties the first page instead of removing it, so five tabs remain.
TEST_F(Closing, WhichTabBecomesCurrent) {
    const struct {
        const char* what;
        int close;
        int current;
        std::vector<std::string> left; // texts of the remaining pages
    } cases[] = {
        {"a middle tab", 2, 2, {"t0", "t1", "t3", "t4"}},
        {"the last tab", 4, 0, {"t0", "t1", "t2", "t3"}},
        {"the first tab", 0, 0, {"", "t1", "t2", "t3", "t4"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Window and program are rebuilt for each case so every close starts from the same five
        // tabs.
        window.reset();
        program = app::Program();
        start();
        openFive();
        tabs().setCurrent(c.close);
        close();
        ASSERT_EQ(tabs().count(), static_cast<int>(c.left.size()));
        EXPECT_EQ(tabs().current(), c.current);
        EXPECT_EQ(editBox().utf8(), c.left[c.current]);
        // pageTexts holds only the pages after the first, one fewer than the tabs, and tab k's
        // tooltip is the file name of pagePaths[k - 1].
        ASSERT_EQ(program.store.pageTexts.size(), c.left.size() - 1);
        for (std::size_t k = 0; k < c.left.size(); ++k)
            EXPECT_EQ(pageBytes(static_cast<int>(k)), c.left[k]);
        for (int k = 1; k < tabs().count(); ++k)
            EXPECT_EQ(tabs().tip(k), app::fileNameOf(program.store.pagePaths[k - 1]));
        // The first pane counts the pages and numbers the current one from 1: closing tab 2 of
        // five gives 4 pages, current 3.
        EXPECT_EQ(pane(0), QString("总数:%1篇 当前:第%2篇").arg(c.left.size()).arg(c.current + 1));
    }
}

// Closing the second tab empties pageTexts while the first page keeps a.txt's text, path and
// tooltip.
TEST_F(Closing, TheOnlyOtherTabLeavesTheFirstPageAlone) {
    const QString a = file("a.txt", "A"), b = file("b.txt", "B");
    openChosen({a, b});
    close();
    EXPECT_TRUE(program.store.pageTexts.empty());
    EXPECT_EQ(pageBytes(0), "A");
    EXPECT_EQ(program.store.firstPagePath, a);
    EXPECT_EQ(tabs().tip(0), "a.txt");
}

// The edited first page sits beside 新建文件[2] and [3]; No discards its text, it takes the label [3]
// without raising newFileCounter, so the next new page is [4], and it shows background 0,
// foreground 32768 whatever firstPageColors held.
TEST_F(Closing, TheFirstPageBecomesTheNewestNewPageAgain) {
    type("x");
    newPage();
    newPage();
    program.store.firstPageColors = {255, 255};
    tabs().setCurrent(0);
    answer({Answer::No});
    close();
    EXPECT_EQ(uni(tabs().label(0)), "新建文件[3]");
    EXPECT_EQ(tabs().tip(0), "新建文件[3]");
    EXPECT_EQ(window->windowTitle(), "汀页本  ");
    EXPECT_EQ(editBox().background(), 0);
    EXPECT_EQ(editBox().foreground(), 32768);
    EXPECT_EQ(program.newFileCounter, 3);
    newPage();
    EXPECT_EQ(uni(tabs().label(3)), "新建文件[4]") << "closing gives no number back";
}

// Yes to saving an untitled page opens the save dialog; choose({}) makes it return no path, so the
// page keeps its text and closeCancelled stays 0.
TEST_F(Closing, YesThenACancelledDialogKeepsThePage) {
    newPage();
    type("never saved");
    answer({Answer::Yes});
    choose({});
    close();
    ASSERT_EQ(tabs().count(), 2) << "Yes promised to keep the text";
    EXPECT_EQ(pageBytes(1), "never saved");
    EXPECT_EQ(program.closeCancelled, 0);
}

// With the scroll timer running, the page asked about must be the page closed or saved.
TEST_F(Closing, TheScrollTimerTurnsNoPageUnderAQuestion) {
    newPage();
    type("typed on page 2");
    newPage();
    newPage();
    type("typed on page 4");
    tabs().setCurrent(2);
    window->action("向后滚动(&N)", window->标签选项)->trigger();
    // whileAsking runs while a message is shown, firing three times the scroll timer that 向后滚动(&N)
    // started.
    ui.whileAsking = [&] {
        const int asked = tabs().current();
        for (int i = 0; i < 3; ++i)
            window->时钟_滚动->fire();
        EXPECT_EQ(tabs().current(), asked) << "the timer keeps still while a question is up";
    };
    answer({Answer::No});
    tabs().setCurrent(1);
    close(); // asks about 新建文件[2]; No discards that page only
    ASSERT_EQ(ui.messages().size(), 1u);
    EXPECT_TRUE(ui.messages()[0].text.contains("新建文件[2]"));
    ASSERT_EQ(tabs().count(), 3);
    EXPECT_EQ(pageBytes(2), "typed on page 4");

    // Save with a dialog: the page that gets the file is the one that was current.
    tabs().setCurrent(2);
    // The dialog's answer is queued before the save is triggered; the file must go to tab 2, and
    // tab 1 stays without a path.
    choose({folder.path() + "/four.txt"});
    window->action("保存文件(&S)")->trigger();
    EXPECT_EQ(program.store.pathOf(2), folder.path() + "/four.txt");
    EXPECT_EQ(bytesOf(folder.path() + "/four.txt"), "typed on page 4");
    EXPECT_EQ(program.store.pathOf(1), "");
}

// The untitled first page and a.txt, with + typed at its start, are both modified; Yes to saving
// all opens a dialog for the first page only, and a review listing both is written to 修改文件.TXT in
// folder.
TEST_F(Closing, CloseAllReviewsSavesAndEmpties) {
    const QString a = file("a.txt", "a");
    type("edited first");
    openChosen({a});
    type("+");
    answer({Answer::Yes});                  // save all?
    choose({folder.path() + "/first.txt"}); // the first page has no file
    closeAll();
    EXPECT_EQ(bytesOf(folder.path() + "/first.txt"), "edited first");
    // The review holds a header line, each modified page by its new-file label or full path, each
    // ending in CRLF, then the question, every piece encoded with gbk().
    const std::string review =
        gbk("以下文件均被修改：\r\n新建文件[1]\r\n") + gbk(a) + "\r\n" + gbk("是否全部保存？");
    EXPECT_EQ(bytesOf(folder.path() + "/修改文件.TXT"), review);
    EXPECT_EQ(bytesOf(a), "+a");
    EXPECT_EQ(tabs().count(), 1);
    EXPECT_EQ(pageBytes(0), "");
    EXPECT_EQ(program.store.firstPagePath, "");
    EXPECT_TRUE(program.store.pageTexts.empty());
    EXPECT_EQ(uni(tabs().label(0)), "新建文件[1]");
    EXPECT_EQ(window->windowTitle(), "汀页本  ");
    EXPECT_FALSE(window->进度条->isVisible());
}

// With nothing modified only a confirmation is asked: No keeps both tabs, Yes closes down to one
// empty first page.
TEST_F(Closing, CloseAllWithNothingModified) {
    const QString a = file("a.txt", "a");
    openChosen({a, file("b.txt", "b")});
    answer({Answer::No});
    closeAll();
    EXPECT_EQ(ui.messages().back().text, "确定关闭全部打开的文件吗？");
    EXPECT_EQ(ui.messages().back().title, "是否全部关闭？");
    EXPECT_EQ(tabs().count(), 2);
    EXPECT_FALSE(window->进度条->isVisible());
    answer({Answer::Yes});
    closeAll();
    EXPECT_EQ(tabs().count(), 1);
    EXPECT_EQ(program.store.firstPagePath, "");
}

TEST_F(Closing, CloseAllKeepsPagesWhoseWriteFailed) {
    const QString a = file("a.txt", "a");
    openChosen({a, file("b.txt", "b")});
    type("lost?");
    // Every rename fails with ENOSPC, so both the save of b.txt, edited with lost? at its start,
    // and the write of the review file fail.
    platform::files::systemCalls().rename = [](const char*, const char*) {
        errno = ENOSPC;
        return -1;
    };
    answer({Answer::Yes, Answer::Ok, Answer::Ok}); // save all; b.txt and the review file fail
    closeAll();
    EXPECT_EQ(tabs().count(), 3) << "nothing is thrown away";
    EXPECT_EQ(pageBytes(1), "lost?b");
    EXPECT_FALSE(window->进度条->isVisible());
}

// Only an explicit No to saving lets close all throw changes away.
TEST_F(Closing, CloseAllKeepsPagesLeftUnsavedOrUnanswered) {
    // Each case adds an edited untitled page as tab 1; a close all that keeps it adds a tab
    // labelled 被修改的文件 at index 2, giving three.
    const struct {
        const char* what;
        Answer toSaveAll;
        bool dialogCancelled;
        int tabsLeft;
    } cases[] = {
        {"the dialog of a page without a file cancelled", Answer::Yes, true, 3},
        {"the save-all question closed with Escape", Answer::Cancel, false, 3},
        {"No to saving all discards", Answer::No, false, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        newPage();
        type("keep me");
        answer({c.toSaveAll});
        if (c.dialogCancelled) choose({});
        closeAll();
        EXPECT_TRUE(ui.messages().back().dismissible);
        EXPECT_EQ(tabs().count(), c.tabsLeft);
        if (c.tabsLeft > 1) {
            EXPECT_EQ(pageBytes(1), "keep me");
            EXPECT_EQ(uni(tabs().label(2)), "被修改的文件");
            answer({Answer::No});
            closeAll(); // put the window back to one page for the next case
        }
        ASSERT_EQ(tabs().count(), 1);
    }
}

TEST_F(Closing, TheReviewFileGoesToTheTemporaryFolder) {
    // reviewPath() resolves to 修改文件.TXT directly in folder.path(), the same file the close-all
    // tests read back.
    EXPECT_EQ(document::reviewPath(), folder.path() + "/修改文件.TXT");
}

// Another user may plant a link where the review file goes; it is never followed.
TEST_F(Closing, TheReviewFileIsNeverWrittenThroughALink) {
    const QString victim = file("victim.txt", "precious");
    // A link to victim.txt is planted at the exact review path before close all; the write there
    // is refused with a message answered Ok, mine.txt is still saved and victim.txt keeps its
    // bytes.
    ASSERT_TRUE(QFile::link(victim, folder.path() + "/修改文件.TXT"));
    type("edited");
    answer({Answer::Yes});
    choose({folder.path() + "/mine.txt"});
    answer({Answer::Ok}); // the review file's write is refused
    closeAll();
    EXPECT_EQ(bytesOf(victim), "precious");
    EXPECT_EQ(bytesOf(folder.path() + "/mine.txt"), "edited");
    EXPECT_EQ(ui.messages().back().title, "保存失败");
    EXPECT_EQ(tabs().count(), 2) << "a page left unsaved keeps close all from closing";
}
