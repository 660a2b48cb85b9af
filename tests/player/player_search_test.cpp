// The disk search tab of the real window: the chosen volume walked into the result lists
// while events keep running.
#include "player_fixture.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTimer>

using player::PlayerWindow;
using testing_support::PlayerFixture;

namespace {

class PlayerSearch : public PlayerFixture {
  protected:
    // A fresh temporary tree for each test, standing for a disk.
    QTemporaryDir tree;

    void SetUp() override {
        PlayerFixture::SetUp();
        // Three MP3s at different depths and in mixed case, plus a .txt file and a file under a
        // dot-folder. Neither of the last two appears in expected().
        for (const char* rel : {"x/1.mp3", "x/y/2.MP3", "3.mp3", "z/4.txt", ".cache/5.mp3"}) {
            const QString path = tree.filePath(rel);
            QDir().mkpath(QFileInfo(path).path());
            QFile(path).open(QIODevice::WriteOnly);
        }
        start();
        w = &open();
        // The tree stands for a volume in the drive chooser.
        w->驱动器框->addItem(tree.path(), tree.path());
        w->驱动器框->setCurrentIndex(w->驱动器框->count() - 1);
        // Switches to the second tab, the disk search.
        w->高级选择夹1->setCurrent(1);
    }
    QStringList expected() const {
        // The root file first, then the file in x, then the one in x/y.
        return {tree.filePath("3.mp3"), tree.filePath("x/1.mp3"), tree.filePath("x/y/2.MP3")};
    }

    PlayerWindow* w = nullptr;
};

} // namespace

TEST_F(PlayerSearch, FillsBothListsWhileTheAnimationShowsAndIgnoresASecondClick) {
    // A result left from before, which the search must clear: the expected lists do not contain
    // it.
    w->results().append("old.mp3", "/old.mp3");
    bool animated = false, searching = false;
    // Runs once the search lets events through, so it sees the search partway.
    QTimer::singleShot(0, w, [&] {
        animated = w->图片框_搜索->isVisible();
        searching = w->isSearching();
        w->图形按钮_搜索->click(); // a second search does not start inside the first
    });
    // The click returns only when the search has finished, so the checks below see its end state.
    w->图形按钮_搜索->click();
    EXPECT_TRUE(animated);
    EXPECT_TRUE(searching);
    EXPECT_FALSE(w->图片框_搜索->isVisible());
    EXPECT_FALSE(w->isSearching());
    EXPECT_EQ(texts(w->选择列表框_文件路径), expected());
    EXPECT_EQ(texts(w->选择列表框_文件列表), QStringList({"3.mp3", "1.mp3", "2.MP3"}));
}

TEST_F(PlayerSearch, DeletingAResultLeavesThePlaylistAndTheDisk) {
    w->图形按钮_搜索->click();
    w->选择列表框_文件列表->setCurrentRow(1);
    w->右键菜单->actions().at(0)->trigger(); // 添加(&T)
    QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    QApplication::sendEvent(w->选择列表框_文件列表, &del);
    EXPECT_EQ(texts(w->选择列表框_文件路径), QStringList({expected()[0], expected()[2]}));
    EXPECT_EQ(texts(w->选择列表框_文件列表), QStringList({"3.mp3", "2.MP3"}));
    EXPECT_EQ(texts(w->选择列表框_文件路径1), QStringList({expected()[1]}));
    EXPECT_TRUE(QFile::exists(expected()[1]));
    w->选择列表框_文件列表->clearSelection();
    w->右键菜单->actions().at(4)->trigger(); // 删除(&Del) with nothing selected
    EXPECT_EQ(w->选择列表框_文件列表->count(), 2);
}

TEST_F(PlayerSearch, ClosingTheWindowDuringASearchEndsItCleanly) {
    QPointer<PlayerWindow> alive(w);
    QTimer::singleShot(0, w, [&] {
        answer({platform::Answer::Yes});
        w->图形按钮_关闭->click();
    });
    w->图形按钮_搜索->click();
    // The window still exists right after its close, because its deletion is deferred.
    ASSERT_FALSE(alive.isNull()) << "goes once back in the event loop";
    EXPECT_FALSE(w->isVisible());
    // Fewer than three results shows that the close stopped the walk before it finished.
    EXPECT_LT(w->选择列表框_文件列表->count(), 3) << "the walk ended at the next folder";
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(alive.isNull());
}

TEST_F(PlayerSearch, MainWindowGoingDuringASearchEndsItCleanly) {
    // MainWindow is destroyed from inside the search's event processing.
    QTimer::singleShot(0, w, [&] { window.reset(); });
    w->图形按钮_搜索->click(); // returns without touching the destroyed window
    EXPECT_EQ(window, nullptr);
}
