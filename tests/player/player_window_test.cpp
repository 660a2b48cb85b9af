// PlayerWindow on the real MainWindow: its layout, the playlist, the settings tab and the
// close question.
#include "app/frame.h"
#include "player_fixture.h"

#include <QApplication>
#include <QKeyEvent>
#include <QRegularExpression>
#include <QTest>

using player::ParallelLists;
using player::PlayerWindow;
using testing_support::PlayerFixture;

namespace {

class PlayerWindowTest : public PlayerFixture {
  protected:
    void SetUp() override {
        PlayerFixture::SetUp();
        // PlayerStartTest sets settingsFirst in its constructor, which runs before SetUp, so those
        // tests write settings and then call start() themselves.
        if (!settingsFirst) start();
    }
    bool settingsFirst = false;

    // Adds paths to the playlist as chosen in the add-files dialog.
    void add(PlayerWindow& w, const QStringList& paths) {
        // choose() queues the dialog's answer. An empty list stands for a cancelled dialog, as
        // used further down.
        choose(paths);
        w.图形按钮_打开文件->click();
    }
    void pressDelete(QListWidget* list) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
        QApplication::sendEvent(list, &press);
    }
    // Index i of the name list names the file at index i of the path list.
    void expectParallel(const QListWidget* names, const QListWidget* paths) {
        // Counts are compared first because the loop indexes both lists. Then each path must end
        // with its name, e.g. /m/b.mp3 with b.mp3.
        ASSERT_EQ(names->count(), paths->count());
        for (int i = 0; i < names->count(); ++i)
            EXPECT_TRUE(paths->item(i)->text().endsWith("/" + names->item(i)->text())) << i;
    }
    QAction* item(QMenu* menu, const QString& caption) {
        for (QAction* a : menu->actions())
            if (a->text() == caption) return a;
        // An unknown caption records a failure and returns null.
        ADD_FAILURE() << "no menu item " << caption.toStdString();
        return nullptr;
    }
    // Deletes objects queued with deleteLater, such as a player window after its close.
    static void runDeferredDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
};

class PlayerStartTest : public PlayerWindowTest {
  protected:
    // Set in the constructor because SetUp reads it.
    PlayerStartTest() { settingsFirst = true; }
};

} // namespace

TEST_F(PlayerWindowTest, LaidOutAsItsPictureOverMainWindow) {
    PlayerWindow& w = open();
    EXPECT_EQ(w.windowTitle(), "MP3播放器");
    EXPECT_EQ(w.size(), QSize(520, 330));
    EXPECT_TRUE(w.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_EQ(w.parentWidget(), window.get()) << "owned by MainWindow, which it stays above";
    EXPECT_EQ(w.pos(), app::centredPosition(w.frameGeometry(), window->frameGeometry(), 10));
    // The outline: the picture's magenta corners lie outside, the record and the panel inside.
    const QRegion outline = w.mask();
    // Sample points: the corners and a spot on the top edge fall outside the mask, while points on
    // the record and the panel fall inside.
    for (QPoint outside : {QPoint(1, 1), QPoint(518, 2), QPoint(1, 328), QPoint(290, 30)})
        EXPECT_FALSE(outline.contains(outside)) << outside.x() << "," << outside.y();
    for (QPoint inside : {QPoint(148, 146), QPoint(148, 22), QPoint(400, 200), QPoint(10, 200)})
        EXPECT_TRUE(outline.contains(inside)) << inside.x() << "," << inside.y();

    // Each geometry is in the parent's coordinates. The name lists sit at negative x over their
    // path lists.
    struct Place {
        const char* name;
        QRect geometry;
    } places[] = {
        {"高级选择夹1", {311, 38, 205, 287}},
        {"图形按钮_关闭", {485, 33, 35, 35}},
        {"图形按钮_频率", {307, 242, 2, 50}},
        {"标签1", {0, 20, 120, 12}},
        {"选择列表框_文件列表1", {-13, 34, 217, 220}},
        {"选择列表框_文件路径1", {0, 59, 203, 146}},
        {"图形按钮_播放2", {0, 256, 30, 30}},
        {"图形按钮_播放", {30, 256, 30, 30}},
        {"图形按钮_暂停", {30, 256, 30, 30}},
        {"图形按钮_播放1", {60, 256, 30, 30}},
        {"图形按钮_播放3", {90, 256, 30, 30}},
        {"图形按钮_打开文件1", {134, 255, 30, 30}},
        {"图形按钮_打开文件", {176, 257, 30, 30}},
        {"标签2", {0, 20, 120, 12}},
        {"选择列表框_文件列表", {-12, 34, 217, 220}},
        {"选择列表框_文件路径", {0, 162, 203, 81}},
        {"图片框_搜索", {58, 99, 100, 100}},
        {"驱动器框", {1, 261, 157, 20}},
        {"图形按钮_搜索", {171, 257, 30, 30}},
        {"标签4", {0, 20, 120, 12}},
        {"编辑框_音乐文件夹", {0, 37, 164, 20}},
        {"图形按钮_文件夹", {169, 31, 30, 30}},
        {"标签5", {0, 66, 161, 12}},
        {"编辑框_背景音乐", {0, 84, 164, 20}},
        {"图形按钮_文件夹1", {169, 78, 30, 30}},
        {"选择框_启动是播放", {0, 121, 152, 13}},
    };
    for (const Place& place : places) {
        auto* control = w.findChild<QWidget*>(place.name);
        ASSERT_NE(control, nullptr) << place.name;
        EXPECT_EQ(control->geometry(), place.geometry) << place.name;
    }
    // The play button covers the pause button; the lists of paths lie under the lists of names.
    QObjectList order = w.图形按钮_播放->parent()->children();
    EXPECT_GT(order.indexOf(w.图形按钮_播放), order.indexOf(w.图形按钮_暂停));
    EXPECT_GT(order.indexOf(w.选择列表框_文件列表1), order.indexOf(w.选择列表框_文件路径1));
    order = w.选择列表框_文件列表->parent()->children();
    EXPECT_GT(order.indexOf(w.选择列表框_文件列表), order.indexOf(w.选择列表框_文件路径));
    EXPECT_TRUE(w.图形按钮_播放->isVisible());
    EXPECT_FALSE(w.图片框_搜索->isVisibleTo(&w));
    EXPECT_TRUE(w.图形按钮_频率->isHidden()) << "shown with the toolbar's picture when music plays";
    EXPECT_TRUE(w.时钟1->isRunning());
    EXPECT_EQ(w.时钟1->period(), 100);

    // Tabs, captions and menus, every text Chinese.
    EXPECT_EQ(w.高级选择夹1->current(), 0);
    // shown first holds the tab captions, then gains the labels and the check box for the letter
    // check below.
    QStringList shown;
    for (int i = 0; i < w.高级选择夹1->tabBar()->count(); ++i)
        shown << w.高级选择夹1->tabBar()->tabText(i);
    EXPECT_EQ(shown, QStringList({"播放列表", "磁盘搜索", "设置"}));
    for (QLabel* label : w.findChildren<QLabel*>())
        shown << label->text();
    shown << w.选择框_启动是播放->text();
    QStringList captions;
    // Menu captions in order, with separators as "-": the playlist menu first, then the
    // right-click menu.
    for (QMenu* menu : {w.播放列表, w.右键菜单})
        for (QAction* a : menu->actions())
            captions << (a->isSeparator() ? "-" : a->text());
    EXPECT_EQ(captions, QStringList({"播放(&B)", "-", "停止(&T)", "-", "背景(&B)", "-", "删除(&Del)", "-",
                                     "清空(&Q)", "添加(&T)", "-", "背景(&B)", "-", "删除(&Del)"}));
    EXPECT_EQ(w.播放列表->title(), "播放列表(&L)");
    // Each text, with MP3 removed, may hold no Latin letter, so e.g. MP3播放器 passes.
    for (const QString& text : shown)
        EXPECT_FALSE(QString(text).remove("MP3").contains(QRegularExpression("[A-Za-z]")))
            << text.toStdString();
    for (QWidget* button : w.findChildren<platform::PictureButton*>())
        EXPECT_EQ(button->cursor().shape(), Qt::PointingHandCursor) << button->objectName().toStdString();
}

TEST_F(PlayerWindowTest, HiddenByItsButtonAndBroughtBackWithItsPlaylist) {
    PlayerWindow& w = open();
    add(w, {"/music/a.mp3"});
    // Hiding does not close, so the playlist survives.
    w.图形按钮_打开文件1->click();
    EXPECT_FALSE(w.isVisible());
    // open() returns the same window object instead of making a new one.
    EXPECT_EQ(&open(), &w);
    EXPECT_TRUE(w.isVisible());
    answer({platform::Answer::No});
    QTest::keyClick(&w, Qt::Key_Escape); // Esc asks, as the close button does
    EXPECT_EQ(ui.messages().back().title, "关闭MP3播放器");
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(texts(w.选择列表框_文件列表1), QStringList({"a.mp3"}));
    open(); // already shown: still the one window
    // Exactly one PlayerWindow under MainWindow after opening twice.
    EXPECT_EQ(window->findChildren<PlayerWindow*>().size(), 1);
}

TEST_F(PlayerWindowTest, AddedFilesGoToBothListsInTheDialogsOrder) {
    PlayerWindow& w = open();
    // The duplicate path and the upper-case extension are kept, in the dialog's order.
    add(w, {"/music/b.mp3", "/other/a.MP3", "/music/b.mp3"});
    EXPECT_EQ(texts(w.选择列表框_文件列表1), QStringList({"b.mp3", "a.MP3", "b.mp3"}));
    EXPECT_EQ(texts(w.选择列表框_文件路径1), QStringList({"/music/b.mp3", "/other/a.MP3", "/music/b.mp3"}));
    const platform::FileDialogRequest& asked = ui.asked.back().file;
    EXPECT_EQ(asked.kind, platform::FileDialogKind::OpenMany);
    EXPECT_EQ(asked.title, "请选择你要打开的MP3文件，支持多选！");
    EXPECT_EQ(asked.filter, "音频文件(*.mp3)|*.mp3;*.MP3|所有文件(*.*)|*.*|");
    EXPECT_EQ(asked.directory, QDir::homePath()) << "no music folder chosen yet, no folder used before";

    add(w, {}); // cancelled
    EXPECT_EQ(w.选择列表框_文件列表1->count(), 3);

    // Queues the folder the next folder dialog returns. 图形按钮_文件夹 stores it, and the next add-files
    // dialog starts there.
    ui.folders.push_back("/srv/音乐");
    w.图形按钮_文件夹->click();
    add(w, {"/srv/音乐/歌.mp3"});
    EXPECT_EQ(ui.asked.back().file.directory, "/srv/音乐");
    expectParallel(w.选择列表框_文件列表1, w.选择列表框_文件路径1);
}

TEST_F(PlayerWindowTest, DeleteAndClearKeepTheListsParallel) {
    PlayerWindow& w = open();
    add(w, {"/m/a.mp3", "/m/b.mp3", "/m/a.mp3", "/m/c.mp3"});
    QListWidget* names = w.选择列表框_文件列表1;

    pressDelete(names); // nothing selected: nothing removed
    EXPECT_EQ(names->count(), 4);
    names->setCurrentRow(2); // the second a.mp3
    pressDelete(names);
    // Row 2 went, not the first a.mp3: deletion goes by row, not by name.
    EXPECT_EQ(texts(w.选择列表框_文件路径1), QStringList({"/m/a.mp3", "/m/b.mp3", "/m/c.mp3"}));
    expectParallel(names, w.选择列表框_文件路径1);

    names->setCurrentRow(0);
    // The menu's 删除 acts on the current row, as the Delete key does.
    item(w.播放列表, "删除(&Del)")->trigger();
    EXPECT_EQ(texts(names), QStringList({"b.mp3", "c.mp3"}));
    expectParallel(names, w.选择列表框_文件路径1);

    item(w.播放列表, "清空(&Q)")->trigger();
    EXPECT_EQ(names->count(), 0);
    EXPECT_EQ(w.选择列表框_文件路径1->count(), 0);
}

TEST_F(PlayerWindowTest, RightPressPopsTheMenuOnlyOverAListWithItems) {
    PlayerWindow& w = open();
    QListWidget* names = w.选择列表框_文件列表1;
    // Over the empty list no menu pops up.
    QTest::mousePress(names->viewport(), Qt::RightButton, {}, {20, 10});
    EXPECT_FALSE(w.播放列表->isVisible());
    add(w, {"/m/a.mp3", "/m/b.mp3"});
    QTest::mousePress(names->viewport(), Qt::RightButton, {}, {20, 5});
    EXPECT_TRUE(w.播放列表->isVisible());
    // Hidden by hand so the popup does not outlast the test.
    w.播放列表->hide();
}

// The menu acts on the row right-clicked, never on the one selected before; below the last
// row nothing is selected and 删除 removes nothing. The same in the playlist and the results.
TEST_F(PlayerWindowTest, RightPressSelectsTheRowTheMenuActsOn) {
    PlayerWindow& w = open();
    const struct {
        const char* what;
        QListWidget* names;
        QListWidget* paths;
        QMenu* menu;
    } lists[] = {
        {"playlist", w.选择列表框_文件列表1, w.选择列表框_文件路径1, w.播放列表},
        {"results", w.选择列表框_文件列表, w.选择列表框_文件路径, w.右键菜单},
    };
    for (const auto& l : lists) {
        SCOPED_TRACE(l.what);
        // ParallelLists wraps either tab's pair of lists, appending to both and reading the
        // selected path.
        ParallelLists both{l.names, l.paths};
        for (const char* name : {"a.mp3", "b.mp3", "c.mp3"})
            both.append(name, QString("/m/") + name);
        // Row 2 is selected first, so the test can tell that the menu acts on the right-clicked
        // row 0 instead.
        l.names->setCurrentRow(2);
        const QRect first = l.names->visualItemRect(l.names->item(0));
        QTest::mousePress(l.names->viewport(), Qt::RightButton, {}, first.center());
        EXPECT_TRUE(l.menu->isVisible());
        EXPECT_EQ(both.selectedPath(), "/m/a.mp3");
        item(l.menu, "删除(&Del)")->trigger();
        l.menu->hide();
        EXPECT_EQ(texts(l.names), QStringList({"b.mp3", "c.mp3"}));
        expectParallel(l.names, l.paths);

        l.names->setCurrentRow(1);
        const QRect last = l.names->visualItemRect(l.names->item(1));
        // Thirty pixels below the last row is empty space, and pressing there clears the
        // selection.
        QTest::mousePress(l.names->viewport(), Qt::RightButton, {}, last.bottomLeft() + QPoint(20, 30));
        EXPECT_TRUE(l.menu->isVisible());
        EXPECT_EQ(both.selectedPath(), "");
        item(l.menu, "删除(&Del)")->trigger();
        l.menu->hide();
        EXPECT_EQ(texts(l.names), QStringList({"b.mp3", "c.mp3"}));
    }
}

TEST_F(PlayerWindowTest, BackgroundFromAListWritesTheKeyAndShowsIt) {
    PlayerWindow& w = open();
    add(w, {"/m/a.mp3", "/m/歌.mp3"});
    w.选择列表框_文件列表1->setCurrentRow(1);
    item(w.播放列表, "背景(&B)")->trigger();
    // Only the 默认背景音乐 key is written, in GBK with CRLF.
    EXPECT_EQ(settingsBytes(), gbk("[MP3播放器]\r\n默认背景音乐=/m/歌.mp3\r\n"));
    EXPECT_EQ(w.编辑框_背景音乐->text(), "/m/歌.mp3");

    w.选择列表框_文件列表1->clearSelection();
    item(w.播放列表, "背景(&B)")->trigger(); // nothing selected: nothing changes
    EXPECT_EQ(settingsBytes(), gbk("[MP3播放器]\r\n默认背景音乐=/m/歌.mp3\r\n"));
    EXPECT_EQ(w.编辑框_背景音乐->text(), "/m/歌.mp3");

    // The results menu's 背景 writes the same key and replaces the earlier value.
    w.results().append("r.mp3", "/r/r.mp3");
    w.选择列表框_文件列表->setCurrentRow(0);
    item(w.右键菜单, "背景(&B)")->trigger();
    EXPECT_EQ(settingsBytes(), gbk("[MP3播放器]\r\n默认背景音乐=/r/r.mp3\r\n"));
    EXPECT_EQ(w.编辑框_背景音乐->text(), "/r/r.mp3");

    // With a file set from the list, the start-up switch takes it without a word.
    w.选择框_启动是播放->click();
    EXPECT_TRUE(w.选择框_启动是播放->isChecked());
    // The switch's key is appended after the existing one.
    EXPECT_EQ(settingsBytes(), gbk("[MP3播放器]\r\n默认背景音乐=/r/r.mp3\r\n是否自动播放背景音乐=是\r\n"));
    EXPECT_TRUE(ui.messages().empty());
}

TEST_F(PlayerStartTest, TheSettingsTabShowsTheFileAtCreation) {
    // Written before start(), so the window reads these values when it is created.
    writeSettings(gbk("[MP3播放器]\r\n默认音乐文件夹=/srv/音乐\r\n默认背景音乐=/srv/背景.mp3\r\n"
                      "是否自动播放背景音乐=否\r\n"));
    start();
    PlayerWindow& w = open();
    EXPECT_EQ(w.编辑框_音乐文件夹->text(), "/srv/音乐");
    EXPECT_EQ(w.编辑框_背景音乐->text(), "/srv/背景.mp3");
    EXPECT_FALSE(w.选择框_启动是播放->isChecked());
    // Read-only, so only the folder button changes it.
    EXPECT_TRUE(w.编辑框_音乐文件夹->isReadOnly());
}

TEST_F(PlayerWindowTest, TheMusicFolderIsWrittenWhenChosenAndKeptOnCancel) {
    PlayerWindow& w = open();
    ui.folders.push_back("/srv/音乐");
    w.图形按钮_文件夹->click();
    EXPECT_EQ(w.编辑框_音乐文件夹->text(), "/srv/音乐");
    const std::string written = gbk("[MP3播放器]\r\n默认音乐文件夹=/srv/音乐\r\n");
    EXPECT_EQ(settingsBytes(), written);
    // nullopt stands for a cancelled folder dialog.
    ui.folders.push_back(std::nullopt);
    w.图形按钮_文件夹->click();
    EXPECT_EQ(w.编辑框_音乐文件夹->text(), "") << "a cancel empties the box";
    EXPECT_EQ(settingsBytes(), written) << "and keeps the stored folder";
}

TEST_F(PlayerWindowTest, TheBackgroundMusicIsChosenInTheSharedDialog) {
    PlayerWindow& w = open();
    // 通用对话框_打开文件 is the program's shared dialog state. A planted name shows it is kept while
    // asking and cleared afterwards.
    program.通用对话框_打开文件.fileName = "上次.txt";
    choose({"/srv/背景.mp3"});
    w.图形按钮_文件夹1->click();
    const platform::FileDialogRequest& asked = ui.asked.back().file;
    EXPECT_EQ(asked.kind, platform::FileDialogKind::Open);
    EXPECT_EQ(asked.title, "请选择你要打开的音频文件。");
    EXPECT_EQ(asked.filter, "音频文件(*.MP3)|*.mp3;*.MP3|所有文件(*.*)|*.*|");
    EXPECT_EQ(asked.directory, QDir::homePath());
    EXPECT_EQ(asked.fileName, "上次.txt") << "the name field keeps what it held";
    EXPECT_EQ(w.编辑框_背景音乐->text(), "/srv/背景.mp3");
    const std::string written = gbk("[MP3播放器]\r\n默认背景音乐=/srv/背景.mp3\r\n");
    EXPECT_EQ(settingsBytes(), written);
    // After use, the shared dialog has its text-file filter back and an empty name, whether a file
    // was chosen or not.
    EXPECT_EQ(program.通用对话框_打开文件.filter, app::kTextFileFilter);
    EXPECT_EQ(program.通用对话框_打开文件.fileName, "");

    choose({}); // cancelled: box and file as they were, the dialog put back all the same
    // A new name is planted to see it cleared again after the cancel.
    program.通用对话框_打开文件.fileName = "x.txt";
    w.图形按钮_文件夹1->click();
    EXPECT_EQ(w.编辑框_背景音乐->text(), "/srv/背景.mp3");
    EXPECT_EQ(settingsBytes(), written);
    EXPECT_EQ(program.通用对话框_打开文件.filter, app::kTextFileFilter);
    EXPECT_EQ(program.通用对话框_打开文件.fileName, "");
}

TEST_F(PlayerWindowTest, TheStartUpSwitchNeedsABackgroundMusic) {
    PlayerWindow& w = open();
    // OK answers the error raised when no background music is set.
    answer({platform::Answer::Ok});
    w.选择框_启动是播放->click();
    ASSERT_EQ(ui.messages().size(), 1u);
    const platform::MessageRequest asked = ui.messages().back();
    EXPECT_EQ(asked.title, "错误！");
    EXPECT_EQ(asked.text, "没有指定MP3文件！");
    EXPECT_EQ(asked.buttons, platform::Buttons::Ok);
    EXPECT_EQ(asked.icon, platform::Icon::Information);
    EXPECT_FALSE(w.选择框_启动是播放->isChecked()) << "the box shows what is stored";
    // No settings file exists at all after the refused click.
    EXPECT_FALSE(QFile::exists(folder.path() + "/ConfigQdx.INI")) << "nothing written";
    // MainWindow is topmost again once the message is gone.
    EXPECT_TRUE(window->isTopmost());

    choose({"/srv/背景.mp3"});
    w.图形按钮_文件夹1->click();
    w.选择框_启动是播放->click();
    EXPECT_TRUE(w.选择框_启动是播放->isChecked());
    EXPECT_EQ(settingsBytes(),
              gbk("[MP3播放器]\r\n默认背景音乐=/srv/背景.mp3\r\n是否自动播放背景音乐=是\r\n"));
    w.选择框_启动是播放->click(); // unticked: no music needed
    EXPECT_FALSE(w.选择框_启动是播放->isChecked());
    // Unticking writes 否 rather than removing the key.
    EXPECT_EQ(settingsBytes(),
              gbk("[MP3播放器]\r\n默认背景音乐=/srv/背景.mp3\r\n是否自动播放背景音乐=否\r\n"));
    // Still only the first message: the later clicks asked nothing.
    EXPECT_EQ(ui.messages().size(), 1u);
}

// Each way out of the program asks one question; as it ends, the toolkit closes every window
// again, and neither MainWindow nor the player asks a second time.
TEST_F(PlayerWindowTest, QuittingWithThePlayerOpenAsksOnce) {
    // Each case gives whether the text is modified, how the program is left, and the one question
    // expected.
    const struct {
        const char* what;
        bool modified;
        std::function<void(app::MainWindow&)> leave;
        const char* asked;
    } cases[] = {
        {"close box", false, [](app::MainWindow& m) { m.close(); }, "确定退出程序吗？"},
        {"tray 退出", false,
         [](app::MainWindow& m) { m.action("退            出(&X)", m.托盘菜单)->trigger(); },
         "确定退出程序吗？"},
        // Last: the program state is the test's and keeps the typed page.
        {"文件→退出, review No", true, [](app::MainWindow& m) { m.action("退      出(&E)")->trigger(); },
         "被修改的文件\r\n文本框里的所有文件均为已经修改的文件\r\n是否保存已经修改过的文件？"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case ends with window.reset(), so each case builds a fresh MainWindow.
        if (!window) start();
        qputenv("temp", folder.path().toLocal8Bit());
        QPointer<PlayerWindow> player(&open());
        if (c.modified) type("x");
        ui.asked.clear();
        // No answers the save question for the modified text; otherwise Yes answers the quit
        // question.
        answer({c.modified ? platform::Answer::No : platform::Answer::Yes});
        c.leave(*window);
        // The leave action has already torn MainWindow down. The close calls that follow check
        // that no second question comes.
        EXPECT_TRUE(window->isDestroyed());
        EXPECT_TRUE(window->close()) << "the toolkit's close passes";
        // The QPointer shows the player survived until the toolkit's own close.
        ASSERT_TRUE(player);
        EXPECT_TRUE(player->close()) << "the player goes without its question";
        ASSERT_EQ(ui.messages().size(), 1u);
        EXPECT_EQ(ui.messages()[0].text, c.asked);
        window.reset();
    }
}

TEST_F(PlayerWindowTest, TheCloseQuestionStopsTheMusicOnYesOnly) {
    PlayerWindow& w = open();
    ASSERT_TRUE(platform::audio::playMusic(longMp3_).ok);
    window->图片框_哆啦A梦播放->show();
    bool topmostWhileAsked = true;
    // whileAsking runs while the message is up and records whether MainWindow was topmost then.
    ui.whileAsking = [&] { topmostWhileAsked = window->isTopmost(); };

    answer({platform::Answer::No});
    w.图形按钮_关闭->click();
    const platform::MessageRequest asked = ui.messages().back();
    EXPECT_EQ(asked.title, "关闭MP3播放器");
    EXPECT_EQ(asked.text, "你确定要关闭MP3播放器吗？关闭后音乐会停止，你也可以把播放器最小化！");
    EXPECT_EQ(asked.buttons, platform::Buttons::YesNo);
    EXPECT_EQ(asked.icon, platform::Icon::Information);
    // MainWindow gives up topmost while asking and takes it back afterwards.
    EXPECT_FALSE(topmostWhileAsked);
    EXPECT_TRUE(window->isTopmost());
    // Any deletion queued after No would happen now, yet the program must still hold this same
    // window.
    runDeferredDeletes();
    ASSERT_EQ(player::openPlayerWindow(program), &w);
    EXPECT_EQ(platform::audio::musicState(), platform::audio::playing);
    EXPECT_TRUE(window->图片框_哆啦A梦播放->isVisibleTo(window.get()));

    answer({platform::Answer::Yes});
    QPointer<PlayerWindow> closing(&w);
    w.close(); // the window manager's close asks the same question
    EXPECT_EQ(platform::audio::musicState(), platform::audio::stopped);
    EXPECT_FALSE(window->图片框_哆啦A梦播放->isVisibleTo(window.get()));
    EXPECT_TRUE(window->isTopmost());
    // After Yes the program no longer holds a player window, even before the deferred deletion
    // runs.
    EXPECT_EQ(player::openPlayerWindow(program), nullptr);
    runDeferredDeletes();
    EXPECT_TRUE(closing.isNull());
    // open() then builds a new window, with an empty playlist.
    PlayerWindow& again = open(); // a new window, with an empty playlist
    EXPECT_EQ(again.选择列表框_文件列表1->count(), 0);
}
