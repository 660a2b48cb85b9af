#include "player/player_commands.h"

#include "app/commands.h"
#include "app/main_window.h"
#include "platform/media/audio.h"
#include "platform/system/timer.h"
#include "player/player_window.h"

namespace player {

namespace {

namespace audio = platform::audio;

// Music started at start-up with no player window to watch it: a timer of MainWindow's takes
// the "music playing" picture away once the music has ended, and leaves the watching to the
// player window once one is open.
void watchStartUpMusic(app::Program& p) {
    auto* watch = new platform::Timer("时钟_背景音乐", 250, p.window);
    watch->onTick = [&p, watch] {
        if (audio::musicState() != audio::playing)
            p.window->图片框_哆啦A梦播放->hide();
        else if (!openPlayerWindow(p))
            return;
        watch->setPeriod(0);
        watch->deleteLater();
    };
}

} // namespace

void connectPlayerCommands(app::Program& p) {
    app::onButton(p, "图形按钮_MP3播放器", showPlayerWindow);
    // An unplayable file is not reported; the start-up just goes on without music (and
    // without the picture that says music plays). A hook set beforehand (a test's) is kept.
    if (!p.startBackgroundMusic)
        p.startBackgroundMusic = [&p](const QString& mp3) {
            if (!audio::playMusic(mp3).ok) return false;
            watchStartUpMusic(p);
            return true;
        };
}

} // namespace player
