// Opening files: the open dialog, the command line and drops.
#include "app/opening.h"
#include "support/app_fixture.h"
#include "support/non_regular_files.h"

#include <QTest>

#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <functional>

using platform::Answer;
using testing_support::AppFixture;

namespace {

// SetUp starts the program before each test; the CommandLine tests instead call start with their
// own arguments.
class Opening : public AppFixture {
  protected:
    void SetUp() override { start(); }

    // A drop as the window system delivers it: the drag enters the edit box, then drops.
    // A drag whose source proposes a move, as a drag of selected text does.
    template <typename Event> struct MoveProposed : Event {
        explicit MoveProposed(const QMimeData* data)
            : Event(QPoint(10, 10), Qt::MoveAction | Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier) {
            this->m_defaultAction = Qt::MoveAction;
        }
    };

    // The box takes a copy only, so the source never deletes what was dragged.
    void drop(QMimeData* data) {
        MoveProposed<QDragEnterEvent> enter(data);
        QApplication::sendEvent(editBox().viewport(), &enter);
        EXPECT_TRUE(enter.isAccepted());
        EXPECT_EQ(enter.dropAction(), Qt::CopyAction);
        MoveProposed<QDropEvent> event(data);
        QApplication::sendEvent(editBox().viewport(), &event);
        EXPECT_TRUE(event.isAccepted());
        EXPECT_EQ(event.dropAction(), Qt::CopyAction);
        // The events do not own the data, so it is deleted here after both have been sent.
        delete data;
    }
    void dropText(const QString& text) {
        auto* data = new QMimeData;
        data->setText(text);
        drop(data);
    }
    void dropFiles(const QStringList& paths) {
        auto* data = new QMimeData;
        QList<QUrl> urls;
        for (const QString& p : paths)
            urls << QUrl::fromLocalFile(p);
        data->setUrls(urls);
        drop(data);
    }
    // The progress bar's positions while an opening runs.
    std::vector<int> progressDuring(const std::function<void()>& f) {
        std::vector<int> seen;
        auto c =
            QObject::connect(window->进度条, &QProgressBar::valueChanged, [&](int v) { seen.push_back(v); });
        f();
        // Disconnecting stops later changes from writing to seen once it no longer exists.
        QObject::disconnect(c);
        return seen;
    }
};

} // namespace

TEST_F(Opening, IntoTheEmptyFirstPageThenOnNewTabs) {
    const QString a = file("a.txt", "alpha"), b = file("b.txt", "beta"), c = file("c.txt", "gamma");
    openChosen({a});
    ASSERT_EQ(tabs().count(), 1) << "one file into an empty first page makes no new tab";
    EXPECT_EQ(uni(tabs().label(0)), "a.txt...");
    EXPECT_EQ(tabs().tip(0), "a.txt");
    EXPECT_EQ(editBox().utf8(), "alpha");
    // firstPagePath holds the first page's file, and pagePaths holds the tabs after it, so
    // pagePaths[i] is tab i + 1.
    EXPECT_EQ(program.store.firstPagePath, a);

    openChosen({b, c, a});
    ASSERT_EQ(tabs().count(), 4) << "with text on the first page every file gets a tab, an open one again";
    // a, opened a second time, gets a tab of its own, tab 3, which is shown.
    EXPECT_EQ(tabs().current(), 3);
    EXPECT_EQ(editBox().utf8(), "alpha");
    EXPECT_EQ(pageBytes(1), "beta");
    EXPECT_EQ(program.store.pagePaths, (std::vector<QString>{b, c, a}));
    EXPECT_EQ(program.store.pageColors[0], gbk("0；32768"));
    EXPECT_EQ(pane(0), "总数:4篇 当前:第4篇");
    EXPECT_EQ(window->windowTitle(), "汀页本  " + a);
    // After the opening the queue and its counters are back to empty and zero.
    EXPECT_TRUE(program.filesToOpen.empty());
    EXPECT_EQ(program.filesToOpenGiven, 0);
    EXPECT_EQ(program.firstFileTaken, 0);
    EXPECT_FALSE(window->进度条->isVisible());

    const auto& request = ui.asked.back().file;
    EXPECT_EQ(request.kind, platform::FileDialogKind::OpenMany);
    EXPECT_EQ(request.title, "请选择要打开的文本文件，可以同时选择其他文件打开！");
    // Each description is followed by its patterns, and every field ends with |.
    EXPECT_EQ(request.filter, "文本文件(*.txt)|*.txt;*.TXT|配置文件(*.ini)|*.ini;*.INI|所有文件(*.*)|*.*|");
    EXPECT_EQ(request.filterIndex, 1);
    EXPECT_EQ(request.directory, folder.path());
}

// A file that fills the empty first page while another page is shown is shown at once.
TEST_F(Opening, AFileThatFillsTheFirstPageIsShown) {
    window->action("新建文件(&N)")->trigger();
    window->action("新建文件(&N)")->trigger();
    ASSERT_EQ(tabs().current(), 2);
    const QString a = file("a.txt", "alpha");
    openChosen({a});
    ASSERT_EQ(tabs().count(), 3);
    // Filling page 0 switches the shown tab from 2 to 0.
    EXPECT_EQ(tabs().current(), 0);
    EXPECT_EQ(editBox().utf8(), "alpha");
    EXPECT_EQ(window->windowTitle(), "汀页本  " + a);
}

TEST_F(Opening, AFirstPageEmptiedByTheUserKeepsItsFile) {
    const QString a = file("a.txt", "alpha");
    openChosen({a});
    window->action("全选(&A)")->trigger();
    window->action("删除(&D)")->trigger();
    ASSERT_EQ(pageBytes(0), "");
    openChosen({file("b.txt", "beta")});
    ASSERT_EQ(tabs().count(), 2) << "the emptied page is not taken for the next file";
    // firstPagePath still names a, though the page is empty.
    EXPECT_EQ(program.store.firstPagePath, a);
    EXPECT_EQ(pageBytes(1), "beta");
}

TEST_F(Opening, ThreeFilesFillTheFirstPageAndTwoTabs) {
    openChosen({file("1.txt", "one"), file("2.txt", "two"), file("3.txt", "three")});
    ASSERT_EQ(tabs().count(), 3);
    EXPECT_EQ(pageBytes(0), "one");
    // Files fill page 0 first and then take one tab each; the last one opened is shown.
    EXPECT_EQ(pageBytes(2), "three");
    EXPECT_EQ(tabs().current(), 2);
    EXPECT_EQ(editBox().utf8(), "three");
}

TEST_F(Opening, CancelledDialogOpensNothing) {
    openChosen({});
    EXPECT_EQ(tabs().count(), 1);
    EXPECT_TRUE(program.filesToOpen.empty());
}

TEST_F(Opening, Labels) {
    // Each label keeps at most 8 GBK bytes of the name and ends in "...". "meeting-notes.txt"
    // keeps "meeting-" and "会议记录.txt" keeps its four two-byte characters. "a会议记录.txt" keeps 1 + 6
    // bytes plus the lead byte of 录, which shows as U+FFFD.
    const struct {
        const char* name;
        const char* label; // shown form; a cut double-byte character shows as U+FFFD
    } cases[] = {
        {"notes", "notes..."},
        {"meeting-notes.txt", "meeting-..."},
        {"会议记录.txt", "会议记录..."},
        {"会议记录2010.txt", "会议记录..."},
        {"a会议记录.txt", "a会议记\uFFFD..."},
        {"12345678", "12345678..."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(uni(app::openedLabel(c.name)), QString::fromUtf8(c.label)) << c.name;
    // The raw label keeps that lone lead byte.
    EXPECT_EQ(app::openedLabel("a会议记录.txt"), gbk("a会议记") + "\xc2...");
    EXPECT_EQ(app::fileNameOf("/docs/a.txt"), "a.txt");
    // A trailing slash is ignored, and a name without a slash is returned whole.
    EXPECT_EQ(app::fileNameOf("/docs/folder/"), "folder");
    EXPECT_EQ(app::fileNameOf("plain"), "plain");
}

TEST_F(Opening, AZeroByteIsPartOfTheText) {
    // The length is given because the literal holds zero bytes, where reading it as a plain char
    // pointer would stop.
    const std::string bytes("before\0after\0", 13);
    openChosen({file("z.txt", bytes)});
    EXPECT_EQ(editBox().utf8(), bytes);
    EXPECT_EQ(pageBytes(0), bytes);
}

TEST_F(Opening, FiveHundredFilesAskFirst) {
    QStringList many;
    for (int i = 0; i < 500; ++i)
        many << QString("/nonexistent/f%1.txt").arg(i);
    answer({Answer::No});
    openChosen(many);
    ASSERT_EQ(ui.messages().size(), 1u);
    const auto m = ui.messages()[0];
    EXPECT_EQ(m.title, "警告！");
    EXPECT_EQ(m.text, "你欲打开的文件过数为：500个\r\n可能导致程序无反应，你确定继续吗？");
    EXPECT_EQ(m.buttons, platform::Buttons::YesNo);
    EXPECT_EQ(m.icon, platform::Icon::Warning);
    EXPECT_EQ(tabs().count(), 1);
    EXPECT_TRUE(program.filesToOpen.empty());
    EXPECT_EQ(program.filesToOpenGiven, 0);

    // After the No, a single file still fills the empty first page.
    openChosen({file("after.txt", "after")});
    EXPECT_EQ(tabs().count(), 1);
    EXPECT_EQ(pageBytes(0), "after");

    many.removeLast();
    openChosen(many); // 499: no question
    // Each of the 499 missing paths still gets a tab: 1 + 499 = 500.
    EXPECT_EQ(tabs().count(), 500);
    EXPECT_EQ(ui.messages().size(), 1u);
}

TEST_F(Opening, ProgressSteps) {
    type("x"); // every file gets a tab of its own
    auto positions = progressDuring([&] { openChosen({"/n/a", "/n/b", "/n/c"}); });
    // Each of the 3 files adds 1000 / 3 = 333, giving 333, 666 and 999, and the bar goes back to 0
    // at the end.
    EXPECT_EQ(positions, (std::vector<int>{333, 666, 999, 0}));

    QStringList many;
    for (int i = 0; i < 1001; ++i)
        many << QString("/n/%1").arg(i);
    // Yes answers the warning that more than 500 files bring.
    answer({Answer::Yes});
    positions = progressDuring([&] { openChosen(many); });
    // With 1001 files, 1000 / 1001 is 0 in integer division, so the bar's value never changes and
    // no signal comes.
    EXPECT_TRUE(positions.empty()) << "with more than 1000 files the step is 0";
    EXPECT_EQ(tabs().count(), 1 + 3 + 1001);
}

TEST_F(Opening, DroppedFilesAndTexts) {
    const QString a = file("a.txt", "dropped");
    dropFiles({a});
    EXPECT_EQ(tabs().count(), 1) << "a drop on the empty first page fills it";
    EXPECT_EQ(pageBytes(0), "dropped");
    dropFiles({a});
    EXPECT_EQ(tabs().count(), 2) << "the same drop again appends a tab";

    dropText("just some words");
    ASSERT_EQ(tabs().count(), 3);
    // A dropped text names no file, so it gets a tab labelled by its first 8 bytes and an empty
    // page, and pagePaths[1], that is tab 2, keeps the text.
    EXPECT_EQ(uni(tabs().label(2)), "just som...");
    EXPECT_EQ(program.store.pagePaths[1], "just some words");
    EXPECT_EQ(pageBytes(2), "");

    const QString b = file("b.txt", "bee"), c = file("c.txt", "sea");
    dropFiles({b, c});
    ASSERT_EQ(tabs().count(), 5);
    EXPECT_EQ(pageBytes(3), "bee");
    EXPECT_EQ(pageBytes(4), "sea");

    dropText(b + "\r\n\r\n" + c + "\r\n"); // an empty line names no file and is left out
    // droppedLines gives b, "" and c; with the empty line left out that is two tabs, 5 and 6, and
    // pagePaths[5] is tab 6.
    ASSERT_EQ(tabs().count(), 7);
    EXPECT_EQ(program.store.pagePaths[5], c);

    auto* link = new QMimeData;
    link->setUrls({QUrl("https://example.org/page")});
    drop(link);
    // A link to no local file is kept as the page's path as it stands.
    EXPECT_EQ(program.store.pagePaths.back(), "https://example.org/page");

    auto* html = new QMimeData;
    html->setHtml("<p>" + b + "</p>");
    drop(html);
    // The HTML's text, the path of b, opens that file.
    EXPECT_EQ(program.store.pagePaths.back(), b);
    EXPECT_EQ(pageBytes(tabs().count() - 1), "bee");
}

TEST_F(Opening, DroppedLines) {
    // A final line end adds no empty line.
    EXPECT_EQ(app::droppedLines("a\r\nb\r\n"), (std::vector<QString>{"a", "b"}));
    // An empty line in the middle is kept here; the dropping is what leaves it out.
    EXPECT_EQ(app::droppedLines("a\r\n\r\nb"), (std::vector<QString>{"a", "", "b"}));
    // CR LF, LF and CR all split lines.
    EXPECT_EQ(app::droppedLines("a\nb\rc"), (std::vector<QString>{"a", "b", "c"}));
    EXPECT_EQ(app::droppedLines("one"), (std::vector<QString>{"one"}));
}

namespace {
class CommandLine : public AppFixture {};
} // namespace

TEST_F(CommandLine, TwoArgumentsFillTheFirstTabAndOneMore) {
    const QString a = file("a.txt", "first"), b = file("b.txt", "second");
    start({a, b});
    ASSERT_EQ(tabs().count(), 2);
    EXPECT_EQ(pageBytes(0), "first");
    EXPECT_EQ(pageBytes(1), "second");
    EXPECT_EQ(tabs().current(), 1);
    EXPECT_EQ(tabs().tip(0), "a.txt");
    EXPECT_TRUE(program.filesToOpen.empty());
}

TEST_F(CommandLine, ALargeFirstFileIsReadWhileTheWindowIsMade) {
    // Large enough to be read on threads of its own: Chinese GBK lines and a long line.
    std::string bytes;
    while (bytes.size() < (std::size_t(3) << 20))
        bytes += gbk("第一行，中文 text\r\n");
    bytes += std::string(20000, 'x');
    const QString big = file("big.txt", bytes), small = file("small.txt", "second");
    program.arguments = QStringList{big, small};
    // Reading starts before start() builds the window, and start() hands the reading to the first
    // page.
    app::startReadingCommandLine(program);
    ASSERT_TRUE(program.firstFileReading);
    EXPECT_EQ(program.firstFileReading->path(), big);
    start({big, small});
    EXPECT_FALSE(program.firstFileReading) << "taken by the first page";
    ASSERT_EQ(tabs().count(), 2);
    EXPECT_TRUE(pageBytes(0) == bytes);
    // The 20000-byte line counts as long.
    EXPECT_TRUE(program.store.textOf(0).hasLongLines());
    EXPECT_EQ(pageBytes(1), "second");
}

TEST_F(CommandLine, OneArgumentRelativeToTheCurrentFolder) {
    file("rel.txt", "relative");
    const QString saved = QDir::currentPath();
    // A relative argument is resolved against the current folder when the program starts; the
    // folder is restored before the checks.
    QDir::setCurrent(folder.path());
    start({"rel.txt"});
    QDir::setCurrent(saved);
    ASSERT_EQ(tabs().count(), 1);
    EXPECT_EQ(editBox().utf8(), "relative");
    EXPECT_EQ(program.store.firstPagePath, folder.path() + "/rel.txt");
    EXPECT_EQ(window->windowTitle(), "汀页本  " + folder.path() + "/rel.txt") << "the caption names the file";
    EXPECT_EQ(pane(1), "标题:rel.txt");
    EXPECT_EQ(pane(2), folder.path() + "/rel.txt");
}

// A folder, a named pipe or a socket is no text file: opened from the dialog, dropped or named
// on the command line, it is named in one message and left out; the files beside it open.
TEST_F(Opening, WhatIsNoRegularFileIsNamedAndLeftOut) {
    testing_support::NonRegularFiles nonRegular;
    const QString pipe = nonRegular.pipe(folder.path() + "/pipe.txt");
    const QString socket = nonRegular.socket(folder.path() + "/s.txt");
    const QString sub = nonRegular.folder(folder.path() + "/sub.txt");
    const QString plain = file("plain.txt", "plain");
    const QStringList refused = {pipe, socket, sub};
    const struct {
        const char* way;
        std::function<void()> open;
    } ways[] = {
        {"the open dialog",
         [&] {
             openChosen({pipe, plain, socket, sub});
         }},
        {"a drop",
         [&] {
             dropFiles({pipe, socket, plain, sub});
         }},
    };
    for (const auto& w : ways) {
        SCOPED_TRACE(w.way);
        const int before = tabs().count();
        // Ok answers the single message that names all the refused paths.
        answer({Answer::Ok});
        w.open();
        ASSERT_FALSE(ui.messages().empty());
        const auto m = ui.messages().back();
        EXPECT_EQ(m.title, "无法打开");
        for (const QString& path : refused)
            EXPECT_TRUE(m.text.contains("不是普通文件：" + path)) << m.text.toStdString();
        EXPECT_EQ(program.store.pathOf(tabs().count() - 1), plain);
        // In the dialog way plain fills the empty first page, so the count stays the same; the
        // drop adds one tab, since the first page by then holds plain.
        EXPECT_LE(tabs().count(), before + 1);
        EXPECT_EQ(pageBytes(tabs().count() - 1), "plain");
    }
    // None of the ways opened the pipe.
    EXPECT_FALSE(nonRegular.pipeWasOpened());
}

TEST_F(CommandLine, WhatIsNoRegularFileIsNamedAndLeftOut) {
    testing_support::NonRegularFiles nonRegular;
    const QString pipe = nonRegular.pipe(folder.path() + "/pipe.txt");
    const QString plain = file("plain.txt", "plain");
    answer({Answer::Ok});
    start({pipe, plain});
    ASSERT_EQ(ui.messages().size(), 1u);
    // Only the pipe is refused, so the message names it alone.
    EXPECT_EQ(ui.messages()[0].text, "不是普通文件：" + pipe);
    EXPECT_EQ(tabs().count(), 1);
    EXPECT_EQ(program.store.firstPagePath, plain);
    EXPECT_EQ(pageBytes(0), "plain");
    EXPECT_FALSE(nonRegular.pipeWasOpened());
}
