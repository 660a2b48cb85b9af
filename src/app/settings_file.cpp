#include "app/settings_file.h"

#include "platform/system/profile.h"
#include "platform/text/codepage.h"

namespace app {

using platform::codepage::fromQString;

std::string readSetting(const Program& p, const char* section, const char* key) {
    return platform::profile::read(p.settingsPath(), fromQString(section), fromQString(key));
}

void writeSetting(const Program& p, const char* section, const char* key, std::string_view value) {
    platform::profile::write(p.settingsPath(), fromQString(section), fromQString(key), value);
}

} // namespace app
