/*
 * Keeps the status bar's caret pane current, switches line wrapping and changes the edit box's
 * text size. connectViewCommands hooks the box's caret and zoom callbacks to the pane and a brief
 * status message. It reads the wrap setting into both the menu item's check and the box, and gives
 * each zoom command its own window shortcuts. It ends by filling the caret pane once, so the pane
 * has text before the caret first moves.
 */
#include "editing/view_commands.h"

#include "app/commands.h"
#include "app/main_window.h"
#include "app/page_switching.h"
#include "app/settings_file.h"
#include "platform/text/codepage.h"

#include <QShortcut>

namespace editing {

namespace {

constexpr const char* kWrapItem = "自动换行(&W)";
constexpr const char* kSection = "程序设置";
constexpr const char* kWrapKey = "自动换行";

void showZoom(app::Program& p) {
    // Briefly: the panes come back after two seconds.
    p.window->状态条->showMessage(QString("缩放 %1%").arg(p.window->编辑框_文本显示->zoomPercent()), 2000);
}

} // namespace

QString caretText(long line, long column) {
    return QString("行 %1，列 %2").arg(line).arg(column);
}

void showCaretPlace(app::Program& p) {
    const platform::EditBox::CaretPlace place = p.window->编辑框_文本显示->caretPlace();
    p.window->caretPane->setText(caretText(place.line, place.column));
}

void toggleWrapping(app::Program& p) {
    const bool on = p.window->action(kWrapItem)->isChecked();
    p.window->编辑框_文本显示->setWrapping(on);
    // Stored as code-page bytes, the same form connectViewCommands compares with when it reads the
    // setting back.
    app::writeSetting(p, kSection, kWrapKey, platform::codepage::fromQString(on ? "是" : "否"));
}

void zoomIn(app::Program& p) {
    p.window->编辑框_文本显示->zoomIn();
}

void zoomOut(app::Program& p) {
    p.window->编辑框_文本显示->zoomOut();
}

void resetZoom(app::Program& p) {
    p.window->编辑框_文本显示->resetZoom();
}

void connectViewCommands(app::Program& p) {
    app::MainWindow& w = *p.window;
    platform::EditBox& box = *w.编辑框_文本显示;
    box.onCaretMoved = [&p] {
        showCaretPlace(p);
        app::refreshTextPanes(p); // an edit or its undo may have changed them
    };
    box.onZoomed = [&p] { showZoom(p); };

    QAction* wrap = w.action(kWrapItem);
    wrap->setCheckable(true);
    // Any stored value other than the code-page form of "是" leaves wrapping off.
    const bool on = app::readSetting(p, kSection, kWrapKey) == platform::codepage::fromQString("是");
    wrap->setChecked(on);
    box.setWrapping(on);
    app::onAction(p, wrap, toggleWrapping);

    const struct {
        const char* name;
        std::vector<const char*> keys;
        app::Handler handler;
    } zooms[] = {
        {"zoomIn", {"Ctrl++", "Ctrl+="}, zoomIn},
        {"zoomOut", {"Ctrl+-"}, zoomOut},
        {"resetZoom", {"Ctrl+0"}, resetZoom},
    };
    for (const auto& z : zooms) {
        for (const char* key : z.keys) {
            auto* shortcut = new QShortcut(QKeySequence(key), &w);
            shortcut->setObjectName(z.name);
            // Each key gets its own QShortcut, so Ctrl++ and Ctrl+= both zoom in. The handler is
            // copied into the lambda because the table is gone once this returns, while p is
            // captured by reference.
            QObject::connect(shortcut, &QShortcut::activated, &w, [&p, handler = z.handler] { handler(p); });
        }
    }
    showCaretPlace(p);
}

} // namespace editing
