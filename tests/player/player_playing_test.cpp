// Playing through the sound layer (SDL's dummy driver): the play spot, the meter and the
// toolbar picture follow the player's state; the start-up music; playing from the results.
#include "player_fixture.h"
#include "support/non_regular_files.h"

#include <QTest>
#include <chrono>
#include <set>
#include <thread>

using player::PlayerWindow;
using testing_support::PlayerFixture;
namespace audio = platform::audio;

namespace {

// The play state as the user sees it after one tick of the timer: the player's state, the
// play button covering pause or not, the meter and MainWindow's picture.
struct Seen {
    int state;
    bool playButton;
    bool meter;
    bool picture;
    // The defaulted comparison lets EXPECT_EQ compare whole snapshots, and PrintTo below prints
    // them when they differ.
    bool operator==(const Seen&) const = default;
};

class PlayerPlaying : public PlayerFixture {
  protected:
    // Each test starts with the long file at row 0 and the short file at row 1 of the playlist.
    // They are added through the add-files button, with the dialog's answer queued by choose().
    void SetUp() override {
        PlayerFixture::SetUp();
        start();
        w = &open();
        choose({longMp3_, shortMp3_});
        w->图形按钮_打开文件->click();
    }
    // Fires the timer by hand rather than waiting, so one call is exactly one timer step.
    // playButton is true when 图形按钮_播放 is not hidden.
    Seen tick() {
        w->时钟1->fire();
        return {audio::musicState(), !w->图形按钮_播放->isHidden(), !w->图形按钮_频率->isHidden(),
                !window->图片框_哆啦A梦播放->isHidden()};
    }
    // Polls the sound layer every 20 ms for up to ten seconds. The 0.3-second tone ends well
    // inside that.
    static bool waitUntilStopped() {
        using namespace std::chrono;
        for (auto end = steady_clock::now() + 10s; steady_clock::now() < end;) {
            if (audio::musicState() == audio::stopped) return true;
            std::this_thread::sleep_for(20ms);
        }
        return false;
    }

    PlayerWindow* w = nullptr;
};

// gtest finds this overload by argument-dependent lookup in Seen's namespace, so failing
// comparisons show the four fields instead of raw bytes.
void PrintTo(const Seen& s, std::ostream* os) {
    *os << "{state " << s.state << ", play " << s.playButton << ", meter " << s.meter << ", picture "
        << s.picture << "}";
}

} // namespace

TEST_F(PlayerPlaying, PlayPauseResumeStop) {
    using S = Seen;
    // Before anything plays: state 0, play button shown, meter and 图片框_哆啦A梦播放 hidden.
    EXPECT_EQ(tick(), (S{0, true, false, false}));

    w->选择列表框_文件列表1->setCurrentRow(0);
    w->图形按钮_播放->click();
    EXPECT_EQ(tick(), (S{1, false, true, true}));

    w->图形按钮_暂停->click();
    // After the pause the sound layer reports -1, and the play button is shown again over pause.
    EXPECT_EQ(tick(), (S{-1, true, false, false}));

    w->图形按钮_播放->click(); // paused: goes on where it was
    EXPECT_EQ(tick(), (S{1, false, true, true}));

    w->图形按钮_播放3->click();
    EXPECT_EQ(tick(), (S{0, true, false, false}));

    // The playlist's menu plays and stops as the buttons do.
    w->播放列表->actions().at(0)->trigger();
    EXPECT_EQ(tick(), (S{1, false, true, true}));
    // Index 2 skips the separator at index 1. The window test lists 停止(&T) at that place.
    w->播放列表->actions().at(2)->trigger();
    EXPECT_EQ(tick(), (S{0, true, false, false}));
}

TEST_F(PlayerPlaying, APlayedFileEndsByItselfAndThePauseButtonStaysUncovered) {
    // Row 1 is the 0.3-second file, so it ends on its own long before waitUntilStopped gives up.
    w->选择列表框_文件列表1->setCurrentRow(1);
    QTest::mouseDClick(w->选择列表框_文件列表1->viewport(), Qt::LeftButton, {},
                       w->选择列表框_文件列表1->visualItemRect(w->选择列表框_文件列表1->item(1)).center());
    EXPECT_EQ(tick(), (Seen{1, false, true, true}));
    ASSERT_TRUE(waitUntilStopped());
    // After a natural end the state is 0 but the play button stays hidden, unlike after 图形按钮_播放3,
    // which shows it again.
    EXPECT_EQ(tick(), (Seen{0, false, false, false}));
}

TEST_F(PlayerPlaying, PlayingWithNothingSelectedPlaysTheFirstEntry) {
    w->选择列表框_文件列表1->setCurrentRow(1);
    w->图形按钮_播放->click();
    // The selection is cleared while playing so the resume below cannot lean on it.
    w->选择列表框_文件列表1->clearSelection();
    w->图形按钮_暂停->click();
    w->图形按钮_播放->click(); // paused: resumes, whatever the selection
    EXPECT_EQ(audio::musicState(), audio::playing);
    w->图形按钮_播放3->click();
    // Stopped now with nothing selected, so this click must choose row 0 by itself.
    w->图形按钮_播放->click();
    EXPECT_EQ(tick(), (Seen{audio::playing, false, true, true}));
    EXPECT_EQ(w->选择列表框_文件列表1->currentRow(), 0) << "the first entry is selected and plays";

    // Both parallel lists are cleared so the playlist is really empty, not only its visible names.
    w->选择列表框_文件列表1->clear();
    w->选择列表框_文件路径1->clear();
    w->图形按钮_播放->click();
    EXPECT_EQ(tick(), (Seen{audio::stopped, true, false, false})) << "an empty list plays nothing";
    // No message at all: an empty playlist is ignored rather than reported as unplayable.
    EXPECT_TRUE(ui.messages().empty());
}

TEST_F(PlayerPlaying, TheMeterChangesOnlyWhilePlaying) {
    // Counts how often the meter's picture was set over a number of ticks, read from the meter's
    // own change counter.
    auto changesOver = [&](int ticks) {
        const int before = w->图形按钮_频率->changes();
        for (int i = 0; i < ticks; ++i)
            tick();
        return w->图形按钮_频率->changes() - before;
    };
    EXPECT_EQ(changesOver(5), 0);
    w->选择列表框_文件列表1->setCurrentRow(0);
    w->图形按钮_播放->click();
    std::set<int> pictures;
    // Over 200 ticks with the picture drawn at random, more than 12 distinct values out of 24 is
    // all but certain. The range checks hold whatever is drawn.
    for (int i = 0; i < 200; ++i) {
        tick();
        pictures.insert(w->图形按钮_频率->picture());
    }
    EXPECT_GT(pictures.size(), 12u) << "drawn at random among the 24";
    EXPECT_GE(*pictures.begin(), 0);
    EXPECT_LE(*pictures.rbegin(), 23);
    w->图形按钮_暂停->click();
    EXPECT_EQ(changesOver(5), 0);
    w->图形按钮_播放->click();
    // Resumed, every tick changes the meter: five ticks give five changes.
    EXPECT_EQ(changesOver(5), 5);
    w->图形按钮_播放3->click();
    EXPECT_EQ(changesOver(5), 0);
}

TEST_F(PlayerPlaying, TheTimerKeepsGoingWhileTheWindowIsHidden) {
    w->选择列表框_文件列表1->setCurrentRow(0);
    w->图形按钮_播放->click();
    // 图形按钮_打开文件1 hides the player window without closing it.
    w->图形按钮_打开文件1->click();
    ASSERT_FALSE(w->isVisible());
    EXPECT_EQ(tick(), (Seen{1, false, true, true}));
    // Stopping while the window is hidden shows that its ticks still update the controls and
    // MainWindow's picture.
    audio::stopMusic();
    EXPECT_EQ(tick(), (Seen{0, false, false, false}));
}

TEST_F(PlayerPlaying, ADoubleClickedResultPlaysAndJoinsThePlaylistEachTime) {
    // results() pairs the search tab's name and path lists, so appending here leaves the playlist
    // alone.
    w->results().append("short.mp3", shortMp3_);
    QListWidget* results = w->选择列表框_文件列表;
    results->setCurrentRow(0);
    const QPoint at = results->visualItemRect(results->item(0)).center();
    QTest::mouseDClick(results->viewport(), Qt::LeftButton, {}, at);
    EXPECT_EQ(audio::musicState(), audio::playing);
    QTest::mouseDClick(results->viewport(), Qt::LeftButton, {}, at);
    // The fixture put in the long and short files, and each of the two double-clicks appended
    // another short file, so duplicates are kept.
    EXPECT_EQ(texts(w->选择列表框_文件路径1), QStringList({longMp3_, shortMp3_, shortMp3_, shortMp3_}));
    EXPECT_EQ(texts(w->选择列表框_文件列表1).last(), "short.mp3");
    // The double-click plays but leaves the buttons for the next timer tick to update.
    EXPECT_TRUE(!w->图形按钮_播放->isHidden()) << "left to the timer";

    results->clearSelection();
    w->右键菜单->actions().at(0)->trigger(); // 添加(&T) with nothing selected
    // With nothing selected, 添加 adds nothing and the count stays at four.
    EXPECT_EQ(w->选择列表框_文件列表1->count(), 4);
    QTest::mouseDClick(results->viewport(), Qt::LeftButton, {}, QPoint(100, 200)); // below the items
    // Nothing lies under that point, so the double-click neither plays nor adds.
    EXPECT_EQ(audio::musicState(), audio::stopped);
    EXPECT_EQ(w->选择列表框_文件列表1->count(), 4);
}

// Whatever cannot be played is said, and the controls stay stopped: no pause picture over
// silence. What is no regular file is never opened (a named pipe would hold the program).
TEST_F(PlayerPlaying, WhatCannotBePlayedIsReportedAndTheControlsStayStopped) {
    // Makes a pipe, a folder and a socket under the given paths and records whether the pipe is
    // ever opened.
    testing_support::NonRegularFiles nonRegular;
    const QString dir = folder.path();
    const struct {
        const char* what;
        QString path;
        QString message;
    } cases[] = {
        {"a named pipe", nonRegular.pipe(dir + "/song.mp3"), "不是普通文件：" + dir + "/song.mp3"},
        {"a folder", nonRegular.folder(dir + "/x.mp3"), "不是普通文件：" + dir + "/x.mp3"},
        {"a socket", nonRegular.socket(dir + "/s.mp3"), "不是普通文件：" + dir + "/s.mp3"},
        {"an empty file", file("empty.mp3", ""), "无法播放：empty.mp3"},
        {"a damaged file", file("damaged.mp3", std::string(5000, 'x')), "无法播放：damaged.mp3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // playlist() appends to both playlist lists together, and the new entry is then selected
        // as the last row.
        w->playlist().append(QFileInfo(c.path).fileName(), c.path);
        w->选择列表框_文件列表1->setCurrentRow(w->选择列表框_文件列表1->count() - 1);
        // Queues the OK answer for the message the click must raise.
        answer({platform::Answer::Ok});
        w->图形按钮_播放->click();
        ASSERT_FALSE(ui.messages().empty());
        EXPECT_EQ(ui.messages().back().text, c.message);
        // The controls show the stopped state: play button uncovered, no meter and no picture.
        EXPECT_EQ(tick(), (Seen{audio::stopped, true, false, false}));

        // The same from the search results: reported, and not added to the playlist.
        const int entries = w->选择列表框_文件列表1->count();
        w->results().append(QFileInfo(c.path).fileName(), c.path);
        w->选择列表框_文件列表->setCurrentRow(w->选择列表框_文件列表->count() - 1);
        answer({platform::Answer::Ok});
        // Called directly rather than through a double-click.
        w->playSelectedResult();
        EXPECT_EQ(ui.messages().back().text, c.message);
        EXPECT_EQ(audio::musicState(), audio::stopped);
        EXPECT_EQ(w->选择列表框_文件列表1->count(), entries);
    }
    // Checked once after all cases, since each case tried the pipe from both lists.
    EXPECT_FALSE(nonRegular.pipeWasOpened());
}

namespace {

// A bare fixture without the playlist set-up, so each test can write settings before start().
class PlayerStartMusic : public PlayerFixture {};

} // namespace

TEST_F(PlayerStartMusic, TheBackgroundMusicPlaysAtStartOnlyWhenSwitchedOn) {
    struct Case {
        const char* autoplay;
        bool withFile;
        bool plays;
    } cases[] = {{"是", true, true}, {"否", true, false}, {"", true, false}, {"是", false, false}};
    for (const Case& c : cases) {
        // The settings file is written as GBK with CRLF line ends. gbk() encodes the key and the
        // value.
        std::string ini = gbk(QString("[MP3播放器]\r\n是否自动播放背景音乐=%1\r\n").arg(c.autoplay));
        if (c.withFile) ini += gbk("默认背景音乐=") + shortMp3_.toStdString() + "\r\n";
        writeSettings(ini);
        start();
        EXPECT_EQ(audio::musicState() == audio::playing, c.plays) << c.autoplay << c.withFile;
        EXPECT_EQ(window->图片框_哆啦A梦播放->isVisibleTo(window.get()), c.plays);
        if (c.plays) {
            // Opening the player later takes over: its close stops the music.
            player::PlayerWindow& w = open();
            w.时钟1->fire();
            // Answers Yes to the question that 图形按钮_关闭 asks.
            answer({platform::Answer::Yes});
            w.图形按钮_关闭->click();
            EXPECT_EQ(audio::musicState(), audio::stopped);
            EXPECT_FALSE(window->图片框_哆啦A梦播放->isVisibleTo(window.get()));
        }
        // Dropping the window and stopping the music resets each case before the next start().
        window.reset();
        audio::stopMusic();
    }
}

// The "music playing" picture goes when the start-up music ends, with or without the player
// window; music still playing when the player opens is the player's to watch.
TEST_F(PlayerStartMusic, ThePlayingPictureGoesWhenTheStartUpMusicEnds) {
    for (bool playerOpen : {false, true}) {
        SCOPED_TRACE(playerOpen ? "player open" : "no player window");
        writeSettings(gbk("[MP3播放器]\r\n是否自动播放背景音乐=是\r\n默认背景音乐=") +
                      shortMp3_.toStdString() + "\r\n");
        start();
        QWidget& picture = *window->图片框_哆啦A梦播放;
        ASSERT_TRUE(picture.isVisibleTo(window.get()));
        if (playerOpen) open();
        // The 0.3-second tone ends by itself, and five seconds leaves margin.
        ASSERT_TRUE(QTest::qWaitFor([] { return audio::musicState() == audio::stopped; }, 5000));
        EXPECT_TRUE(QTest::qWaitFor([&] { return !picture.isVisibleTo(window.get()); }, 2000));
        // Once the music has ended, no timer of that object name is left under MainWindow.
        EXPECT_EQ(window->findChild<platform::Timer*>("时钟_背景音乐"), nullptr) << "the watching ends";
        if (playerOpen) {
            answer({platform::Answer::Yes});
            // open()'s result was not kept, so the window is fetched again and closed with Yes.
            player::openPlayerWindow(program)->图形按钮_关闭->click();
        }
        window.reset();
    }
}

// A named pipe set as background music neither holds the start nor plays.
TEST_F(PlayerStartMusic, ANamedPipeAsBackgroundMusicIsNotWaitedOn) {
    testing_support::NonRegularFiles nonRegular;
    const QString pipe = nonRegular.pipe(folder.path() + "/song.mp3");
    writeSettings(gbk("[MP3播放器]\r\n是否自动播放背景音乐=是\r\n默认背景音乐=") + pipe.toStdString() +
                  "\r\n");
    start();
    // The pipe is refused before it is opened, so start() returns and nothing plays.
    EXPECT_EQ(audio::musicState(), audio::stopped);
    EXPECT_FALSE(window->图片框_哆啦A梦播放->isVisibleTo(window.get()));
    EXPECT_FALSE(nonRegular.pipeWasOpened());
}
