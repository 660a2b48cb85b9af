/*
 * Sets up the main window once its controls exist. It applies the saved settings only when the
 * settings file is present, then records the first page's colours and fills the status bar. After
 * that it runs the optional hooks, opens the command line's files and focuses the page. Saved
 * opacity and announcement periods pass through clamping helpers before they reach the window or
 * the timer.
 */
#include "app/start.h"

#include "app/clock_pictures.h"
#include "app/main_window.h"
#include "app/opening.h"
#include "app/page_switching.h"
#include "app/settings_file.h"
#include "platform/system/files.h"
#include "platform/text/codepage.h"
#include "platform/text/numbers.h"

#include <algorithm>
#include <cstdint>

namespace app {

namespace {

// A key that reads back empty leaves its control as it was created. Music needs the autoplay value
// to equal the codepage form of the literal and a non-empty default track.
void applySavedSettings(Program& p) {
    const std::string opacity = readSetting(p, "程序设置", "程序透明度");
    if (!opacity.empty()) applyOpacity(*p.window, savedOpacity(opacity));
    const std::string period = readSetting(p, "程序设置", "报时时间");
    if (!period.empty())
        p.window->时钟_自动报时->setPeriod(announcementPeriod(platform::numbers::toInteger(period)));
    const std::string autoplay = readSetting(p, "MP3播放器", "是否自动播放背景音乐");
    if (autoplay == platform::codepage::fromQString("是")) {
        const std::string music = readSetting(p, "MP3播放器", "默认背景音乐");
        if (!music.empty()) {
            // The picture shows only when a player hook is set and reports that playback started.
            if (p.startBackgroundMusic && p.startBackgroundMusic(platform::codepage::toQString(music)))
                p.window->图片框_哆啦A梦播放->show();
        }
    }
}

} // namespace

void applyOpacity(QWidget& window, long long value) {
    // Example: 128 gives opacity 128/255, about 0.50; both -1 and 300 become 255, which is fully
    // opaque.
    if (value < 0 || value > 255) value = 255;
    window.setWindowOpacity(static_cast<double>(value) / 255.0);
}

long long savedOpacity(const std::string& text) {
    return std::clamp(platform::numbers::toInteger(text), kLeastOpacity, kMostOpacity);
}

int announcementPeriod(long long ms) {
    if (ms <= 0) return 0;
    // Example: 30000 becomes 60000. 3000000000 is cut to INT32_MAX, so the cast to int cannot
    // wrap.
    return static_cast<int>(std::clamp<long long>(ms, kShortestAnnouncementPeriod, INT32_MAX));
}

void onMainWindowCreated(Program& p) {
    MainWindow& w = *p.window;
    if (platform::files::exists(p.settingsPath())) applySavedSettings(p);
    p.store.firstPageColors = {w.编辑框_文本显示->background(), w.编辑框_文本显示->foreground()};
    // Counting of new untitled files starts again from 1.
    p.newFileCounter = 1;
    refreshStatusBar(p);
    if (p.loadHiddenWindows) p.loadHiddenWindows(p);
    const QPixmap colon = clockPicture(clockColonPicture);
    w.标签_时间冒号->setPixmap(colon);
    w.标签_时间冒号1->setPixmap(colon);
    w.trayIcon->setToolTip("汀页本");
    w.trayIcon->show();
    openCommandLine(p);
    if (p.offerRecovery) p.offerRecovery(p);
    w.编辑框_文本显示->setFocus(); // typing goes to the page from the start
}

} // namespace app
