// Pages of a program that ended without being closed come back at the next start, and what is
// recorded goes away when it is no longer needed.
#include "document/closing.h"
#include "recovery/recovery_fixture.h"

#include <QFileInfo>

using platform::Answer;
using testing_support::EarlierProgram;
using testing_support::RecoveryFixture;

namespace {

const QString kTitle = "恢复未保存的页面";

class Recovery : public RecoveryFixture {
  protected:
    void newPage() { window->action("新建文件(&N)")->trigger(); }
    void save() { window->action("保存文件(&S)")->trigger(); }
    void close() { window->button("图形按钮_关闭当前")->click(); }
};

} // namespace

TEST_F(Recovery, PagesComeBackByteForByteAfterTheOpenOnes) {
    // Bytes of no character, CR LF and a lone LF in the code page; a UTF-8 file; a new page.
    const std::string gbkStart = std::string("\xD6\xD0\xCE\xC4\xFF\x80 a\r\nb\n", 12);
    const QString gbk = file("gbk.txt", gbkStart), utf8 = file("utf8.txt", "\xE4\xB8\xAD\xE6\x96\x87 x\r\n"),
                  other = file("other.txt", "command line");
    std::vector<std::string> held;
    {
        EarlierProgram earlier(folder.path(), {gbk, utf8});
        earlier.window->高级选择夹_标签->setCurrent(0);
        typeInto(earlier, "one");
        earlier.window->高级选择夹_标签->setCurrent(1);
        typeInto(earlier, "two");
        earlier.window->action("新建文件(&N)")->trigger();
        typeInto(earlier, "three");
        QTest::keyClick(&earlier.editBox(), Qt::Key_Return); // CR LF
        for (int k = 0; k < 3; ++k)
            held.push_back(earlier.program.store.textOf(k).bytes());
        earlier.crash();
    }
    ASSERT_EQ(held[0], "one" + gbkStart);
    answer({Answer::Yes});
    start({other});

    ASSERT_TRUE(wasAsked(kTitle));
    const auto& asked = ui.asked.front().message;
    EXPECT_EQ(asked.captions, QStringList({"恢复", "丢弃", "以后再说"}));
    EXPECT_TRUE(asked.text.contains("gbk.txt") && asked.text.contains("utf8.txt") &&
                asked.text.contains("新建文件[2]"))
        << asked.text.toStdString();
    EXPECT_TRUE(asked.text.contains(QString("%1 字节").arg(held[0].size())));
    ASSERT_EQ(program.store.extraPages(), 3u);
    EXPECT_EQ(pageBytes(0), "command line");
    for (int k = 1; k <= 3; ++k) {
        EXPECT_EQ(pageBytes(k), held[k - 1]) << k;
        EXPECT_TRUE(document::isPageModified(program.store.textOf(k), program.store.pathOf(k))) << k;
    }
    EXPECT_EQ(program.store.pathOf(1), gbk);
    EXPECT_EQ(program.store.pathOf(2), utf8);
    EXPECT_TRUE(program.store.pathOf(3).isEmpty());
    EXPECT_EQ(program.store.textOf(2).encoding(), platform::Encoding::Utf8);
    // Nothing was written to the files; the pages are recorded anew and the old folder goes.
    EXPECT_EQ(bytesOf(gbk), gbkStart);
    EXPECT_EQ(bytesOf(utf8), "\xE4\xB8\xAD\xE6\x96\x87 x\r\n");
    QTRY_COMPARE(programFolders().size(), 1);
    QTRY_COMPARE(recordedFiles().size(), 6); // a base and a journal per page

    // Brought back again after this program too is gone, the pages are the same.
    std::vector<std::string> now;
    for (int k = 1; k <= 3; ++k)
        now.push_back(pageBytes(k));
    window.reset();
    EarlierProgram next(folder.path(), {}, {Answer::Yes});
    ASSERT_EQ(next.program.store.extraPages(), 3u);
    for (int k = 1; k <= 3; ++k)
        EXPECT_EQ(next.program.store.textOf(k).bytes(), now[k - 1]) << k;
    // Started without files, the first page brought back is shown.
    EXPECT_EQ(next.window->高级选择夹_标签->current(), 1);
}

// A page made UTF-16 before its first edit is recorded from its own bytes: it comes back in
// the same byte order, with its byte-order mark.
TEST_F(Recovery, AUtf16PageComesBackWithItsByteOrderMark) {
    std::vector<std::string> held;
    {
        EarlierProgram earlier(folder.path());
        for (const char* encoding : {"UTF-16 LE", "UTF-16 BE"}) {
            earlier.window->action("新建文件(&N)")->trigger();
            earlier.window->action(encoding, earlier.window->menu("转换为"))->trigger();
            typeInto(earlier, "ab");
        }
        for (int k = 1; k <= 2; ++k)
            held.push_back(earlier.program.store.textOf(k).bytes());
        earlier.crash();
    }
    ASSERT_EQ(held[0], std::string("\xFF\xFE"
                                   "a\0b\0",
                                   6));
    ASSERT_EQ(held[1], std::string("\xFE\xFF\0a\0b", 6));
    answer({Answer::Yes});
    start();
    ASSERT_EQ(program.store.extraPages(), 2u);
    for (int k = 1; k <= 2; ++k)
        EXPECT_EQ(pageBytes(k), held[k - 1]) << k;
}

// A page reopened as Big5 comes back as Big5, its bytes of no character and the characters
// Big5 has no code for as they were.
TEST_F(Recovery, ABig5PageComesBackAsBig5) {
    const std::string big5 = "\xA4\xA4\xE4\x9F\x9F"; // 中, then bytes of no character
    const QString path = file("big5.txt", big5);
    std::string held;
    {
        EarlierProgram earlier(folder.path(), {path});
        earlier.window->action("以 Big5 重新打开", earlier.window->menu("编码(&E)"))->trigger();
        typeInto(earlier, "x");
        earlier.editBox().replaceSelection("漢汉");
        held = earlier.program.store.textOf(0).utf8();
        earlier.crash();
    }
    ASSERT_NE(held.find("汉"), std::string::npos);
    answer({Answer::Yes});
    start();
    ASSERT_EQ(program.store.extraPages(), 1u);
    EXPECT_EQ(program.store.textOf(1).encoding(), platform::Encoding::Big5);
    EXPECT_EQ(window->encodingPane->text(), "Big5");
    EXPECT_EQ(program.store.textOf(1).utf8(), held);
    EXPECT_EQ(bytesOf(path), big5);

    // Recorded anew from the page's own form, it comes back the same once more.
    QTRY_COMPARE(recordedFiles().size(), 2);
    window.reset();
    EarlierProgram next(folder.path(), {}, {Answer::Yes});
    ASSERT_EQ(next.program.store.extraPages(), 1u);
    EXPECT_EQ(next.program.store.textOf(1).encoding(), platform::Encoding::Big5);
    EXPECT_EQ(next.program.store.textOf(1).utf8(), held);
}

TEST_F(Recovery, LaterKeepsEverythingAndDiscardAsksOnceMore) {
    const QString path = file("a.txt", "abc");
    {
        EarlierProgram earlier(folder.path(), {path});
        typeInto(earlier, "x");
        earlier.crash();
    }
    // 以后再说 (Escape answers it too), and 丢弃 taken back: offered again at each start.
    const std::vector<std::vector<Answer>> keep = {
        {Answer::Cancel}, {Answer::No, Answer::No}, {Answer::No, Answer::Cancel}};
    for (const auto& answers : keep) {
        EarlierProgram between(folder.path(), {}, answers);
        EXPECT_TRUE(between.ui.answers.empty());
        EXPECT_EQ(between.program.store.extraPages(), 0u);
        between.crash();
    }
    EXPECT_EQ(bytesOf(path), "abc");
    answer({Answer::No, Answer::Yes});
    start();
    ASSERT_EQ(ui.asked.size(), 2u);
    EXPECT_EQ(ui.asked[1].message.title, "丢弃未保存的页面");
    EXPECT_EQ(program.store.extraPages(), 0u);
    EXPECT_EQ(programFolders().size(), 1); // this program's own
    EXPECT_EQ(bytesOf(path), "abc");
}

TEST_F(Recovery, RecordedPagesGoWhenSavedClosedOrNoLongerChanged) {
    const QString path = file("a.txt", "abc");
    start({path});
    EXPECT_TRUE(recordedFiles().isEmpty()); // nothing before the first change
    type("x");
    QTRY_COMPARE(recordedFiles().size(), 2);
    save();
    QTRY_COMPARE(recordedFiles().size(), 0);
    EXPECT_EQ(bytesOf(path), "xabc");
    type("y"); // after a save, the next change is recorded afresh
    QTRY_COMPARE(recordedFiles().size(), 2);
    QTest::keyClick(&editBox(), Qt::Key_Backspace);
    ASSERT_EQ(pageBytes(0), "xabc");
    close(); // its text is its file's again: closed without a question
    QTRY_COMPARE(recordedFiles().size(), 0);

    newPage();
    type("new");
    QTRY_COMPARE(recordedFiles().size(), 2);
    answer({Answer::No}); // not saved
    close();
    QTRY_COMPARE(recordedFiles().size(), 0);

    // Ended by the user (the review's No): nothing is left behind.
    newPage();
    type("z");
    QTRY_COMPARE(recordedFiles().size(), 2);
    answer({Answer::No});
    window->close();
    window.reset();
    EXPECT_TRUE(programFolders().isEmpty()) << programFolders().join(",").toStdString();
}

TEST_F(Recovery, OnlyFoldersOfProgramsThatAreGoneAreOffered) {
    auto running = std::make_unique<EarlierProgram>(folder.path());
    typeInto(*running, "live");
    start(); // no question: the other program still runs
    EXPECT_FALSE(wasAsked(kTitle));
    EXPECT_EQ(programFolders().size(), 2);
    running->crash();
    window.reset(); // gone too, with nothing unsaved
    EarlierProgram next(folder.path(), {}, {Answer::Yes});
    ASSERT_EQ(next.program.store.extraPages(), 1u);
    EXPECT_EQ(next.program.store.textOf(1).bytes(), "live");
    QTRY_COMPARE(programFolders().size(), 1);
}

// A conversion that changes no character still changes the bytes a save writes: recorded
// after typing into the page, it comes back with the page, as does undoing it.
TEST_F(Recovery, PagesComeBackInTheEncodingTheyWereConvertedTo) {
    using platform::Encoding;
    const struct {
        const char* name;
        std::string bytes;
        std::vector<const char*> conversions;
        bool undoLast;
        Encoding expected;
    } cases[] = {
        {"ASCII GBK to UTF-8", "ab\r\n", {"UTF-8"}, false, Encoding::Utf8},
        {"GBK to UTF-16 LE", "\xD6\xD0\xCE\xC4", {"UTF-16 LE"}, false, Encoding::Utf16Le},
        {"UTF-16 LE to BE", std::string("\xFF\xFE\x2D\x4E", 4), {"UTF-16 BE"}, false, Encoding::Utf16Be},
        {"UTF-8 to UTF-16 BE, to GBK, GBK undone",
         "\xE4\xB8\xAD",
         {"UTF-16 BE", "GBK"},
         true,
         Encoding::Utf16Be},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = file("page.txt", c.bytes);
        std::string held;
        {
            EarlierProgram earlier(folder.path(), {path});
            typeInto(earlier, "x");
            for (const char* to : c.conversions)
                earlier.window->action(to, earlier.window->menu("转换为"))->trigger();
            if (c.undoLast) earlier.window->action("撤消(&Z)")->trigger();
            ASSERT_EQ(earlier.program.store.textOf(0).encoding(), c.expected);
            held = earlier.program.store.textOf(0).bytes();
            earlier.crash();
        }
        EarlierProgram next(folder.path(), {}, {Answer::Yes});
        ASSERT_EQ(next.program.store.extraPages(), 1u);
        const platform::PageText& back = next.program.store.textOf(1);
        EXPECT_EQ(back.encoding(), c.expected);
        EXPECT_EQ(back.bytes(), held);
        next.crash();
        QDir(recoveryFolder()).removeRecursively();
    }
}

// A journal grown past its page gets a fresh base, copied a slice at a time between events;
// edits made meanwhile, inside the part copied or after it, are neither lost nor counted twice.
TEST_F(Recovery, AFreshBaseTakesTheEditsMadeWhileItIsCopied) {
    std::string held;
    qint64 largestBase = 0;
    {
        EarlierProgram earlier(folder.path());
        platform::EditBox& box = earlier.editBox();
        const auto typeAt = [&](long at, const char* text) {
            box.SendScintilla(QsciScintillaBase::SCI_GOTOPOS, static_cast<unsigned long>(at));
            typeInto(earlier, text);
        };
        std::string big;
        for (int line = 0; big.size() < (std::size_t(9) << 20); ++line)
            big += "line " + std::to_string(line) + "\r\n";
        box.SendScintilla(QsciScintillaBase::SCI_ADDTEXT, static_cast<unsigned long>(big.size()), big.data());
        typeAt(0, "a"); // the journal is larger than the page: a fresh base begins
        QCoreApplication::processEvents();
        typeAt(5, "b"); // inside the part copied
        typeAt(static_cast<long>(big.size()) - 3, "c");
        QTest::qWait(300); // the copy ends
        typeAt(1, "d");
        held = earlier.program.store.textOf(0).bytes();
        earlier.crash();
        for (const QString& f : recordedFiles())
            if (f.endsWith(".base"))
                largestBase = std::max(largestBase, QFileInfo(recoveryFolder() + "/" + f).size());
    }
    // The base holds everything up to the last keystroke, which the journal holds.
    EXPECT_EQ(largestBase, static_cast<qint64>(held.size()) - 1);
    EarlierProgram next(folder.path(), {}, {Answer::Yes});
    ASSERT_EQ(next.program.store.extraPages(), 1u);
    EXPECT_TRUE(next.program.store.textOf(1).bytes() == held);
}
