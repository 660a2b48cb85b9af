#include "player/player_settings.h"

#include "platform/codepage.h"
#include "platform/profile.h"

namespace player {

namespace {
const char* const kSection = "MP3播放器";
}

QString readSetting(const app::Program& p, const char* key) {
    using platform::codepage::fromQString;
    return platform::codepage::toQString(
        platform::profile::read(p.settingsPath(), fromQString(kSection), fromQString(key)));
}

void writeSetting(const app::Program& p, const char* key, const QString& value) {
    using platform::codepage::fromQString;
    platform::profile::write(p.settingsPath(), fromQString(kSection), fromQString(key), fromQString(value));
}

} // namespace player
