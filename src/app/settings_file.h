#pragma once
// One key of the settings file at a time. Section and key names are program texts, written
// in the code page like the file itself; values are the file's bytes. A missing key reads as
// the empty text. A write that fails is silent (the setting still holds until the program
// ends), except where writing would do harm, which is refused with a message: a value with a
// line break (it would add lines, even sections, of its own), and a settings file that is there
// but cannot be read (replacing it would lose every other setting; said once, until a write
// succeeds again).
#include "app/program.h"

#include <string>
#include <string_view>

namespace app {

std::string readSetting(const Program& p, const char* section, const char* key);
// False when the value was refused for its line break: the setting is not taken.
bool writeSetting(Program& p, const char* section, const char* key, std::string_view value);

} // namespace app
