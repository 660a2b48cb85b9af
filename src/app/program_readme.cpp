#include "app/program_readme.h"

#include "app/page_switching.h"
#include "platform/system/desktop.h"
#include "platform/system/files.h"

#include <QPointer>
#include <QWidget>

namespace app {

namespace {

void sayNotOpened(Program& p, QWidget* over, const QString& text) {
    const bool suspendedHere = p.wasTopmost == 0; // a caller may have taken always-on-top away
    if (suspendedHere) suspendTopmost(p, 1);
    p.ui->message(over, {text, "无法打开", platform::Buttons::Ok, platform::Icon::Warning});
    if (suspendedHere) suspendTopmost(p, 0);
}

} // namespace

void openProgramReadme(Program& p, QWidget* over) {
    const QUrl readme = platform::desktop::programReadme(p.programDirectory);
    if (!platform::files::exists(readme.toLocalFile())) {
        const QStringList places = platform::desktop::programReadmePlaces(p.programDirectory);
        sayNotOpened(p, over, QString("找不到说明文件 README.md，找过：\r\n%1").arg(places.join("\r\n")));
        return;
    }
    // The answer may come later, from the event loop, when the window may be gone.
    const QPointer<QWidget> owner(over);
    platform::desktop::openAddress(readme, [&p, owner, readme] {
        if (!owner) return;
        sayNotOpened(p, owner, QString("没有能打开说明文件的程序：\r\n%1").arg(readme.toLocalFile()));
    });
}

} // namespace app
