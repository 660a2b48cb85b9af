/*
 * Edits the text of mimeapps.list in memory and writes the files that make the program the opener
 * of text/plain, or give that role back. splitLines cuts the text into lines that keep their own
 * ends. find locates the first [Default Applications] section, its last non-blank line and every
 * line of the mime key in any such section. join rebuilds the text with chosen lines replaced,
 * dropped or one line inserted, so untouched lines keep their bytes. setTextFileOpener reads both
 * files before writing. Taking the role writes the desktop entry before the list; giving it back
 * writes the list before removing the entry.
 */
#include "platform/system/text_association.h"

#include "platform/system/files.h"
#include "platform/system/profile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <map>
#include <vector>

namespace platform::association {

namespace {

// Compared with the trimmed header, so blanks around it still match, but any other spelling starts
// a different section.
constexpr std::string_view kSection = "[Default Applications]";
// previousDefaultIn matches this only at the very start of a line, with no blanks before it.
constexpr std::string_view kPreviousKey = "X-Tingyeben-Previous-Default=";

// Both views point into the text given to splitLines and are valid only while that text lives.
struct Line {
    std::string_view text; // without its line end
    std::string_view end;  // "\r\n", "\n" or "" (last line)
};

// Example: "a\r\nb\n\nc" gives ("a","\r\n"), ("b","\n"), ("","\n"), ("c",""). Text that ends in
// "\n" gets no empty last line, and empty text gives no lines.
std::vector<Line> splitLines(std::string_view all) {
    std::vector<Line> lines;
    std::size_t start = 0;
    while (start < all.size()) {
        const std::size_t nl = all.find('\n', start);
        if (nl == std::string_view::npos) {
            lines.push_back({all.substr(start), {}});
            break;
        }
        std::size_t textEnd = nl;
        // Only a '\r' inside this line's own span is taken, so an empty line never reaches back
        // into the previous one.
        if (textEnd > start && all[textEnd - 1] == '\r') --textEnd;
        lines.push_back({all.substr(start, textEnd - start), all.substr(textEnd, nl + 1 - textEnd)});
        start = nl + 1;
    }
    return lines;
}

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

// Any line whose first non-blank is '[' ends the current section, closed or not.
bool isSectionHeader(std::string_view line) {
    return trimmed(line).starts_with('[');
}

// The key's value when line is "key=value" (blanks around the key allowed).
std::optional<std::string_view> valueOf(std::string_view line, std::string_view key) {
    const std::size_t eq = line.find('=');
    if (eq == std::string_view::npos || trimmed(line.substr(0, eq)) != key) return std::nullopt;
    return trimmed(line.substr(eq + 1));
}

struct Found {
    std::vector<Line> lines;
    int section = -1;      // index of the first section header
    int lastEntry = -1;    // last non-blank line of that section
    std::vector<int> keys; // every line of the key, in every such section, in order
};

// Lines before the first header belong to no section and are skipped. Example: header, "a=1",
// blank, "[Added Associations]", header, "text/plain=x" gives section 0, lastEntry 1, keys {5}.
Found find(std::string_view list, std::string_view mime) {
    Found f;
    f.lines = splitLines(list);
    bool inSection = false, inFirst = false;
    for (int i = 0; i < static_cast<int>(f.lines.size()); ++i) {
        const std::string_view text = f.lines[i].text;
        if (isSectionHeader(text)) {
            inSection = trimmed(text) == kSection;
            inFirst = inSection && f.section < 0;
            // lastEntry starts at the header, so a section with no entries gets insertions right
            // below its header.
            if (inFirst) f.section = f.lastEntry = i;
            continue;
        }
        if (!inSection) continue;
        if (inFirst && !trimmed(text).empty()) f.lastEntry = i;
        if (valueOf(text, mime)) f.keys.push_back(i);
    }
    return f;
}

// The first line end in the text decides how added lines end; text with no line end uses "\n".
std::string_view lineEndOf(const std::vector<Line>& lines) {
    for (const Line& l : lines)
        if (!l.end.empty()) return l.end;
    return "\n";
}

// The lines again, line i replaced by replaced[i] where there is one (nothing: the line goes),
// and insertion on a line of its own after line insertAfter.
std::string join(const std::vector<Line>& lines, const std::map<int, std::optional<std::string>>& replaced,
                 int insertAfter = -1, const std::string& insertion = {}) {
    std::string out;
    const std::string_view eol = lineEndOf(lines);
    for (int i = 0; i < static_cast<int>(lines.size()); ++i) {
        const Line& l = lines[i];
        const auto r = replaced.find(i);
        // A line mapped to nothing is dropped together with its end.
        if (r != replaced.end() && !r->second) continue;
        out += r != replaced.end() ? std::string_view(*r->second) : l.text;
        // A line that gets a line after it needs its own end even when it was the last.
        out += l.end.empty() && (i == insertAfter || i + 1 < static_cast<int>(lines.size())) ? eol : l.end;
        // Example: lines ("[Default Applications]","\n") and ("a=1","") with insertAfter 1 give
        // "[Default Applications]\na=1\ntext/plain=x\n".
        if (i == insertAfter) out += insertion + std::string(eol);
    }
    return out;
}

// A variable that is empty or holds a relative path is ignored, and the home folder plus fallback
// is used.
QString homeSubfolder(const char* variable, const char* fallback) {
    const QByteArray set = qgetenv(variable);
    if (!set.isEmpty() && QDir::isAbsolutePath(QFile::decodeName(set))) return QFile::decodeName(set);
    return QDir::homePath() + fallback;
}

// Characters that a desktop entry's Exec= line may carry only inside quotes.
constexpr std::string_view kReserved = " \t\n\"'\\><~|&;$*?#()`";

// mkpath's result is not checked; a folder that could not be made shows up as writeFile's failure,
// reported with this path and its reason.
OpenerResult writeBytes(const QString& path, const std::string& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    const files::WriteResult r = files::writeFile(path, bytes);
    if (r.ok) return {OpenerResult::Done, {}, {}};
    return {OpenerResult::Failed, path, r.reason};
}

} // namespace

std::optional<std::string> defaultFor(std::string_view list, std::string_view mime) {
    const Found f = find(list, mime);
    if (f.keys.empty()) return std::nullopt;
    // valueOf cannot fail here, because find kept only lines on which it matched.
    return std::string(*valueOf(f.lines[f.keys.back()].text, mime));
}

std::string withDefault(std::string_view list, std::string_view mime, std::string_view value) {
    const Found f = find(list, mime);
    const std::string line = std::string(mime) + "=" + std::string(value);
    if (!f.keys.empty()) {
        std::map<int, std::optional<std::string>> replaced;
        for (int k : f.keys)
            replaced[k] = line;
        return join(f.lines, replaced);
    }
    // The key goes after the section's last non-blank line, so blank lines that end the section
    // stay below it.
    if (f.section >= 0) return join(f.lines, {}, f.lastEntry, line);
    // Neither key nor section. Example: "[Added Associations]\nx=y" gets "\n", a blank line, then
    // "[Default Applications]\ntext/plain=v\n". Empty text gets only the last two lines.
    std::string out(list);
    const std::string eol(lineEndOf(f.lines));
    if (!out.empty() && !out.ends_with('\n')) out += eol;
    if (!f.lines.empty() && !trimmed(f.lines.back().text).empty())
        out += eol; // a blank line between sections
    return out + std::string(kSection) + eol + line + eol;
}

// Values are compared after trimming; lines with any other value stay. Unchanged input comes back
// equal, which lets the caller skip writing.
std::string withDefaultReplaced(std::string_view list, std::string_view mime, std::string_view from,
                                std::string_view to) {
    const Found f = find(list, mime);
    std::map<int, std::optional<std::string>> replaced;
    for (int k : f.keys)
        if (*valueOf(f.lines[k].text, mime) == from)
            replaced[k] =
                to.empty() ? std::nullopt : std::optional(std::string(mime) + "=" + std::string(to));
    if (replaced.empty()) return std::string(list);
    return join(f.lines, replaced);
}

// Control bytes are checked in the UTF-8 bytes; bytes of 0x80 and above pass.
std::optional<std::string> execValue(const QString& executable) {
    const std::string path = executable.toUtf8().toStdString();
    if (path.empty()) return std::nullopt;
    for (char c : path)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return std::nullopt;
    // A literal percent sign is doubled, quoted or not (field codes are expanded first).
    const bool quote = path.find_first_of(kReserved) != std::string::npos;
    std::string arg = quote ? "\"" : "";
    for (char c : path) {
        if (c == '%')
            arg += "%%";
        else if (quote && c == '\\')
            arg += "\\\\\\\\"; // escaped in the quoted argument, and each of the two again in the value
        else if (quote && (c == '"' || c == '`' || c == '$'))
            arg += "\\\\" + std::string(1, c);
        else
            arg += c;
    }
    if (quote) arg += "\"";
    return arg + " %F";
}

std::optional<std::string> desktopEntry(const QString& executable, std::string_view previousDefault) {
    const std::optional<std::string> exec = execValue(executable);
    if (!exec) return std::nullopt;
    std::string entry = "[Desktop Entry]\n"
                        "Type=Application\n"
                        "Name=汀页本\n"
                        "Comment=多页纯文本编辑器\n"
                        "Exec=" +
                        *exec +
                        "\n"
                        "Icon=accessories-text-editor\n"
                        "Terminal=false\n"
                        "Categories=Utility;TextEditor;\n"
                        "MimeType=text/plain;\n";
    // With no previous default, the key is left out and previousDefaultIn later reads an empty
    // string.
    if (!previousDefault.empty()) entry += std::string(kPreviousKey) + std::string(previousDefault) + "\n";
    return entry;
}

// The first matching line wins, and an entry without the key gives an empty string.
std::string previousDefaultIn(std::string_view entry) {
    for (const Line& l : splitLines(entry))
        if (l.text.starts_with(kPreviousKey)) return std::string(l.text.substr(kPreviousKey.size()));
    return {};
}

QString desktopEntryPath() {
    return homeSubfolder("XDG_DATA_HOME", "/.local/share") + "/applications/" +
           QString::fromUtf8(kDesktopId.data(), static_cast<qsizetype>(kDesktopId.size()));
}

QString mimeAppsPath() {
    return homeSubfolder("XDG_CONFIG_HOME", "/.config") + "/mimeapps.list";
}

#ifdef Q_OS_WIN

// On Windows only the registry's command changes. Giving the role back always writes the fixed
// notepad command rather than a remembered one. A failure reports the key's name and no reason.
OpenerResult setTextFileOpener(bool on, const QString& executable) {
    const QString command = on ? "\"" + QDir::toNativeSeparators(executable) + "\" \"%1\""
                               : QStringLiteral("C:\\WINDOWS\\notepad.exe %1");
    QSettings key("HKEY_CLASSES_ROOT\\txtfile\\shell\\open\\command", QSettings::NativeFormat);
    key.setValue(".", command);
    key.sync();
    if (key.status() == QSettings::NoError) return {OpenerResult::Done, {}, {}};
    return {OpenerResult::Failed, key.fileName(), {}};
}

#else

OpenerResult setTextFileOpener(bool on, const QString& executable) {
    const QString entryPath = desktopEntryPath();
    const QString listPath = mimeAppsPath();
    // Both files are read before anything is written: one that cannot be read stops it all.
    const profile::FileRead list = profile::readFile(listPath);
    if (list.state == profile::FileRead::Unreadable) return {OpenerResult::Unreadable, listPath, list.reason};
    const profile::FileRead entry = profile::readFile(entryPath);
    if (entry.state == profile::FileRead::Unreadable)
        return {OpenerResult::Unreadable, entryPath, entry.reason};
    const std::optional<std::string> current = defaultFor(list.bytes, kTextMime);
    // Example: with gedit.desktop in force, the first tick stores gedit.desktop. A second tick
    // finds ours in force and keeps the remembered gedit.desktop instead of storing ourselves.
    const bool oursNow = current && *current == kDesktopId;
    const std::string remembered = previousDefaultIn(entry.bytes);
    if (on) {
        // Ticking again keeps what was there before the first tick.
        const std::string previous = oursNow ? remembered : current.value_or(std::string());
        const std::optional<std::string> ours = desktopEntry(executable, previous);
        // A refused path returns before anything is written.
        if (!ours) return {OpenerResult::PathRefused, executable, {}};
        OpenerResult r = writeBytes(entryPath, *ours);
        const std::string updated = withDefault(list.bytes, kTextMime, kDesktopId);
        // The list is written only after the entry was written, and only when its text actually
        // changes.
        if (r.ok() && updated != list.bytes) r = writeBytes(listPath, updated);
        return r;
    }
    // A default someone else set since is theirs: only lines that name us are given back.
    OpenerResult r{OpenerResult::Done, {}, {}};
    // A remembered default puts back the lines that name us; with none remembered, those lines are
    // dropped.
    const std::string restored = withDefaultReplaced(list.bytes, kTextMime, kDesktopId, remembered);
    if (restored != list.bytes) r = writeBytes(listPath, restored);
    // Our entry goes once no default names it any more.
    if (r.ok() && QFile::exists(entryPath) && !QFile::remove(entryPath))
        r = {OpenerResult::Failed, entryPath, {}};
    return r;
}

#endif

} // namespace platform::association
