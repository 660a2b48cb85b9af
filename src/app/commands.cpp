/*
 * Supplies the helpers that connect a menu item, a button's click or a button's right press to a
 * handler taking the Program. It also wires the tab strip's and the edit box's events.
 */
#include "app/commands.h"

#include "app/main_window.h"
#include "app/new_page.h"
#include "app/opening.h"
#include "app/page_switching.h"

#include <QCursor>

namespace app {

void onAction(Program& p, QAction* action, Handler handler) {
    Q_ASSERT(action);
    // MainWindow is the context object, so the connection ends with it; p is captured by reference
    // and must outlive it.
    QObject::connect(action, &QAction::triggered, p.window, [&p, handler] { handler(p); });
}

void onButton(Program& p, const QString& name, Handler handler) {
    QObject::connect(p.window->button(name), &QAbstractButton::clicked, p.window,
                     [&p, handler] { handler(p); });
}

void onRightPress(Program& p, const QString& name, Handler handler) {
    QObject::connect(p.window->button(name), &platform::PictureButton::rightPressed, p.window,
                     [&p, handler] { handler(p); });
}

void connectPageArea(Program& p) {
    MainWindow& w = *p.window;
    platform::TabStrip* tabs = w.高级选择夹_标签;
    QObject::connect(tabs, &platform::TabStrip::tabChanged, &w, [&p] { onPageSwitched(p); });
    QObject::connect(tabs, &platform::TabStrip::leftPressed, &w,
                     [&p](int) { p.window->时钟_滚动->setPeriod(0); });
    QObject::connect(tabs, &platform::TabStrip::rightReleased, &w, [&p](int index) {
        // The tab menu opens only for a right release on the tab already shown.
        if (index == p.window->高级选择夹_标签->current()) p.window->标签选项->popup(QCursor::pos());
    });
    // Plain callback members: assigning them again replaces the previous handler.
    w.编辑框_文本显示->onTextChanged = [&p] { onEditBoxTextChanged(p); };
    w.编辑框_文本显示->onDrop = [&p](const QString& text) { onTextDropped(p, text); };
}

} // namespace app
