#pragma once
// Making the program the system's opener of text files, and giving that role back.
//
// On Linux: a desktop entry "tingyeben.desktop" in the user's applications folder
// ($XDG_DATA_HOME/applications, else ~/.local/share/applications) and the text/plain default
// in the user's mimeapps.list ($XDG_CONFIG_HOME, else ~/.config). Every other line of that
// file is kept byte for byte. The default that was in force before is remembered in the
// desktop entry and put back when the role is given back; with none, our default is removed.
// A mimeapps.list with [Default Applications] more than once is read differently by the
// desktop's readers (GIO takes the later text/plain, xdg-mime the first): every text/plain
// line there is set, so that all of them see it, and the one in force is the later, as the
// key-file rules have it.
// On Windows: the default value of HKEY_CLASSES_ROOT\txtfile\shell\open\command.
#include <QString>
#include <optional>
#include <string>
#include <string_view>

namespace platform::association {

inline constexpr std::string_view kDesktopId = "tingyeben.desktop";
inline constexpr std::string_view kTextMime = "text/plain";

struct OpenerResult {
    enum Outcome {
        Done,
        PathRefused, // the program's path holds a control character (a line break, a tab): it
                     // would add lines to the desktop entry; nothing was changed
        Unreadable,  // mimeapps.list or the desktop entry is there but could not be read; nothing
                     // was changed, so the user's other defaults are not lost
        Failed,      // a write failed
    } outcome = Failed;
    QString path;   // the file that could not be read or written
    QString reason; // the system's reason
    bool ok() const { return outcome == Done; }
};

OpenerResult setTextFileOpener(bool on, const QString& executable);

QString desktopEntryPath();
QString mimeAppsPath();

// The text of mimeapps.list edited in memory, in its [Default Applications] sections.
// The value of mime in force: the last one.
std::optional<std::string> defaultFor(std::string_view list, std::string_view mime);
// Sets the value on every line of mime; without one, appends the key to the first section,
// else appends the section; every other line stays as it was.
std::string withDefault(std::string_view list, std::string_view mime, std::string_view value);
// Every line that sets mime to from sets it to to instead; with to empty the line goes.
std::string withDefaultReplaced(std::string_view list, std::string_view mime, std::string_view from,
                                std::string_view to);

// The value of Exec= that starts executable with the files to open (%F): the path as it is
// where it needs no quoting, else quoted and escaped as desktop entries require.
// Nothing for a path with a control character, which no desktop entry can hold.
std::optional<std::string> execValue(const QString& executable);
// The desktop entry that opens text files with executable (nothing where execValue refuses).
std::optional<std::string> desktopEntry(const QString& executable, std::string_view previousDefault);
// The default remembered in a desktop entry written by desktopEntry.
std::string previousDefaultIn(std::string_view entry);

} // namespace platform::association
