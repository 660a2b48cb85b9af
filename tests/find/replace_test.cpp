// Replacing on the real main window: the bytes that reach the disk after "replace all" in GBK
// and UTF-8 pages, one undo taking it all back, replacing one match at a time, every page at
// once, and a long job's progress and cancellation.
#include "find/find_fixture.h"
#include "find/replace_job.h"

#include <QTest>

using platform::Answer;
using testing_support::FindFixture;

namespace {

class Replacing : public FindFixture {
  protected:
    void save() { window->action("保存文件(&S)")->trigger(); }
    void undo() { window->action("撤消(&Z)", window->menu("编辑(&B)"))->trigger(); }
    void replaceAll(const Fields& fields) {
        find::FindWindow& w = openReplace();
        fill(w, fields);
        click(w.按钮_全部替换);
        awaitJob();
    }
};

// A GBK file with bytes of no character (0x80, 0xFF, 0x81 before a line end, C3 and 80 kept
// apart by a blank) and every kind of line end; a UTF-8 file with the same line ends and a
// character cut short at its end.
const std::string kGbk = "\xd6\xd0\xce\xc4 cat\x80\r\nCat\xff\rcat dog concat\ncat \x81\r\n\xc3 \x80";
const std::string kUtf8 = "\xe4\xb8\xad\xe6\x96\x87 cat\r\nCat\rcat dog concat\ncat \xc3\xa9\r\nend\xe4\xb8";

} // namespace

TEST_F(Replacing, ReplaceAllChangesTheMatchesAndNoOtherByteOnDisk) {
    const struct {
        const char* what;
        Fields fields;
        std::string gbk, utf8; // the files once saved
    } cases[] = {
        {"plain text, any case",
         {"cat", "dog"},
         "\xd6\xd0\xce\xc4 dog\x80\r\ndog\xff\rdog dog condog\ndog \x81\r\n\xc3 \x80",
         "\xe4\xb8\xad\xe6\x96\x87 dog\r\ndog\rdog dog condog\ndog \xc3\xa9\r\nend\xe4\xb8"},
        {"matching case, into Chinese",
         {"cat", "猫", true},
         "\xd6\xd0\xce\xc4 \xc3\xa8\x80\r\nCat\xff\r\xc3\xa8 dog con\xc3\xa8\n\xc3\xa8 \x81\r\n\xc3 \x80",
         "\xe4\xb8\xad\xe6\x96\x87 \xe7\x8c\xab\r\nCat\r\xe7\x8c\xab dog con\xe7\x8c\xab\n\xe7\x8c\xab "
         "\xc3\xa9\r\nend"
         "\xe4\xb8"},
        {"whole words",
         {"cat", "X", false, true},
         "\xd6\xd0\xce\xc4 X\x80\r\nX\xff\rX dog concat\nX \x81\r\n\xc3 \x80",
         "\xe4\xb8\xad\xe6\x96\x87 X\r\nX\rX dog concat\nX \xc3\xa9\r\nend\xe4\xb8"},
        {"groups by $ and by \\",
         {"(c)(a)t", "$2\\1", false, false, true},
         "\xd6\xd0\xce\xc4 ac\x80\r\naC\xff\rac dog conac\nac \x81\r\n\xc3 \x80",
         "\xe4\xb8\xad\xe6\x96\x87 ac\r\naC\rac dog conac\nac \xc3\xa9\r\nend\xe4\xb8"},
        {"empty matches at every line start",
         {"^", "> ", false, false, true},
         "> \xd6\xd0\xce\xc4 cat\x80\r\n> Cat\xff\r> cat dog concat\n> cat \x81\r\n> \xc3 \x80",
         "> \xe4\xb8\xad\xe6\x96\x87 cat\r\n> Cat\r> cat dog concat\n> cat \xc3\xa9\r\n> end\xe4\xb8"},
        {"a match across a line end",
         {"t\\R", "T|", false, false, true},
         "\xd6\xd0\xce\xc4 cat\x80\r\nCat\xff\rcat dog concaT|cat \x81\r\n\xc3 \x80",
         "\xe4\xb8\xad\xe6\x96\x87 caT|CaT|cat dog concaT|cat \xc3\xa9\r\nend\xe4\xb8"},
        {"deleting, also between bytes of no character",
         {" ", ""},
         "\xd6\xd0\xce\xc4"
         "cat\x80\r\nCat\xff\rcatdogconcat\ncat\x81\r\n\xc3\x80",
         "\xe4\xb8\xad\xe6\x96\x87"
         "cat\r\nCat\rcatdogconcat\ncat\xc3\xa9\r\nend\xe4\xb8"},
    };
    int n = 0;
    for (const auto& c : cases) {
        for (const bool utf8 : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (utf8 ? " (UTF-8)" : " (GBK)"));
            const QString path = file(QString("page%1.txt").arg(n++), utf8 ? kUtf8 : kGbk);
            openChosen({path});
            ASSERT_EQ(program.store.textOf(tabs().current()).encoding(),
                      utf8 ? platform::Encoding::Utf8 : platform::Encoding::CodePage);
            replaceAll(c.fields);
            save();
            EXPECT_EQ(bytesOf(path), utf8 ? c.utf8 : c.gbk);
            EXPECT_EQ(bytesOf(path), pageBytes(tabs().current())) << "the page holds what was saved";
        }
    }
}

TEST_F(Replacing, OneUndoTakesBackAReplaceAllByteForByte) {
    const struct {
        std::string original;
        const char* replaced; // every "cat" and blank, CR and LF, and the blank typed
    } cases[] = {{kGbk, "已替换 17 处"}, {kUtf8, "已替换 16 处"}};
    for (const auto& c : cases) {
        const QString path = file("undo.txt", c.original);
        openChosen({path});
        type("typed ");
        const std::string typed = pageBytes(tabs().current());
        replaceAll({"cat|\\s", "", false, false, true});
        EXPECT_EQ(reported(), c.replaced);
        EXPECT_NE(pageBytes(tabs().current()), typed);
        undo();
        EXPECT_EQ(pageBytes(tabs().current()), typed) << "one step";
        // The library's redo key plays it forth again; undo brings it back once more.
        QTest::keyClick(&editBox(), Qt::Key_Y, Qt::ControlModifier);
        EXPECT_EQ(pageBytes(tabs().current()).find("cat"), std::string::npos);
        undo();
        undo();
        EXPECT_EQ(pageBytes(tabs().current()), c.original) << "the typing was the step before";
        window->action("关闭本页(&W)", window->标签选项)->trigger();
    }
}

TEST_F(Replacing, ReplaceFindsThenReplacesOneMatchAtATime) {
    show("one cat, two cats, cat");
    find::FindWindow& w = openReplace();
    fill(w, {"cat", "dog", true, true});
    click(w.按钮_替换); // the selection is no match: the first one is selected
    EXPECT_EQ(editBox().utf8(), "one cat, two cats, cat");
    EXPECT_EQ(selection(), std::make_pair(4L, 7L));
    click(w.按钮_替换); // replaced, and the next whole word selected
    EXPECT_EQ(editBox().utf8(), "one dog, two cats, cat");
    EXPECT_EQ(selection(), std::make_pair(19L, 22L));
    click(w.按钮_替换);
    EXPECT_EQ(editBox().utf8(), "one dog, two cats, dog");
    EXPECT_EQ(reported(), "找不到“cat”") << "no whole word left";
    undo();
    EXPECT_EQ(editBox().utf8(), "one dog, two cats, cat") << "each replacement is its own step";

    // Upwards, the search goes on before what was put in.
    show("aa aa");
    fill(w, {"a+", "$0a", true, false, true, true, true});
    select(5, 3);
    click(w.按钮_替换);
    EXPECT_EQ(editBox().utf8(), "aa aaa");
    EXPECT_EQ(selection(), std::make_pair(0L, 2L));
}

TEST_F(Replacing, EveryPageAtOnceAsksFirstAndSavesNothing) {
    const QString a = file("a.txt", kGbk), b = file("b.txt", kUtf8);
    openChosen({a, b});
    window->action("新建文件(&N)")->trigger(); // a third page without "cat"
    type("nothing here");
    answer({Answer::No});
    replaceAll({"cat", "dog", false, false, false, true, false, true});
    ASSERT_EQ(ui.messages().size(), 1u);
    EXPECT_EQ(ui.messages()[0].text, "在全部 3 个页面中替换？");
    EXPECT_EQ(ui.messages()[0].buttons, platform::Buttons::YesNo);
    EXPECT_EQ(pageBytes(0), kGbk) << "No replaces nothing";

    answer({Answer::Yes});
    replaceAll({"cat", "dog", false, false, false, true, false, true});
    EXPECT_EQ(reported(), "已在 2 个页面中替换 10 处");
    EXPECT_EQ(pageBytes(0), "\xd6\xd0\xce\xc4 dog\x80\r\ndog\xff\rdog dog condog\ndog \x81\r\n\xc3 \x80");
    EXPECT_EQ(pageBytes(1),
              "\xe4\xb8\xad\xe6\x96\x87 dog\r\ndog\rdog dog condog\ndog \xc3\xa9\r\nend\xe4\xb8");
    EXPECT_EQ(pageBytes(2), "nothing here");
    EXPECT_EQ(bytesOf(a), kGbk) << "replacing saves nothing";
    EXPECT_EQ(bytesOf(b), kUtf8);
    // The pages now differ from their files: the review would ask about both.
    tabs().setCurrent(1);
    undo();
    EXPECT_EQ(pageBytes(1), kUtf8) << "each page has its own undo step";
    EXPECT_NE(pageBytes(0), kGbk);
}

TEST_F(Replacing, ALongJobShowsItsProgressAndCancelledLeavesThePageAsItWas) {
    std::string text;
    for (int i = 0; i < 150'000; ++i)
        text += "ab\x80\r\n";
    show(text);
    find::FindWindow& w = openReplace();
    fill(w, {"b", "xyz"});
    click(w.按钮_全部替换);
    ASSERT_TRUE(finder().job);
    EXPECT_TRUE(w.进度条_替换->isVisible());
    EXPECT_TRUE(w.按钮_取消->isVisible());
    EXPECT_FALSE(w.按钮_全部替换->isEnabled());
    // A few slices run between events; typing meanwhile changes nothing.
    int slices = 0;
    while (finder().job->progress() < 500 && slices++ < 100)
        QCoreApplication::processEvents();
    ASSERT_TRUE(finder().job) << "still running";
    EXPECT_GT(w.进度条_替换->value(), 0);
    type("typed");
    click(w.按钮_取消);
    awaitJob();
    EXPECT_EQ(reported(), "已取消替换，文本没有改动");
    EXPECT_FALSE(w.进度条_替换->isVisible());
    EXPECT_TRUE(w.按钮_全部替换->isEnabled());
    EXPECT_EQ(pageBytes(0), text);
    type("Z");
    EXPECT_EQ(pageBytes(0).substr(0, 1), "Z") << "the page takes typing again";

    // Closing the window cancels too: its progress would be out of sight.
    const std::string typed = pageBytes(0);
    click(w.按钮_全部替换);
    ASSERT_TRUE(finder().job);
    QCoreApplication::processEvents();
    w.close();
    awaitJob();
    EXPECT_FALSE(finder().job);
    EXPECT_EQ(pageBytes(0), typed);
    EXPECT_EQ(statusMessage(), "已取消替换，文本没有改动");
}

TEST_F(Replacing, AReplacementReferringToAMissingGroupIsReported) {
    show("abc");
    find::FindWindow& w = openReplace();
    fill(w, {"(b)", "$2", false, false, true});
    click(w.按钮_全部替换);
    EXPECT_EQ(reported(), "替换为中的 $2 没有对应的分组");
    EXPECT_EQ(w.标签_结果->styleSheet(), "color: #c00000;");
    EXPECT_EQ(editBox().utf8(), "abc");
    EXPECT_FALSE(finder().job);
}

TEST_F(Replacing, AFileWithAZeroByteKeepsEveryByteWhenSaved) {
    const QString path = file("zero.txt", std::string("cat\r\n\0cat", 9));
    openChosen({path});
    replaceAll({"cat", "dog"});
    save();
    EXPECT_EQ(bytesOf(path), std::string("dog\r\n\0dog", 9));
}