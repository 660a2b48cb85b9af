/*
 * Reads and writes the player's keys in one section of the settings file, converting between
 * QString and code-page bytes on each way.
 */
#include "player/player_settings.h"

#include "app/settings_file.h"
#include "platform/text/codepage.h"

namespace player {

namespace {
const char* const kSection = "MP3播放器";
}

QString readSetting(const app::Program& p, const char* key) {
    return platform::codepage::toQString(app::readSetting(p, kSection, key));
}

bool writeSetting(app::Program& p, const char* key, const QString& value) {
    return app::writeSetting(p, kSection, key, platform::codepage::fromQString(value));
}

} // namespace player
