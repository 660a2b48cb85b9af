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
        {740, 723, 724, 563, 533, 503, 473},
        {900, 883, 884, 723, 693, 663, 633},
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

// However small the user makes it, no toolbar button covers another or the clock, and the
// status bar's first pane and a few lines of text stay in sight.
TEST_F(WindowBehaviour, TheSmallestWindowKeepsTheToolbarAndStatusBarReadable) {
    start();
    window->resize(290, 120);
    QCoreApplication::processEvents();
    EXPECT_GT(window->width(), 290);
    std::vector<QRect> toolbar = {window->分组框_时间->geometry().adjusted(0, 5, 0, 0)};
    for (QWidget* b : window->centralWidget()->findChildren<platform::PictureButton*>())
        if (b->isVisible()) toolbar.push_back(b->geometry());
    ASSERT_GE(toolbar.size(), 19u);
    for (std::size_t i = 0; i < toolbar.size(); ++i) {
        EXPECT_LE(toolbar[i].right(), window->centralWidget()->width()) << i;
        for (std::size_t j = i + 1; j < toolbar.size(); ++j)
            EXPECT_FALSE(toolbar[i].intersects(toolbar[j])) << i << " and " << j;
    }
    EXPECT_LE(window->statusPanes[0]->geometry().right(), window->状态条->width());
    EXPECT_GE(editBox().height(), 60);
}

// The windows laid out at one size keep it: window managers are told the size is fixed (least
// and largest alike) and offered no maximise button.
TEST_F(WindowBehaviour, FixedSizeWindowsOfferNoMaximiseOrResize) {
    start();
    const struct {
        const char* name;
        std::function<void()> open;
    } cases[] = {
        {"SettingsWindow", [&] { window->action("选      项(&X)")->trigger(); }},
        {"HelpWindow", [&] { window->button("图形按钮_帮助")->click(); }},
        {"CalendarWindow", [&] { window->button("图形按钮_日历")->click(); }},
        {"CipherWindow", [&] { window->action("加密解密(&J)")->trigger(); }},
        {"JumpWindow", [&] { window->action("跳转页面(&T)", window->标签选项)->trigger(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.open();
        QCoreApplication::processEvents();
        QWidget* w = window->findChild<QWidget*>(c.name, Qt::FindDirectChildrenOnly);
        ASSERT_TRUE(w && w->isVisible());
        EXPECT_EQ(w->minimumSize(), w->maximumSize());
        EXPECT_EQ(w->minimumSize(), w->size());
        EXPECT_FALSE(w->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
        EXPECT_TRUE(w->windowFlags().testFlag(Qt::CustomizeWindowHint)) << "only the buttons asked for";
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

// A window the user moved keeps its place beside MainWindow when MainWindow moves; the others
// are centred again. Maximising and restoring centres again those the user left alone.
TEST_F(WindowBehaviour, WindowsTheUserMovedKeepTheirPlaceBesideMainWindow) {
    start();
    window->action("选      项(&X)")->trigger();
    window->button("图形按钮_帮助")->click();
    QCoreApplication::processEvents();
    QWidget* settings = window->findChild<QWidget*>("SettingsWindow", Qt::FindDirectChildrenOnly);
    QWidget* help = window->findChild<QWidget*>("HelpWindow", Qt::FindDirectChildrenOnly);
    ASSERT_TRUE(settings && help);
    const auto centred = [&](QWidget* w) {
        return w->frameGeometry().topLeft() ==
               app::centredPosition(w->frameGeometry(), window->frameGeometry());
    };
    help->move(window->frameGeometry().right() + 20, window->y()); // dragged beside MainWindow
    QCoreApplication::processEvents();
    const auto offset = [&] { return help->geometry().topLeft() - window->geometry().topLeft(); };
    const QPoint beside = offset();
    const struct {
        const char* name;
        std::function<void()> change;
    } changes[] = {
        {"moved", [&] { window->move(window->x() + 37, window->y() + 21); }},
        {"maximised", [&] { window->showMaximized(); }},
        {"restored", [&] { window->showNormal(); }},
        {"moved again", [&] { window->move(window->x() - 50, window->y() + 10); }},
    };
    for (const auto& c : changes) {
        SCOPED_TRACE(c.name);
        c.change();
        QCoreApplication::processEvents();
        EXPECT_TRUE(centred(settings));
        EXPECT_EQ(offset(), beside) << "kept beside";
        EXPECT_FALSE(centred(help));
    }
    // Opened afresh, it is centred again and follows MainWindow as before.
    help->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    window->button("图形按钮_帮助")->click();
    help = window->findChild<QWidget*>("HelpWindow", Qt::FindDirectChildrenOnly);
    ASSERT_TRUE(help);
    window->move(window->x() + 15, window->y() + 15);
    QCoreApplication::processEvents();
    EXPECT_TRUE(centred(help));
}

// About lives hidden from the start; it opens centred whatever MainWindow did meanwhile.
TEST_F(WindowBehaviour, AboutOpensCentredAfterMaximiseAndRestore) {
    start();
    window->showMaximized();
    QCoreApplication::processEvents();
    window->showNormal();
    QCoreApplication::processEvents();
    window->move(window->x() + 40, window->y() + 30);
    QCoreApplication::processEvents();
    window->button("图形按钮_关于")->click();
    QCoreApplication::processEvents();
    QWidget* about = window->findChild<QWidget*>("AboutWindow", Qt::FindDirectChildrenOnly);
    ASSERT_TRUE(about && about->isVisible());
    EXPECT_EQ(about->frameGeometry().topLeft(),
              app::centredPosition(about->frameGeometry(), window->frameGeometry()));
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
