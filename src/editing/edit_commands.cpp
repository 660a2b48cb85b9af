#include "editing/edit_commands.h"

#include "app/main_window.h"
#include "app/page_switching.h"
#include "platform/text/clipboard.h"
#include "platform/text/codepage.h"

namespace editing {

namespace {

platform::EditBox& box(app::Program& p) {
    return *p.window->编辑框_文本显示;
}

// What the clipboard carries of the selection: its bytes in the page's encoding (a Big5 page's
// own form).
std::string selectedBytes(app::Program& p) {
    return platform::clipboard::payloadOf(box(p).selectedUtf8(), box(p).encoding());
}

// Characters are UTF-8 in the edit box's form of either encoding.
void replaceSelectionUnrecorded(app::Program& p, const QString& text) {
    box(p).replaceSelectionUnrecorded(text.toUtf8().toStdString());
}

} // namespace

QString dateText(const QDateTime& at) {
    const QDate d = at.date();
    return QString("%1年%2月%3日").arg(d.year()).arg(d.month()).arg(d.day());
}

QString timeText(const QDateTime& at) {
    const QTime t = at.time();
    return QString("%1时%2分%3秒").arg(t.hour()).arg(t.minute()).arg(t.second());
}

void undo(app::Program& p) {
    box(p).undo();
    app::refreshTextPanes(p); // undoing a conversion changes the page's encoding or line ends
}

void deleteSelectionOrNext(app::Program& p) {
    box(p).removeSelectionOrNextCharacter();
}

void copy(app::Program& p) {
    if (!box(p).hasSelection()) return;
    platform::clipboard::putText(selectedBytes(p), box(p).encoding());
}

void cut(app::Program& p) {
    if (!box(p).hasSelection()) return;
    platform::clipboard::putText(selectedBytes(p), box(p).encoding());
    box(p).replaceSelection({});
}

void paste(app::Program& p) {
    const auto text = platform::clipboard::text(platform::clipboard::Board::Clipboard, box(p).encoding());
    if (!text || text->empty()) return;
    box(p).replaceSelection(platform::clipboard::documentOf(*text, box(p).encoding()));
}

void selectAll(app::Program& p) {
    box(p).selectAll();
}

void insertDate(app::Program& p) {
    replaceSelectionUnrecorded(p, dateText(p.clock.now()));
}

void insertTime(app::Program& p) {
    replaceSelectionUnrecorded(p, timeText(p.clock.now()));
}

void copyAll(app::Program& p) {
    box(p).selectAll();
    platform::clipboard::putText(platform::clipboard::payloadOf(box(p).utf8(), box(p).encoding()),
                                 box(p).encoding());
}

} // namespace editing
