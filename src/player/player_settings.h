#pragma once
// The player's keys in the settings file, section "MP3播放器".
#include "app/program.h"

namespace player {

QString readSetting(const app::Program& p, const char* key);
void writeSetting(const app::Program& p, const char* key, const QString& value);

} // namespace player
