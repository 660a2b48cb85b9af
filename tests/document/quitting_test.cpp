// Leaving the program through the close box or the exit items.
#include "document/quitting.h"
#include "platform/system/files.h"
#include "support/app_fixture.h"

#include <algorithm>
#include <functional>

using platform::Answer;
using testing_support::AppFixture;

namespace {

// Tests leaving the program by the window's close box and by the exit items of the menus and the
// tray, with questions answered by the fixture's scripted answers. Quitting names the review file
// the program writes into the folder and reports whether the close box really closed the window.
// The tests check the quit question, the review page that lists the modified files (its text,
// colours, label and tip), what is written, and whether the window stays, closes or is destroyed.
class Quitting : public testing_support::DocumentFixture {
  protected:
    QString reviewFile() { return folder.path() + "/修改文件.TXT"; }
    bool closeBox() { return window->close(); } // true when the window closed
    void exitItem() { window->action("退      出(&E)")->trigger(); }
};

} // namespace

// With nothing modified only the quit question comes. No keeps the window shown with its status
// bar and still topmost; after Yes a second close asks nothing, so two questions in all.
TEST_F(Quitting, CloseBoxWithNothingModified) {
    window->setTopmost(true);
    answer({Answer::No});
    EXPECT_FALSE(closeBox());
    EXPECT_EQ(ui.messages().back().text, "确定退出程序吗？");
    EXPECT_EQ(ui.messages().back().title, "汀页本！");
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(window->状态条->isVisible());
    EXPECT_TRUE(window->isTopmost());
    answer({Answer::Yes});
    EXPECT_TRUE(closeBox());
    // As the program ends the toolkit closes the window again: no second question.
    EXPECT_TRUE(closeBox());
    EXPECT_EQ(ui.messages().size(), 2u);
}

// One Yes to the review writes a.txt as "+a" and the review file too, with no save-all
// confirmation; skipSaveAllConfirm is back to 0 afterwards and the review page is tab 1.
TEST_F(Quitting, CloseBoxReviewYesSavesWithoutAskingAgain) {
    const QString a = file("a.txt", "a");
    openChosen({a});
    type("+");
    answer({Answer::Yes});
    EXPECT_TRUE(closeBox());
    ASSERT_EQ(ui.messages().size(), 1u) << "no second question";
    EXPECT_EQ(ui.messages()[0].text,
              "被修改的文件\r\n文本框里的所有文件均为已经修改的文件\r\n是否保存已经修改过的文件？");
    EXPECT_EQ(ui.messages()[0].title, "文件已经被修改！");
    EXPECT_EQ(bytesOf(a), "+a");
    // The expected review text is the heading, one path per line, then the closing question, each
    // converted with gbk().
    const std::string review = gbk("以下文件被修改：\r\n") + gbk(a) + "\r\n" + gbk("是否全部保存？");
    EXPECT_EQ(bytesOf(reviewFile()), review);
    EXPECT_EQ(program.skipSaveAllConfirm, 0);
    ASSERT_EQ(tabs().count(), 2);
    EXPECT_EQ(uni(tabs().label(1)), "被修改的文件");
    EXPECT_EQ(tabs().tip(1), "以下文件被修改");
    EXPECT_EQ(program.store.pageColors[0], gbk("0；255"));
}

// A page never saved is listed by its tab name; the edit box shows the review with foreground 255
// and background 0.
TEST_F(Quitting, CloseBoxReviewShowsTheListRedOnBlack) {
    type("new text");
    answer({Answer::No});
    EXPECT_TRUE(closeBox()) << "No ends the program at once";
    // The review page was made current before the question.
    EXPECT_EQ(editBox().bytes(), gbk("以下文件被修改：\r\n新建文件[1]\r\n是否全部保存？"));
    EXPECT_EQ(editBox().foreground(), 255);
    EXPECT_EQ(editBox().background(), 0);
    EXPECT_EQ(bytesOf(reviewFile()), "<missing>") << "No writes nothing";
}

// Every rename fails with EROFS. The answers are the review's Yes and then Ok to each of the two
// failure messages; the window stays, the review page is current and a.txt keeps "a".
TEST_F(Quitting, CloseBoxStaysOpenWhenAWriteFails) {
    const QString a = file("a.txt", "a");
    openChosen({a});
    type("+");
    platform::files::systemCalls().rename = [](const char*, const char*) {
        errno = EROFS;
        return -1;
    };
    answer({Answer::Yes, Answer::Ok, Answer::Ok}); // review; a.txt and the review file fail
    EXPECT_FALSE(closeBox());
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(tabs().current(), 1) << "the review page stays";
    EXPECT_EQ(bytesOf(a), "a");
}

// From the menu, Yes to the review and then No to the save-all confirmation write nothing and keep
// the window. The second exit also lists the review file, since it has not been written yet, and
// its No destroys the window.
TEST_F(Quitting, MenuExitReviewsButStaysOpen) {
    const QString a = file("a.txt", "a");
    openChosen({a});
    type("+");
    answer({Answer::Yes, Answer::No}); // review: save; save all: no
    exitItem();
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(window->isDestroyed());
    EXPECT_EQ(bytesOf(a), "a") << "nothing written";
    EXPECT_EQ(ui.messages().back().text, "你确定保存全部文件吗？");
    EXPECT_EQ(tabs().count(), 2);

    // A second exit lists the review page too: its file does not exist yet.
    answer({Answer::No});
    exitItem();
    EXPECT_EQ(pageBytes(tabs().current()), gbk("以下文件被修改：\r\n") + gbk(a) + "\r\n" + gbk(reviewFile()) +
                                               "\r\n" + gbk("是否全部保存？"));
    EXPECT_TRUE(window->isDestroyed());
    EXPECT_FALSE(window->isVisible());
}

// The tray's exit item asks the same question; No keeps the window and its status bar, then Yes
// from the menu item destroys it.
TEST_F(Quitting, MenuExitWithNothingModified) {
    answer({Answer::No});
    window->action("退            出(&X)", window->托盘菜单)->trigger();
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(window->状态条->isVisible());
    answer({Answer::Yes});
    exitItem();
    EXPECT_TRUE(window->isDestroyed());
}

// Even with the window hidden and a page modified, one question comes and its No ends the program.
TEST_F(Quitting, MenuExitFromTheTrayWhileHidden) {
    type("x");
    window->hide();
    answer({Answer::No});
    window->action("退            出(&X)", window->托盘菜单)->trigger();
    EXPECT_EQ(ui.messages().size(), 1u);
    EXPECT_TRUE(window->isDestroyed());
}

// The review's No ends the program; a review closed with Escape, or a save the user did not
// finish, goes back to editing with the review page in place.
TEST_F(Quitting, ReviewsEndOnlyOnAnExplicitAnswer) {
    const struct {
        const char* what;
        bool closeBox;
        std::vector<Answer> answers;
        std::vector<QStringList> dialogs;
    } cases[] = {
        {"close box, Escape", true, {Answer::Cancel}, {}},
        {"menu exit, Escape", false, {Answer::Cancel}, {}},
        {"close box, Yes then a cancelled dialog", true, {Answer::Yes}, {QStringList()}},
    };
    // The cases run in turn on one window, so the page is typed into only the first time; the
    // cancelled dialog in the last case is the save dialog that follows Yes.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (pageBytes(0).empty()) type("unsaved");
        ui.answers.insert(ui.answers.end(), c.answers.begin(), c.answers.end());
        ui.files.insert(ui.files.end(), c.dialogs.begin(), c.dialogs.end());
        if (c.closeBox)
            EXPECT_FALSE(closeBox());
        else
            exitItem();
        // Either the question could be dismissed or a dialog was cancelled; both must return to
        // editing.
        EXPECT_TRUE(ui.messages().back().dismissible || !c.dialogs.empty());
        EXPECT_FALSE(window->isDestroyed());
        EXPECT_TRUE(window->isVisible());
        EXPECT_TRUE(window->状态条->isVisible());
        EXPECT_EQ(pageBytes(0), "unsaved");
        EXPECT_EQ(uni(tabs().label(tabs().current())), "被修改的文件");
    }
}

// Refused closes keep one review page, refreshed with what is modified now; a review page the
// user typed into is never refreshed: the next review comes as a new page and the typing stays.
TEST_F(Quitting, RefusedClosesKeepOneReviewPage) {
    // The cases run in order and each builds on the one before, every refusal answered with
    // Cancel. Example: after "mine" is typed into the review page at tab 2, the next refusal adds
    // tab 3, and once page 0 is edited again that page lists the review file twice, once for each
    // review page.
    const QString a = file("a.txt", "a");
    const QString b = file("b.txt", "b");
    openChosen({a, b});
    tabs().setCurrent(0);
    type("+");
    const auto review = [&](const QStringList& paths) {
        std::string list;
        for (const QString& path : paths)
            list += gbk(path) + "\r\n";
        return gbk("以下文件被修改：\r\n") + list + gbk("是否全部保存？");
    };
    const struct {
        const char* what;
        std::function<void()> before;
        bool closeBox;
        int pages;
        int reviewPage;
        QStringList listed;
    } cases[] = {
        {"the first refusal adds it", [] {}, true, 3, 2, {a}},
        {"a page edited since: refreshed",
         [&] {
             tabs().setCurrent(1);
             type("+");
         },
         false,
         3,
         2,
         {a, b, reviewFile()}},
        {"refused from the review page itself", [] {}, true, 3, 2, {a, b, reviewFile()}},
        {"typed into: a new review page", [&] { type("mine"); }, true, 4, 3, {a, b, reviewFile()}},
        {"the new one is refreshed in its turn",
         [&] {
             tabs().setCurrent(0);
             type("+");
         },
         false,
         4,
         3,
         {a, b, reviewFile(), reviewFile()}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.before();
        answer({Answer::Cancel});
        if (c.closeBox)
            EXPECT_FALSE(closeBox());
        else
            exitItem();
        ASSERT_EQ(tabs().count(), c.pages);
        EXPECT_EQ(tabs().current(), c.reviewPage);
        EXPECT_EQ(pageBytes(c.reviewPage), review(c.listed));
        EXPECT_EQ(editBox().bytes(), review(c.listed));
        EXPECT_EQ(uni(tabs().label(c.reviewPage)), "被修改的文件");
        if (c.pages == 4) {
            // The typing went in at the start of the old review page, ahead of its text.
            EXPECT_EQ(pageBytes(2), "mine" + review({a, b, reviewFile()})) << "the typing stays";
        }
    }
    // Page 0 was typed into twice, at the start and in the last case, so it holds two "+".
    const std::string first = pageBytes(0);
    EXPECT_EQ(std::count(first.begin(), first.end(), '+'), 2);
    EXPECT_EQ(pageBytes(1), "+b");
}
