// MainWindow's own behaviour: layout on resize, secondary windows kept centred, the
// always-on-top and memory-trimming switches, the font, the tray icon and the homepage.
#include "app/frame.h"
#include "platform/system/desktop.h"
#include "settings/settings_window.h"
#include "settings/window_behaviour.h"
#include "support/app_fixture.h"

#include <QTest>

using testing_support::AppFixture;

namespace {

class WindowBehaviour : public AppFixture {
  protected:
    // Gives MainWindow an outer width of exactly width.
    void resizeOuter(int width) {
        const int frame = window->frameGeometry().width() - window->width();
        window->resize(width - frame, window->height());
        ASSERT_EQ(window->frameGeometry().width(), width);
    }
};

TEST_F(WindowBehaviour, LayoutFollowsTheOuterWidth) {
    start();
    const struct {
        int width;
        int editBox, tabStrip, clock, announce, calendar, player;
    } cases[] = {
        {600, 583, 584, 423, 393, 363, 333},
        {900, 883, 884, 723, 693, 663, 633},
        {300, 283, 284, 123, 93, 63, 33}, // they cover the buttons on the left; nothing prevents it
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        resizeOuter(c.width);
        EXPECT_EQ(editBox().width(), c.editBox);
        EXPECT_EQ(tabs().width(), c.tabStrip);
        EXPECT_EQ(window->分组框_时间->x(), c.clock);
        EXPECT_EQ(window->button("图形按钮_报时")->x(), c.announce);
        EXPECT_EQ(window->button("图形按钮_日历")->x(), c.calendar);
        EXPECT_EQ(window->button("图形按钮_MP3播放器")->x(), c.player);
        EXPECT_EQ(editBox().y() + editBox().height(), window->状态条->y());
        EXPECT_EQ(window->进度条->y(), window->状态条->y());
        EXPECT_EQ(window->进度条->width(), c.editBox);
    }
}

TEST_F(WindowBehaviour, MovingRecentresEverySecondaryWindow) {
    start();
    window->action("选      项(&X)")->trigger();
    window->button("图形按钮_帮助")->click();
    // A window of a later subsystem, placed 10 pixels up and left of the centre.
    auto* player = new QWidget(window.get(), Qt::Window);
    player->setObjectName("PlayerWindow");
    player->resize(200, 100);
    QCoreApplication::processEvents(); // the windows shown settle first
    for (int step : {37, 21}) {        // the second move after the first size has settled
        window->move(window->x() + step, window->y() + step);
        QCoreApplication::processEvents();
    }
    for (const char* name : {"HelpWindow", "SettingsWindow", "AboutWindow", "PlayerWindow"}) {
        SCOPED_TRACE(name);
        QWidget* w = window->findChild<QWidget*>(name, Qt::FindDirectChildrenOnly);
        ASSERT_TRUE(w);
        const double extra = QString(name) == "PlayerWindow" ? 10 : 0;
        EXPECT_EQ(w->frameGeometry().topLeft(),
                  app::centredPosition(w->frameGeometry(), window->frameGeometry(), extra));
    }
}

TEST_F(WindowBehaviour, AlwaysOnTopSwitch) {
    start();
    QAction* item = window->action("取消前置(&Q)");
    ASSERT_TRUE(item);
    EXPECT_TRUE(item->isChecked());
    EXPECT_TRUE(window->isTopmost());
    const struct {
        const char* caption;
        bool on;
    } afterChoice[] = {{"窗口前置(&Q)", false}, {"取消前置(&Q)", true}, {"窗口前置(&Q)", false}};
    for (const auto& c : afterChoice) {
        item->trigger();
        EXPECT_EQ(item->text(), c.caption);
        EXPECT_EQ(item->isChecked(), c.on);
        EXPECT_EQ(window->isTopmost(), c.on);
    }
}

TEST_F(WindowBehaviour, MemoryTrimmingSwitch) {
    start();
    QAction* item = window->action("取消优化(&N)");
    ASSERT_TRUE(item);
    EXPECT_EQ(window->时钟_优化内存->period(), 200);
    const struct {
        const char* caption;
        int period;
    } afterChoice[] = {{"内存优化(&N)", 0}, {"取消优化(&N)", 200}};
    for (const auto& c : afterChoice) {
        item->trigger();
        EXPECT_EQ(item->text(), c.caption);
        EXPECT_EQ(item->isChecked(), c.period != 0);
        EXPECT_EQ(window->时钟_优化内存->period(), c.period);
        EXPECT_EQ(window->时钟_优化内存->isRunning(), c.period != 0);
    }
    window->时钟_优化内存->fire(); // trims; nothing else changes
    EXPECT_EQ(tabs().count(), 1);
}

TEST_F(WindowBehaviour, FontDialog) {
    start();
    const QString before = editBox().fontFamily();
    const long colour = editBox().foreground();
    ui.fonts.push_back(std::nullopt); // cancelled: nothing changes
    window->action("设置字体(&T)")->trigger();
    EXPECT_EQ(editBox().fontFamily(), before);
    EXPECT_EQ(editBox().foreground(), colour);
    QFont chosen("DejaVu Serif", 20);
    chosen.setItalic(true);
    chosen.setUnderline(true);
    ui.fonts.push_back(chosen);
    ui.fontColours.push_back(QColor(0x33, 0x22, 0x11));
    window->action("设置字体(&T)")->trigger();
    EXPECT_EQ(editBox().fontFamily(), "DejaVu Serif");
    EXPECT_EQ(editBox().SendScintilla(QsciScintillaBase::SCI_STYLEGETITALIC, 0UL), 1);
    EXPECT_EQ(editBox().SendScintilla(QsciScintillaBase::SCI_STYLEGETUNDERLINE, 0UL), 1);
    EXPECT_EQ(editBox().SendScintilla(QsciScintillaBase::SCI_STYLEGETSIZE, 0UL), 20);
    EXPECT_EQ(editBox().foreground(), 0x112233);
    EXPECT_EQ(program.store.firstPageColors[1], colour); // the page keeps its stored colour
    EXPECT_TRUE(window->isTopmost());
}

// White text on a black page: the dialog keeps what shows unless another visible colour is chosen.
TEST_F(WindowBehaviour, FontDialogKeepsTheTextVisible) {
    start();
    const struct {
        const char* what;
        std::optional<QColor> chosen; // nothing: the colour is left as the dialog offered it
        long text;
        bool refused;
    } cases[] = {
        {"size only", std::nullopt, 0xFFFFFF, false},
        {"the page's background", QColor(0, 0, 0), 0xFFFFFF, true},
        {"another colour", QColor(0x33, 0x22, 0x11), 0x112233, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        editBox().setColours(0x000000, 0xFFFFFF);
        ui.asked.clear();
        ui.fonts.push_back(QFont("DejaVu Sans", 18));
        if (c.chosen) ui.fontColours.push_back(*c.chosen);
        if (c.refused) answer({platform::Answer::Ok});
        window->action("设置字体(&T)")->trigger();
        EXPECT_EQ(editBox().SendScintilla(QsciScintillaBase::SCI_STYLEGETSIZE, 0UL), 18); // the font holds
        EXPECT_EQ(editBox().foreground(), c.text);
        EXPECT_EQ(editBox().background(), 0x000000);
        const auto said = ui.messages();
        ASSERT_EQ(said.size(), c.refused ? 1u : 0u);
        if (c.refused) {
            EXPECT_EQ(said[0].text, "如果前景色和背景色相同的话，阅读就没有意义了！");
            EXPECT_EQ(said[0].title, "错误！");
            EXPECT_EQ(said[0].icon, platform::Icon::Information);
        }
    }
}

TEST_F(WindowBehaviour, TrayClickRestoresAMinimisedWindow) {
    start();
    for (auto reason : {QSystemTrayIcon::Trigger, QSystemTrayIcon::DoubleClick}) {
        window->showMinimized();
        ASSERT_TRUE(window->isMinimized());
        emit window->trayIcon->activated(reason);
        EXPECT_FALSE(window->isMinimized()) << reason;
    }
}

} // namespace
