// Files changed by another program while their pages are open: what the page and the disk
// hold afterwards, what is asked and what the status bar says.
#include "cipher/cipher_fixture.h"
#include "document/closing.h"
#include "document/external_changes.h"
#include "platform/media/cipher.h"
#include "support/app_fixture.h"

#include <QApplication>
#include <QTest>
#include <cstdio>

using platform::Answer;

namespace {

// Opens files in pages of the main window, lets another program replace, rewrite or remove them,
// and then brings the change to the program's notice by a window activation event, by the save
// item, by switching tabs or by the file watch alone. Each test compares what the scripted
// interaction was asked, the bytes on disk, the page's and the edit box's bytes, the status bar
// message and whether the page counts as modified. Most tests go in one order: open, settle,
// optionally type, change the disk, queue the answers, then trigger. Answers are queued before the
// trigger so they are there when the question comes.
const std::string kOld = "old line one\r\nold line two\r\n";
const std::string kOther = "written by another program\r\n";

class ExternalChanges : public testing_support::DocumentFixture {
  protected:
    // Makes the file in the fixture's folder, opens it the way the open item does, and returns the
    // tab that became current, which the tests then use as the page index for the store.
    int openFile(const QString& name, const std::string& bytes) {
        openChosen({file(name, bytes)});
        return tabs().current();
    }
    // Another program writes the file anew, as editors do: a new file renamed over the old.
    void replaceOnDisk(const QString& path, const std::string& bytes) {
        // Writing under another name and renaming it over the path leaves a different file at the
        // same path, unlike a write in place.
        const QString fresh = file("fresh.tmp", bytes);
        ASSERT_EQ(std::rename(QFile::encodeName(fresh).constData(), QFile::encodeName(path).constData()), 0);
    }
    // The user comes back to the window.
    void activate() {
        // The event is delivered at once; settle() then runs whatever its handling posted, so the
        // checks see the finished reload or question.
        QEvent e(QEvent::WindowActivate);
        QApplication::sendEvent(window.get(), &e);
        settle();
    }
    void settle() {
        // Three passes also deliver events that were posted while earlier ones were being handled.
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }
    void save() { window->action("保存文件(&S)")->trigger(); }
    bool modified(int k) {
        // Decided from the page's text and the file's path together, so a change on disk alone is
        // tested against it separately.
        return document::isPageModified(program.store.textOf(k), program.store.pathOf(k));
    }
    QString status() { return window->状态条->currentMessage(); }
    std::vector<QString> questionsSince(std::size_t before) {
        // ui.messages() keeps every question of the test, so each table case looks only at those
        // after its own starting count.
        std::vector<QString> out;
        const auto all = ui.messages();
        for (std::size_t i = before; i < all.size(); ++i)
            out.push_back(all[i].text);
        return out;
    }
};

// %1 takes the file's name through arg(); the \r\n inside is part of the expected text.
const QString kReloadQuestion = "文件“%1”已被其他程序修改。\r\n重新载入将丢弃本页的修改。";
const QString kOverwriteQuestion = "文件“%1”已被其他程序修改，仍要覆盖吗？";

} // namespace

// Each case opens a fresh file, case1.txt, case2.txt and so on, so pages and files of earlier
// cases cannot answer for later ones. Example, "modified, changed, activation, keep": the page
// holds "x" + kOld, the file is replaced by kOther, the user answers No, so the disk keeps kOther,
// the page keeps its typing, the status stays empty and the page is still modified.
TEST_F(ExternalChanges, WhatHappensToThePageAndTheFile) {
    enum Disk { Changed, Deleted, Unchanged };
    const struct {
        const char* what;
        bool typed; // the page was modified before the file changed
        Disk disk;
        bool onSave; // noticed by Ctrl+S, else by coming back to the window
        std::vector<Answer> answers;
        QString question; // %1 is the file's name; empty: nothing is asked
        // "<missing>" is what bytesOf gives for a file that no longer exists, as in the Deleted
        // rows.
        std::string diskAfter, pageAfter;
        QString status; // %1 is the file's name
        bool modifiedAfter;
    } cases[] = {
        // clang-format off
        {"unmodified, changed, activation", false, Changed, false, {}, "", kOther, kOther, "已重新载入：%1", false},
        {"unmodified, deleted, activation", false, Deleted, false, {}, "", "<missing>", kOld, "文件已不存在：%1", true},
        {"unmodified, unchanged, activation", false, Unchanged, false, {}, "", kOld, kOld, "", false},
        {"modified, changed, activation, reload", true, Changed, false, {Answer::Yes}, kReloadQuestion, kOther, kOther,
         "已重新载入：%1", false},
        {"modified, changed, activation, keep", true, Changed, false, {Answer::No}, kReloadQuestion, kOther,
         "x" + kOld, "", true},
        {"modified, deleted, activation", true, Deleted, false, {}, "", "<missing>", "x" + kOld, "文件已不存在：%1",
         true},
        {"modified, unchanged, activation", true, Unchanged, false, {}, "", kOld, "x" + kOld, "", true},
        {"unmodified, changed, save, overwrite", false, Changed, true, {Answer::Yes}, kOverwriteQuestion, kOld, kOld,
         "", false},
        {"unmodified, changed, save, refused", false, Changed, true, {Answer::No}, kOverwriteQuestion, kOther, kOld,
         "", false},
        {"unmodified, deleted, save", false, Deleted, true, {}, "", kOld, kOld, "", false},
        {"unmodified, unchanged, save", false, Unchanged, true, {}, "", kOld, kOld, "", false},
        {"modified, changed, save, overwrite", true, Changed, true, {Answer::Yes}, kOverwriteQuestion, "x" + kOld,
         "x" + kOld, "", false},
        {"modified, changed, save, refused", true, Changed, true, {Answer::No}, kOverwriteQuestion, kOther, "x" + kOld,
         "", true},
        {"modified, deleted, save", true, Deleted, true, {}, "", "x" + kOld, "x" + kOld, "", false},
        {"modified, unchanged, save", true, Unchanged, true, {}, "", "x" + kOld, "x" + kOld, "", false},
        // clang-format on
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString name = QString("case%1.txt").arg(++n);
        const int k = openFile(name, kOld);
        const QString path = program.store.pathOf(k);
        // Lets the work queued by opening finish before the page is typed into or its file
        // changed.
        settle();
        // The caret is at the start of the page, so the typed x comes before the file's text, as
        // the "x" + kOld rows expect.
        if (c.typed) type("x");
        if (c.disk == Changed) replaceOnDisk(path, kOther);
        if (c.disk == Deleted) {
            ASSERT_TRUE(QFile::remove(path));
        }
        // Clearing the bar keeps a message from opening or from an earlier case out of this case's
        // status check.
        window->状态条->clearMessage();
        const std::size_t asked = ui.messages().size();
        // Appended to the queue, so answers a case does not use would be left for later cases.
        ui.answers.insert(ui.answers.end(), c.answers.begin(), c.answers.end());
        if (c.onSave)
            save();
        else
            activate();

        const auto questions = questionsSince(asked);
        if (c.question.isEmpty()) {
            EXPECT_TRUE(questions.empty());
        } else {
            ASSERT_EQ(questions.size(), 1u);
            EXPECT_EQ(questions[0], c.question.arg(name));
        }
        EXPECT_EQ(bytesOf(path), c.diskAfter);
        EXPECT_EQ(pageBytes(k), c.pageAfter);
        // The store's page and the edit box must agree after a reload, not just one of them.
        EXPECT_EQ(editBox().bytes(), c.pageAfter) << "the edit box shows the page";
        // An empty expected status means the bar shows no message at all.
        EXPECT_EQ(status(), c.status.isEmpty() ? QString() : c.status.arg(name));
        EXPECT_EQ(modified(k), c.modifiedAfter);

        // The same change is dealt with once; so is the page's own save.
        if (!c.onSave) {
            activate();
            EXPECT_EQ(questionsSince(asked).size(), questions.size()) << "asked again for the same change";
            EXPECT_EQ(pageBytes(k), c.pageAfter);
        }
    }
}

// The reload question has Yes/No buttons with their own captions, and its default answer is No, so
// pressing Enter keeps the page.
TEST_F(ExternalChanges, TheReloadQuestionNamesItsButtonsAndEnterKeepsThePage) {
    const int k = openFile("a.txt", kOld);
    type("x");
    replaceOnDisk(program.store.pathOf(k), kOther);
    answer({Answer::No});
    activate();
    ASSERT_EQ(ui.messages().size(), 1u);
    const platform::MessageRequest m = ui.messages()[0];
    EXPECT_EQ(m.buttons, platform::Buttons::YesNo);
    EXPECT_EQ(m.captions, QStringList({"重新载入", "保留本页"}));
    EXPECT_EQ(m.defaultAnswer, Answer::No);
}

// Once the user keeps the page, repeated activations stay silent until the file is replaced again;
// then the question comes a second time, and Yes loads "third\r\n" and clears the modified state.
TEST_F(ExternalChanges, AKeptPageIsAskedAboutAgainOnlyWhenTheFileChangesAgain) {
    const int k = openFile("a.txt", kOld);
    const QString path = program.store.pathOf(k);
    type("x");
    replaceOnDisk(path, kOther);
    answer({Answer::No});
    activate();
    activate();
    EXPECT_EQ(ui.messages().size(), 1u);

    replaceOnDisk(path, "third\r\n");
    answer({Answer::Yes});
    activate();
    EXPECT_EQ(ui.messages().size(), 2u);
    EXPECT_EQ(pageBytes(k), "third\r\n");
    EXPECT_FALSE(modified(k));
}

// Both files change, but only the page made current is read again, and the watch follows exactly
// one path: the current page's.
TEST_F(ExternalChanges, ShowingAPageLooksAtItsFileAndOnlyItsFile) {
    const int a = openFile("a.txt", kOld);
    const int b = openFile("b.txt", kOld);
    replaceOnDisk(program.store.pathOf(a), "a again\r\n");
    replaceOnDisk(program.store.pathOf(b), "b again\r\n");
    tabs().setCurrent(a);
    settle();
    EXPECT_EQ(pageBytes(a), "a again\r\n");
    EXPECT_EQ(pageBytes(b), kOld) << "a page not shown is not read again";
    EXPECT_EQ(window->fileWatch->followed(), program.store.pathOf(a));
    tabs().setCurrent(b);
    settle();
    EXPECT_EQ(pageBytes(b), "b again\r\n");
    EXPECT_EQ(window->fileWatch->followed(), program.store.pathOf(b)) << "one file followed at a time";
}

// No activation is sent here: the watch alone must notice the change. qWaitFor runs events and
// checks again for up to 5000 ms. The two renames afterwards show the watch keeps following the
// path after each replacement, and no question is asked because the page was never modified.
TEST_F(ExternalChanges, TheWatchNoticesAChangeWithoutTheWindowComingBack) {
    const int k = openFile("a.txt", kOld);
    const QString path = program.store.pathOf(k);
    settle();
    ASSERT_TRUE(window->fileWatch->isWatching());
    // Written in place, as a shell's redirection does.
    file("a.txt", kOther);
    EXPECT_TRUE(QTest::qWaitFor([&] { return pageBytes(k) == kOther; }, 5000));
    EXPECT_EQ(status(), "已重新载入：a.txt");
    // After a replace by rename the watch goes on with the new file.
    replaceOnDisk(path, "third\r\n");
    EXPECT_TRUE(QTest::qWaitFor([&] { return pageBytes(k) == "third\r\n"; }, 5000));
    replaceOnDisk(path, "fourth\r\n");
    EXPECT_TRUE(QTest::qWaitFor([&] { return pageBytes(k) == "fourth\r\n"; }, 5000));
    EXPECT_TRUE(ui.messages().empty());
}

TEST_F(ExternalChanges, ThePageKeepsItsCaretLineAndScrollWhenReadAgain) {
    // Large enough to be read on threads of its own, as opening reads it.
    std::string big;
    for (int i = 0; i < 60000; ++i)
        big += "line " + std::to_string(i) + " of a long page\r\n";
    const int k = openFile("big.txt", big);
    editBox().goToLine(30001);
    const long firstLine = editBox().SendScintilla(QsciScintillaBase::SCI_GETFIRSTVISIBLELINE);
    replaceOnDisk(program.store.pathOf(k), "new first line\r\n" + big);
    activate();
    EXPECT_EQ(pageBytes(k), "new first line\r\n" + big);
    EXPECT_EQ(editBox().caretPlace().line, 30001);
    EXPECT_EQ(editBox().SendScintilla(QsciScintillaBase::SCI_GETFIRSTVISIBLELINE), firstLine);

    // A file grown shorter than the caret's line: the caret goes to its end.
    replaceOnDisk(program.store.pathOf(k), "short\r\n");
    activate();
    EXPECT_EQ(pageBytes(k), "short\r\n");
    EXPECT_EQ(editBox().caretPlace().line, 2);
}

// Each way the program writes a page (save, save all, save as, and the exit review's Yes) must be
// recorded so the next activation sees no change by another program. The bytes follow the typing:
// a.txt gets "1" then "12" before kOld; save as moves the page to b.txt, which gets "12" and then
// "123".
TEST_F(ExternalChanges, OwnWritesAreNoChangeOfAnotherProgram) {
    const int k = openFile("a.txt", kOld);
    const QString path = program.store.pathOf(k);
    auto expectQuiet = [&](const char* after) {
        activate();
        EXPECT_TRUE(ui.messages().empty()) << after;
        EXPECT_TRUE(status().isEmpty()) << after;
    };
    type("1");
    save();
    expectQuiet("save");

    type("2");
    answer({Answer::Yes});
    window->action("全部保存(&A)", window->标签选项)->trigger();
    // Drops the save-all confirmation from the record so expectQuiet sees only what the activation
    // asks.
    ui.asked.clear();
    expectQuiet("save all");

    const QString other = folder.path() + "/b.txt";
    choose({other});
    window->action("另存文件(&K)")->trigger();
    expectQuiet("save as");
    // After save as the watch follows the new path, not a.txt.
    EXPECT_EQ(window->fileWatch->followed(), other);

    // The review's Yes on leaving writes the page too.
    type("3");
    answer({Answer::Yes, Answer::Yes}); // the review, then saving all
    window->action("退      出(&E)")->trigger();
    ui.asked.clear();
    window->状态条->clearMessage();
    // Leaving adds a review page and makes it current, so the edited page is shown again before
    // the check.
    tabs().setCurrent(k);
    expectQuiet("the review's Yes");
    EXPECT_EQ(bytesOf(other), "123" + kOld);
    EXPECT_EQ(bytesOf(path), "12" + kOld);

    // What the saves recorded is what a later change is told from.
    replaceOnDisk(other, kOther);
    activate();
    EXPECT_EQ(pageBytes(k), kOther);
}

// whileAsking runs while the question is up and sends more activations and checks into it; the
// fake interaction must still record one question. The activation and the watch's remind() come
// together on purpose, and qWait(400) gives timers a chance to report late.
TEST_F(ExternalChanges, OneQuestionAtATime) {
    const int k = openFile("a.txt", kOld);
    const QString path = program.store.pathOf(k);
    type("x");
    replaceOnDisk(path, kOther);
    // The window coming back and the watch reporting at once, and more of both while the
    // question is up: one question.
    ui.whileAsking = [&] {
        QEvent e(QEvent::WindowActivate);
        QApplication::sendEvent(window.get(), &e);
        settle();
        document::checkShownFile(program);
    };
    QEvent e(QEvent::WindowActivate);
    QApplication::sendEvent(window.get(), &e);
    window->fileWatch->remind();
    answer({Answer::No});
    settle();
    ui.whileAsking = nullptr;
    QTest::qWait(400);
    EXPECT_EQ(ui.messages().size(), 1u);

    // A change found while a dialog is up is asked about once the dialog is gone.
    replaceOnDisk(path, "third\r\n");
    // The hook clears itself so it runs once, during the save-as dialog, which choose({}) makes
    // come back cancelled. The change found then must not be asked about over the dialog, only
    // after it closes, and the queued Yes loads "third\r\n".
    ui.whileAsking = [&] {
        ui.whileAsking = nullptr;
        document::checkShownFile(program);
    };
    choose({}); // the save-as dialog is cancelled
    answer({Answer::Yes});
    window->action("另存文件(&K)")->trigger();
    EXPECT_EQ(ui.messages().size(), 1u) << "nothing asked over the dialog";
    EXPECT_TRUE(QTest::qWaitFor([&] { return ui.messages().size() == 2u; }, 3000));
    EXPECT_EQ(ui.messages().back().text, kReloadQuestion.arg("a.txt"));
    EXPECT_EQ(pageBytes(k), "third\r\n");
}

// After the file is deleted the page counts as modified, so closing it asks the save question, and
// Yes writes kOld to the path again without an overwrite question.
TEST_F(ExternalChanges, APageWhoseFileWentAwayAsksToBeSavedWhenClosed) {
    const int k = openFile("a.txt", kOld);
    const QString path = program.store.pathOf(k);
    ASSERT_TRUE(QFile::remove(path));
    activate();
    EXPECT_EQ(status(), "文件已不存在：a.txt");
    answer({Answer::Yes});
    window->action("关闭本页(&W)", window->标签选项)->trigger();
    ASSERT_EQ(ui.messages().size(), 1u);
    EXPECT_EQ(ui.messages()[0].title, "文件已经被修改,是否保存！");
    EXPECT_EQ(bytesOf(path), kOld) << "written anew, without asking whether to overwrite";
}

// Replacing a.txt leaves the page unmodified, so leaving asks only the plain quit question, and
// answering No leaves the other program's kOther in the file.
TEST_F(ExternalChanges, AnUnmodifiedPageIsNoModifiedPageBecauseItsFileChanged) {
    // Leaving must not offer to write a page the user never touched over another program's
    // newer file.
    const int a = openFile("a.txt", kOld);
    const int b = openFile("b.txt", kOld);
    replaceOnDisk(program.store.pathOf(a), kOther);
    EXPECT_FALSE(modified(a));
    EXPECT_FALSE(modified(b));
    answer({Answer::No});
    window->action("退      出(&E)")->trigger();
    ASSERT_EQ(ui.messages().size(), 1u);
    EXPECT_EQ(ui.messages()[0].text, "确定退出程序吗？");
    EXPECT_EQ(bytesOf(program.store.pathOf(a)), kOther);
}

class ExternalChangesOnStart : public testing_support::AppFixture {};

// The page opened from the command line at start is page 0 and its file is followed like one
// opened from the menu.
TEST_F(ExternalChangesOnStart, TheCommandLinesFirstFileIsFollowedToo) {
    const QString path = file("first.txt", kOld);
    start({path});
    EXPECT_EQ(pageBytes(0), kOld);
    const QString fresh = file("fresh.tmp", kOther);
    ASSERT_EQ(std::rename(QFile::encodeName(fresh).constData(), QFile::encodeName(path).constData()), 0);
    QEvent e(QEvent::WindowActivate);
    QApplication::sendEvent(window.get(), &e);
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(pageBytes(0), kOther);
}

class ExternalChangesToEncryptedPages : public testing_support::CipherFixture {
  protected:
    // Opens the cipher window, enters the password, switches its mode and decrypts the file into a
    // new page; once the cipher window is closed and forgotten, that page is the last tab, whose
    // index is returned.
    int decryptedPage(const QString& path) {
        cipher::CipherWindow& c = open();
        enterPassword(c, "口令");
        switchMode(c);
        decryptFrom(c, path);
        c.close();
        forgetClosedWindows();
        return tabs().count() - 1;
    }
    void replaceOnDisk(const QString& path, const std::string& bytes) {
        const QString fresh = file("fresh.tmp", bytes);
        ASSERT_EQ(std::rename(QFile::encodeName(fresh).constData(), QFile::encodeName(path).constData()), 0);
    }
    void activate() {
        QEvent e(QEvent::WindowActivate);
        QApplication::sendEvent(window.get(), &e);
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }
};

// Replaced by data under the same password, the page is read again, stays an encrypted page and is
// unmodified. Under another password it cannot be read: the page keeps "second", only the status
// bar tells, two activations ask nothing, and saving then asks before overwriting.
// value_or("(refused)") turns a failed decryption into a plain mismatch in the last check.
TEST_F(ExternalChangesToEncryptedPages, AreReadAgainWithTheirPasswordOrLeftAsTheyAre) {
    using platform::cipher::encryptData;
    const QString path = file("secret.bin", encryptData("first", "口令", platform::cipher::kDes));
    const int k = decryptedPage(path);
    ASSERT_EQ(pageBytes(k), "first");

    replaceOnDisk(path, encryptData("second", "口令", platform::cipher::kDes));
    activate();
    EXPECT_EQ(pageBytes(k), "second");
    ASSERT_NE(program.store.textOf(k).sealing(), nullptr) << "still an encrypted page";
    EXPECT_FALSE(document::isPageModified(program.store.textOf(k), path));
    EXPECT_EQ(window->状态条->currentMessage(), "已重新载入：secret.bin");

    // Encrypted under another password: the page stays as it is, and saving asks first.
    replaceOnDisk(path, encryptData("third", "另一个", platform::cipher::kDes));
    activate();
    activate();
    EXPECT_EQ(pageBytes(k), "second");
    EXPECT_EQ(window->状态条->currentMessage(), "文件无法解密，没有重新载入：secret.bin");
    EXPECT_TRUE(ui.messages().empty());
    answer({Answer::Yes});
    window->action("保存文件(&S)")->trigger();
    ASSERT_EQ(ui.messages().size(), 1u);
    EXPECT_EQ(ui.messages()[0].text, kOverwriteQuestion.arg("secret.bin"));
    EXPECT_EQ(
        platform::cipher::decryptData(bytesOf(path), "口令", platform::cipher::kDes).value_or("(refused)"),
        "second");
}

// The encoding chosen by reopening is kept when the file is read again: the page stays Big5, the
// encoding pane says so, and the reloaded page is unmodified.
TEST_F(ExternalChanges, APageReopenedAsBig5IsReadAgainAsBig5) {
    const int k = openFile("big5.txt", "\xA4\xA4");
    window->action("以 Big5 重新打开", window->menu("编码(&E)"))->trigger();
    ASSERT_EQ(editBox().utf8(), "中");
    replaceOnDisk(program.store.pathOf(k), "\xA4\xA4\xA4\xE5");
    activate();
    EXPECT_EQ(program.store.textOf(k).encoding(), platform::Encoding::Big5);
    EXPECT_EQ(editBox().utf8(), "中文");
    EXPECT_EQ(window->encodingPane->text(), "Big5");
    EXPECT_FALSE(modified(k));
}
