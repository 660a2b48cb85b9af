#pragma once
// Making the program the system's opener of text files, and giving that role back.
//
// On Linux: a desktop entry "tingyeben.desktop" in the user's applications folder
// ($XDG_DATA_HOME/applications, else ~/.local/share/applications) and the text/plain default
// in the user's mimeapps.list ($XDG_CONFIG_HOME, else ~/.config). Every other line of that
// file is kept byte for byte. The default that was there before is remembered in the desktop
// entry and put back when the role is given back; with none, our default is removed.
// On Windows: the default value of HKEY_CLASSES_ROOT\txtfile\shell\open\command.
#include <QString>
#include <optional>
#include <string>
#include <string_view>

namespace platform::association {

inline constexpr std::string_view kDesktopId = "tingyeben.desktop";
inline constexpr std::string_view kTextMime = "text/plain";

// Failures are silent for the user; the result says whether every write succeeded.
bool setTextFileOpener(bool on, const QString& executable);

QString desktopEntryPath();
QString mimeAppsPath();

// The text of mimeapps.list edited in memory: the value of mime in [Default Applications].
std::optional<std::string> defaultFor(std::string_view list, std::string_view mime);
// Sets the value, replacing the key where it stands, else appending it to the section, else
// appending the section; every other line stays as it was.
std::string withDefault(std::string_view list, std::string_view mime, std::string_view value);
// Removes the key's line from the section.
std::string withoutDefault(std::string_view list, std::string_view mime);

// The desktop entry that opens text files with executable.
std::string desktopEntry(const QString& executable, std::string_view previousDefault);
// The default remembered in a desktop entry written by desktopEntry.
std::string previousDefaultIn(std::string_view entry);

} // namespace platform::association
