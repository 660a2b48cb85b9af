// Saving pages: save, save as, save all, and the bytes that reach the disk.
#include "document/saving.h"
#include "platform/system/files.h"
#include "support/app_fixture.h"

#include <QDir>

using platform::Answer;
using testing_support::AppFixture;

namespace {

// Each helper fires a window action looked up by its menu label. Only saveAll passes 标签选项 as a
// second argument to the lookup.
class Saving : public testing_support::DocumentFixture {
  protected:
    void save() { window->action("保存文件(&S)")->trigger(); }
    void saveAs() { window->action("另存文件(&K)")->trigger(); }
    void saveAll() { window->action("全部保存(&A)", window->标签选项)->trigger(); }
    void newPage() { window->action("新建文件(&N)")->trigger(); }
};

} // namespace

// Every kind of file comes back byte for byte when saved unedited; edited, it holds exactly
// what the user sees.
TEST_F(Saving, BytesSurviveOpeningAndSaving) {
    // Each case writes a file with these bytes and opens it. The page must hold held, an unedited
    // save must leave held on disk, and an edited save must put the typed bytes in front. Since
    // held equals bytes in every case, the unedited save is a byte-for-byte round trip.
    const struct {
        const char* what;
        std::string bytes;
        std::string held; // what the page holds: the bytes before the first zero byte
    } cases[] = {
        {"CR LF", "one\r\ntwo\r\n", "one\r\ntwo\r\n"},
        {"lone LF", "one\ntwo\n", "one\ntwo\n"},
        {"lone CR", "one\rtwo\r", "one\rtwo\r"},
        {"mixed line ends", "a\r\nb\nc\rd\n\r", "a\r\nb\nc\rd\n\r"},
        {"GBK text", "\xd6\xd0\xce\xc4\xa3\xbb\r\n\xbb\xe1", "\xd6\xd0\xce\xc4\xa3\xbb\r\n\xbb\xe1"},
        {"bytes that are not GBK", "\x81\x20\xff\xfe\x7f\x81", "\x81\x20\xff\xfe\x7f\x81"},
        {"byte 0x80",
         "a\x80"
         "b\x80",
         "a\x80"
         "b\x80"},
        {"four-byte forms", "\x81\x30\x81\x30\x90\x30\x81\x30", "\x81\x30\x81\x30\x90\x30\x81\x30"},
        {"empty file", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = file("case.txt", c.bytes);
        openChosen({path});
        // The tab the open made current is kept, so pageBytes reads that same page after the
        // typing and saving.
        const int k = tabs().current();
        EXPECT_EQ(pageBytes(k), c.held);
        save();
        EXPECT_EQ(bytesOf(path), c.held);

        // Typing a CJK character next to an ASCII one checks how typed text is encoded into the
        // page. The expectation below is its two-byte form followed by x.
        type("加x");
        save();
        EXPECT_EQ(bytesOf(path), "\xbc\xd3x" + c.held) << "typed text goes in front of the caret at 0";
        // Disk and page agree after the save, so the page holds exactly what was written.
        EXPECT_EQ(bytesOf(path), pageBytes(k));
    }
}

TEST_F(Saving, AFolderOrAMissingFolderCannotBeSavedAndSaysSo) {
    // A folder is never opened as a page; it can only come to stand where a page's file was.
    const QString replaced = file("replaced.txt", "");
    const struct {
        const char* what;
        QString path;
    } cases[] = {{"a folder where the file was", replaced},
                 {"a file in a missing folder", folder.path() + "/none/x.txt"}};
    for (const auto& c : cases) {
        // The second path's folder does not exist, yet the open still gives a page, which holds
        // nothing.
        openChosen({c.path});
        EXPECT_EQ(pageBytes(tabs().current()), "") << c.what;
        // Only the first case swaps the opened empty file for a folder of the same name, so the
        // save meets a folder at the page's path.
        if (c.path == replaced) {
            ASSERT_TRUE(QFile::remove(replaced) && QDir().mkdir(replaced));
        }
        type("text");
        // Supplies the Ok that the failure message takes.
        answer({Answer::Ok});
        save();
        // The failure message is the last one shown. It names the path and offers only Ok, under
        // an error icon.
        ASSERT_FALSE(ui.messages().empty()) << c.what;
        const auto m = ui.messages().back();
        EXPECT_TRUE(m.text.contains(c.path)) << c.what;
        EXPECT_EQ(m.title, "保存失败");
        EXPECT_EQ(m.icon, platform::Icon::Error);
        EXPECT_EQ(m.buttons, platform::Buttons::Ok);
    }
}

TEST_F(Saving, APageWithAFileIsWrittenWithoutAsking) {
    const QString path = file("a.txt", "old content");
    openChosen({path});
    // An emptied page still saves, truncating the file to zero bytes.
    editBox().clear();
    save();
    EXPECT_EQ(bytesOf(path), "") << "an empty text truncates the file";
    // Removing the file does not stop the toolbar save: the page's path is written again without a
    // dialog or a message.
    QFile::remove(path);
    type("again");
    window->button("图形按钮_保存")->click();
    EXPECT_EQ(bytesOf(path), "again") << "a deleted file is made again";
    EXPECT_EQ(program.通用对话框_打开文件.title, "保存编辑后的文件！");
    EXPECT_EQ(program.通用对话框_打开文件.kind, platform::FileDialogKind::Save);
    EXPECT_TRUE(ui.messages().empty());
}

TEST_F(Saving, ANewPageGetsItsFileFromTheDialog) {
    const struct {
        const char* what;
        int tab;
        const char* name;
        const char* label;
    } cases[] = {
        {"tab 3", 3, "meeting-notes.txt", "meeting-"},
        {"tab 0", 0, "meeting-notes.txt", "meeting-notes.txt"},
        {"four Chinese characters", 1, "会议记录2010.txt", "会议记录"},
        {"short name", 2, "ab.txt", "ab.txt"},
    };
    // With the first page there are now four tabs, 0 to 3.
    newPage();
    newPage();
    newPage();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        tabs().setCurrent(c.tab);
        // The dialog suggests the tab's label from before the save as the file name.
        const std::string oldLabel = tabs().label(c.tab);
        // Clearing before typing leaves the file holding just "body".
        editBox().clear();
        type("body");
        const QString caption = window->windowTitle();
        const QString path = folder.path() + "/" + c.name;
        choose({path});
        save();
        const auto& request = ui.asked.back().file;
        EXPECT_EQ(request.kind, platform::FileDialogKind::Save);
        EXPECT_EQ(request.title, "保存编辑后的文件！");
        EXPECT_EQ(request.fileName, uni(oldLabel));
        EXPECT_EQ(bytesOf(path), "body");
        EXPECT_EQ(uni(tabs().label(c.tab)), QString::fromUtf8(c.label));
        EXPECT_EQ(tabs().tip(c.tab), c.name);
        EXPECT_EQ(program.store.pathOf(c.tab), path);
        EXPECT_NE(window->windowTitle(), caption);
        // A plain save puts two spaces between the program name and the path. Save as puts one.
        EXPECT_EQ(window->windowTitle(), "汀页本  " + path) << "the caption names the file at once";
    }
}

TEST_F(Saving, CancelledOrFailedDialogSavesChangeNothing) {
    newPage();
    type("draft");
    // An empty choice is a cancelled dialog.
    choose({});
    save();
    // pagePaths[0] is the entry checked for the page on tab 1. Tab 0's path is checked through
    // firstPagePath in the save-as test.
    EXPECT_EQ(program.store.pagePaths[0], "");
    EXPECT_EQ(uni(tabs().label(1)), "新建文件[2]");

    // A path that cannot be written is not adopted.
    const QString bad = folder.path() + "/missing/notes.txt";
    choose({bad});
    answer({Answer::Ok});
    save();
    EXPECT_EQ(program.store.pagePaths[0], "");
    EXPECT_EQ(uni(tabs().label(1)), "新建文件[2]");
    EXPECT_EQ(tabs().tip(1), "新建文件[2]");
    EXPECT_TRUE(ui.messages().back().text.contains(bad));

    // Save as with the same unwritable path adopts nothing either, and the caption stays the bare
    // program name.
    choose({bad});
    answer({Answer::Ok});
    saveAs();
    EXPECT_EQ(program.store.pagePaths[0], "");
    EXPECT_EQ(window->windowTitle(), "汀页本");
}

TEST_F(Saving, AFailedReplaceLeavesTheOldFileIntact) {
    const QString path = file("keep.txt", "the old bytes");
    openChosen({path});
    type("new ");
    // Every rename now fails with EIO. The save writes elsewhere first and renames over the file,
    // so the old bytes must survive.
    platform::files::systemCalls().rename = [](const char*, const char*) {
        errno = EIO;
        return -1;
    };
    answer({Answer::Ok});
    save();
    EXPECT_EQ(bytesOf(path), "the old bytes");
    // The failure message carries the system's text for EIO.
    EXPECT_TRUE(ui.messages().back().text.contains(QString::fromLocal8Bit(strerror(EIO))));
    // Listing hidden files too shows that nothing written along the way is left beside keep.txt.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"keep.txt"});
}

TEST_F(Saving, SaveAsAdoptsTheNewFileAndNamesItOnTheTab) {
    const QString notes = file("notes.txt", "n");
    openChosen({notes});
    const QString copy = folder.path() + "/copy.txt";
    choose({copy});
    // This save-as action comes from the tab menu. The dialog's title and suggested name come from
    // the current file.
    window->action("另存文件(&L)", window->标签选项)->trigger();
    const auto& request = ui.asked.back().file;
    EXPECT_EQ(request.title, "将 notes.txt 另存为...");
    EXPECT_EQ(request.fileName, "notes.txt");
    EXPECT_EQ(request.kind, platform::FileDialogKind::Save);
    EXPECT_EQ(bytesOf(copy), "n");
    // The copy gets the page's bytes while the original stays as it was. The page then belongs to
    // the copy.
    EXPECT_EQ(bytesOf(notes), "n");
    EXPECT_EQ(window->windowTitle(), "汀页本 " + copy);
    EXPECT_EQ(program.store.firstPagePath, copy);
    EXPECT_EQ(tabs().tip(0), "copy.txt");
    EXPECT_EQ(uni(tabs().label(0)), "copy.txt");
    EXPECT_EQ(pane(1), "标题:copy.txt");
}

TEST_F(Saving, SaveAllWritesEveryPageWithTheProgressBarRunning) {
    const QString a = file("a.txt", "a"), b = file("b.txt", "b"), c = file("c.txt", "c"),
                  d = file("d.txt", "d");
    openChosen({a, b, c, d});
    for (int k = 0; k < 4; ++k) {
        tabs().setCurrent(k);
        type("+");
    }
    std::vector<int> seen;
    QObject::connect(window->进度条, &QProgressBar::valueChanged, [&](int v) { seen.push_back(v); });
    answer({Answer::Yes});
    saveAll();
    EXPECT_EQ(ui.messages().back().text, "你确定保存全部文件吗？");
    EXPECT_EQ(ui.messages().back().title, "信息");
    EXPECT_EQ(ui.messages().back().icon, platform::Icon::Information);
    // valueChanged fires only when the value changes. The bar rises in three steps of 333, which
    // is 1000 split in three by integer division. It is then set to 1000 and finally reset to 0.
    EXPECT_EQ(seen, (std::vector<int>{333, 666, 999, 1000, 0}));
    EXPECT_EQ(bytesOf(a), "+a");
    EXPECT_EQ(bytesOf(d), "+d");
    // The bar is hidden again once the run ends.
    EXPECT_FALSE(window->进度条->isVisible());
}

TEST_F(Saving, SaveAllGivesPagesWithoutAFileADialogButNoPath) {
    newPage();
    type("unsaved");
    const QString chosen = folder.path() + "/chosen.txt";
    answer({Answer::Yes});
    choose({chosen}); // 新建文件[2]; the empty first page asks for nothing
    saveAll();
    const auto& request = ui.asked.back().file;
    // A page without a file gets a dialog titled with its label, which is also the suggested file
    // name.
    EXPECT_EQ(request.title, "保存 新建文件[2]");
    EXPECT_EQ(request.fileName, "新建文件[2]");
    EXPECT_EQ(bytesOf(chosen), "unsaved");
    EXPECT_EQ(program.store.pagePaths[0], "") << "the chosen file is written, not adopted";
    EXPECT_EQ(uni(tabs().label(1)), "新建文件[2]");
}

TEST_F(Saving, SaveAllAnsweredNoWritesNothing) {
    const QString a = file("a.txt", "a");
    openChosen({a});
    type("x");
    // Set before the question, so the check after it shows a No leaves the window still on top.
    window->setTopmost(true);
    answer({Answer::No});
    saveAll();
    EXPECT_EQ(bytesOf(a), "a");
    EXPECT_TRUE(window->isTopmost());
    EXPECT_FALSE(window->进度条->isVisible());
}

// A file with zero bytes opens whole: every way of writing the page back keeps every byte of
// it, and none asks about them.
TEST_F(Saving, AFileWithZeroBytesIsNeverCut) {
    // The length argument keeps all six bytes, since a bare literal would end at its first zero
    // byte.
    const std::string zeros("a\0b\0c\0", 6);
    const QString path = file("zeros.txt", zeros);
    openChosen({path});
    newPage(); // empty: no dialog either
    answer({Answer::Yes});
    std::vector<int> seen;
    QObject::connect(window->进度条, &QProgressBar::valueChanged, [&](int v) { seen.push_back(v); });
    saveAll();
    EXPECT_EQ(bytesOf(path), zeros) << "unedited pages are passed over";
    EXPECT_EQ(seen, (std::vector<int>{1000, 0})) << "its step still counts";
    // The only message is the save-all confirmation.
    EXPECT_EQ(ui.messages().size(), 1u);

    tabs().setCurrent(0);
    save();
    EXPECT_EQ(bytesOf(path), zeros);
    type("x");
    answer({Answer::Yes}); // save all?
    saveAll();
    EXPECT_EQ(bytesOf(path), "x" + zeros);
    type("y");
    // Save as onto the page's own path also writes the zero bytes whole.
    choose({path});
    saveAs();
    EXPECT_EQ(bytesOf(path), "xy" + zeros);
    type("z");
    answer({Answer::Yes}); // the close prompt's Yes
    window->button("图形按钮_关闭当前")->click();
    EXPECT_EQ(bytesOf(path), "xyz" + zeros);
    // Three messages in all: two save-all confirmations and the close prompt.
    EXPECT_EQ(ui.messages().size(), 3u) << "nothing asked about zero bytes";
}

// Whatever writes a page to a new file names that file in the caption, the tab and the status bar.
TEST_F(Saving, TheCaptionTabAndStatusBarNameTheFileWritten) {
    // The first page has no file, so this save opens the dialog.
    type("x");
    const QString first = folder.path() + "/第一.txt";
    choose({first});
    save();
    EXPECT_EQ(window->windowTitle(), "汀页本  " + first);
    EXPECT_EQ(tabs().tip(0), "第一.txt");
    EXPECT_EQ(pane(1), "标题:第一.txt");

    window->action("新建文件(&N)")->trigger();
    type("y");
    const QString other = folder.path() + "/另一个文件.txt";
    choose({other});
    window->action("另存文件(&K)")->trigger();
    EXPECT_EQ(window->windowTitle(), "汀页本 " + other);
    EXPECT_EQ(tabs().tip(1), "另一个文件.txt");
    // The tip keeps the full name, and the label is cut to the first four characters of the name.
    EXPECT_EQ(tabs().label(1), gbk("另一个文"));
    EXPECT_EQ(pane(1), "标题:另一个文件.txt");
    // The second status pane shows the written path.
    EXPECT_EQ(pane(2), "路径：" + other);
}
