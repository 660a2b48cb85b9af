#include "player/player_commands.h"

#include "app/commands.h"
#include "platform/media/audio.h"
#include "player/player_window.h"

namespace player {

void connectPlayerCommands(app::Program& p) {
    app::onButton(p, "图形按钮_MP3播放器", showPlayerWindow);
    // An unplayable file is not reported; the start-up just goes on without music (and
    // without the picture that says music plays). A hook set beforehand (a test's) is kept.
    if (!p.startBackgroundMusic)
        p.startBackgroundMusic = [](const QString& mp3) { return platform::audio::playMusic(mp3).ok; };
}

} // namespace player
