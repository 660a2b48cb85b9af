// Who starts an announcement on a real MainWindow: the toolbar button, the tray menu item
// and the announcement timer, with its period rules.
#include "clock/recording_speaker.h"
#include "support/app_fixture.h"

#include <QTest>

using testing_support::AppFixture;
using testing_support::RecordingSpeaker;
using testing_support::SpeakerInUse;

namespace {

constexpr const char* kAt1203 = "opening ~800 digit1 ~250 ten ~250 digit2 ~250 hour ~250 digit3 ~250 minute";

class Announcing : public AppFixture {
  protected:
    RecordingSpeaker speaker;
    SpeakerInUse inUse{speaker};

    void startAt1203() {
        program.clock.setFixed(QDateTime(QDate(2026, 12, 12), QTime(12, 3, 41)));
        start();
    }
    platform::Timer& timer() { return *window->时钟_自动报时; }
    void clickButton() { QTest::mouseClick(window->button("图形按钮_报时"), Qt::LeftButton); }
    void chooseTrayItem() { window->action("报            时(&B)", window->托盘菜单)->trigger(); }
};

} // namespace

TEST_F(Announcing, ButtonTrayItemAndTimerSpeakTheProgramClocksTime) {
    startAt1203();
    EXPECT_EQ(timer().period(), 1800000);
    EXPECT_TRUE(timer().isRunning());
    for (const auto& [what, run] : std::initializer_list<std::pair<const char*, std::function<void()>>>{
             {"button", [&] { clickButton(); }},
             {"tray item", [&] { chooseTrayItem(); }},
             {"timer", [&] { timer().fire(); }}}) {
        SCOPED_TRACE(what);
        speaker.said.clear();
        run();
        EXPECT_EQ(speaker.line(), kAt1203);
    }
}

TEST_F(Announcing, PeriodZeroFromTheSettingsStopsThePeriodicAnnouncementButNotTheButton) {
    writeSettings("[" + gbk("程序设置") + "]\r\n" + gbk("报时时间") + "=0\r\n");
    startAt1203();
    EXPECT_EQ(timer().period(), 0);
    EXPECT_FALSE(timer().isRunning());
    clickButton();
    chooseTrayItem();
    EXPECT_EQ(speaker.announcements(), 2);
    EXPECT_EQ(speaker.said.mid(0, speaker.said.size() / 2).join(' '), kAt1203);
}

TEST_F(Announcing, PeriodZeroSetLaterStopsTheTicks) {
    startAt1203();
    timer().setPeriod(30);
    EXPECT_TRUE(QTest::qWaitFor([&] { return speaker.announcements() > 0; }, 5000))
        << "a short period speaks";
    timer().setPeriod(0);
    speaker.said.clear();
    QTest::qWait(200);
    EXPECT_EQ(speaker.announcements(), 0);
    clickButton();
    EXPECT_EQ(speaker.line(), kAt1203);
}

TEST_F(Announcing, ANewPeriodRestartsTheCountdown) {
    startAt1203();
    // Each change starts the countdown again: a one-second period changed every 50 ms never
    // comes due, though more than a second passes in all.
    timer().setPeriod(1000);
    for (int i = 0; i < 30; ++i) {
        QTest::qWait(50);
        timer().setPeriod(timer().period() == 1000 ? 1001 : 1000);
    }
    EXPECT_EQ(speaker.announcements(), 0);
    // Left alone, it speaks.
    EXPECT_TRUE(QTest::qWaitFor([&] { return speaker.announcements() > 0; }, 5000));
    EXPECT_EQ(speaker.said.mid(0, 14).join(' '), kAt1203);
}

// The window goes on while the time is spoken, and a press meanwhile says nothing more.
TEST_F(Announcing, SpeakingDoesNotHoldTheWindowAndAPressMeanwhileIsIgnored) {
    startAt1203();
    speaker.holding = true;
    clickButton();
    EXPECT_EQ(speaker.line(), "opening ~800") << "the button returned while the opening still sounds";
    clickButton();
    chooseTrayItem();
    timer().fire();
    speaker.release();
    EXPECT_EQ(speaker.line(), kAt1203) << "one announcement, whole";
    clickButton();
    EXPECT_EQ(speaker.announcements(), 2) << "once it ended, the next press speaks again";
}
