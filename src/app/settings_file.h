#pragma once
// One key of the settings file at a time. Section and key names are program texts, written
// in the code page like the file itself; values are the file's bytes. A missing key reads as
// the empty text; a failed write is silent.
#include "app/program.h"

#include <string>
#include <string_view>

namespace app {

std::string readSetting(const Program& p, const char* section, const char* key);
void writeSetting(const Program& p, const char* section, const char* key, std::string_view value);

} // namespace app
