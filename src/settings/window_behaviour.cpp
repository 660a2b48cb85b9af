#include "settings/window_behaviour.h"

#include "app/commands.h"
#include "app/frame.h"
#include "app/main_window.h"
#include "app/page_switching.h"
#include "app/program_readme.h"
#include "platform/system/desktop.h"
#include "settings/colour_picker.h"
#include "settings/settings_window.h"

#include <QCursor>
#include <QEvent>
#include <QMoveEvent>
#include <optional>

namespace settings {

namespace {

constexpr const char* kTopmostOn = "取消前置(&Q)";
constexpr const char* kTopmostOff = "窗口前置(&Q)";
constexpr const char* kTrimmingOn = "取消优化(&N)";
constexpr const char* kTrimmingOff = "内存优化(&N)";
constexpr int kTrimmingPeriod = 200;

// Watches MainWindow's moves and resizes, and remembers the last font the dialog returned.
class Behaviour : public QObject {
  public:
    Behaviour(app::Program& p, QAction* topmost, QAction* trimming)
        : QObject(p.window), p_(p), topmost(topmost), trimming(trimming) {
        setObjectName("windowBehaviour");
        p.window->installEventFilter(this);
    }

    app::Program& p_;
    QAction* topmost;
    QAction* trimming;
    std::optional<platform::FontChoice> lastChoice;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == p_.window && !p_.window->isMinimized()) {
            if (event->type() == QEvent::Move) {
                const auto* move = static_cast<QMoveEvent*>(event);
                followMainWindow(p_, move->pos() - move->oldPos());
            }
            // Maximised or restored: the windows the user left alone are centred on its new size.
            if (event->type() == QEvent::Resize && p_.window->isVisible()) followMainWindow(p_, {});
        }
        return QObject::eventFilter(watched, event);
    }
};

Behaviour* behaviour(app::Program& p) {
    return p.window->findChild<Behaviour*>("windowBehaviour", Qt::FindDirectChildrenOnly);
}

void bringUpMainWindow(app::Program& p) {
    if (p.window->isMinimized())
        p.window->showNormal();
    else
        p.window->activateWindow();
}

} // namespace

void followMainWindow(app::Program& p, QPoint moved) {
    for (const char* name : kSecondaryWindows) {
        QWidget* w = p.window->findChild<QWidget*>(name, Qt::FindDirectChildrenOnly);
        if (!w || !w->isWindow()) continue;
        if (app::movedByUser(*w))
            w->setGeometry(w->geometry().translated(moved)); // the inside: move() may count the frame or not
        else
            app::centreOverMainWindow(*w, *p.window, QString(name) == "PlayerWindow" ? 10 : 0);
    }
}

void toggleTopmost(app::Program& p) {
    QAction* item = behaviour(p)->topmost;
    if (item->text() == kTopmostOn) {
        p.window->setTopmost(false);
        item->setText(kTopmostOff);
        item->setChecked(false);
    } else {
        p.window->setTopmost(true);
        item->setChecked(true);
        item->setText(kTopmostOn);
    }
}

void toggleMemoryTrimming(app::Program& p) {
    QAction* item = behaviour(p)->trimming;
    platform::Timer& timer = *p.window->时钟_优化内存;
    if (timer.period() == kTrimmingPeriod) {
        timer.setPeriod(0);
        item->setChecked(false);
        item->setText(kTrimmingOff);
    } else {
        timer.setPeriod(kTrimmingPeriod);
        item->setChecked(true);
        item->setText(kTrimmingOn);
    }
}

void chooseFont(app::Program& p) {
    Behaviour* b = behaviour(p);
    platform::EditBox& box = *p.window->编辑框_文本显示;
    // The font starts from what the dialog returned last time, not from the edit box's font;
    // the colour starts from the text as it shows, so a choice of size alone keeps it.
    const QFont font = b->lastChoice ? b->lastChoice->font : QFont();
    app::suspendTopmost(p, 1);
    const std::optional<platform::FontChoice> choice =
        p.ui->fontAndColourDialog(p.window, {font, settings::toQColor(box.foreground())}, "字体");
    app::suspendTopmost(p, 0);
    if (!choice) return;
    b->lastChoice = choice;
    box.setTextFont(choice->font);
    // The colour is the edit box's only: the next page switch shows the page's own colours.
    const long colour = settings::fromQColor(choice->colour);
    if (colour == box.background()) {
        sayColoursMustDiffer(p, p.window); // the text would vanish in its page
        return;
    }
    box.setColours(box.background(), colour);
}

void openHomepage(app::Program& p) {
    app::openProgramReadme(p, p.window);
}

void connectWindowBehaviour(app::Program& p) {
    app::MainWindow& w = *p.window;
    new Behaviour(p, w.action(kTopmostOn), w.action(kTrimmingOn));
    app::onAction(p, behaviour(p)->topmost, toggleTopmost);
    app::onAction(p, behaviour(p)->trimming, toggleMemoryTrimming);
    w.时钟_优化内存->onTick = [] { platform::desktop::trimMemory(); };
    app::onAction(p, w.action("设置字体(&T)"), chooseFont);
    app::onAction(p, w.action("访问作者主页(&F)"), openHomepage);
    app::onAction(p, w.action("访问作者主页(&H)", w.托盘菜单), openHomepage);
    QObject::connect(w.trayIcon, &QSystemTrayIcon::activated, &w,
                     [&p](QSystemTrayIcon::ActivationReason why) {
                         if (why == QSystemTrayIcon::Trigger || why == QSystemTrayIcon::DoubleClick)
                             bringUpMainWindow(p);
                         if (why == QSystemTrayIcon::Context) p.window->托盘菜单->popup(QCursor::pos());
                     });
}

} // namespace settings
