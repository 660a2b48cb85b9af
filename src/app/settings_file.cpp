/*
 * Reads and writes single keys of the settings file through the profile routines, with the names
 * converted to the code page. A write with a line break is refused with a message. An unreadable
 * file is reported only once, and a later successful write makes it reportable again.
 */
#include "app/settings_file.h"

#include "app/main_window.h"
#include "app/page_switching.h"
#include "platform/system/profile.h"
#include "platform/text/codepage.h"

namespace app {

using platform::codepage::fromQString;

namespace {

void reportNotSaved(Program& p, const char* key, const QString& reason) {
    // If a caller already took always-on-top away, this routine leaves it alone. Otherwise the
    // flag-0 call would restore it while the caller's own dialog is still open.
    const bool suspendedHere = p.wasTopmost == 0; // a caller may have taken always-on-top away
    if (suspendedHere) suspendTopmost(p, 1);
    p.ui->message(p.window, {QString("设置没有保存：%1\r\n原因：%2").arg(QString::fromUtf8(key), reason),
                             "保存失败", platform::Buttons::Ok, platform::Icon::Error});
    if (suspendedHere) suspendTopmost(p, 0);
}

} // namespace

std::string readSetting(const Program& p, const char* section, const char* key) {
    return platform::profile::read(p.settingsPath(), fromQString(section), fromQString(key));
}

bool writeSetting(Program& p, const char* section, const char* key, std::string_view value) {
    using Result = platform::profile::WriteResult;
    const QString path = p.settingsPath();
    const Result r = platform::profile::write(path, fromQString(section), fromQString(key), value);
    if (r.outcome == Result::LineBreak) {
        reportNotSaved(p, key, "这个值含有换行符，而设置文件中一个值只能占一行");
        return false;
    }
    // The flag is set before the message appears, so repeated writes, such as those during a
    // slider drag, bring up the message only once.
    if (r.outcome == Result::Unreadable && !p.settingsUnreadableReported) {
        p.settingsUnreadableReported = true;
        reportNotSaved(p, key,
                       QString("设置文件 %1 无法读取（%2），改写它会丢失其中已有的设置；"
                               "在它能读取之前，设置的更改都不会保存")
                           .arg(path, r.reason));
    }
    if (r.ok()) p.settingsUnreadableReported = false;
    // Every outcome except a line break counts as taken, even a failed write.
    return true;
}

} // namespace app
