#pragma once
// The player's keys in the settings file, section "MP3播放器".
#include "app/program.h"

namespace player {

QString readSetting(const app::Program& p, const char* key);
// False when the value was refused (a line break): the setting is not taken.
bool writeSetting(app::Program& p, const char* key, const QString& value);

} // namespace player
