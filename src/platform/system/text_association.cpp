#include "platform/system/text_association.h"

#include "platform/system/files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <vector>

namespace platform::association {

namespace {

constexpr std::string_view kSection = "[Default Applications]";
constexpr std::string_view kPreviousKey = "X-Tingyeben-Previous-Default=";

struct Line {
    std::string_view text; // without its line end
    std::string_view end;  // "\r\n", "\n" or "" (last line)
};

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
    int section = -1;   // index of the section header
    int key = -1;       // index of the key's line
    int lastEntry = -1; // last non-blank line of the section
};

Found find(std::string_view list, std::string_view mime) {
    Found f{splitLines(list)};
    bool inSection = false;
    for (int i = 0; i < static_cast<int>(f.lines.size()); ++i) {
        const std::string_view text = f.lines[i].text;
        if (isSectionHeader(text)) {
            inSection = f.section < 0 && trimmed(text) == kSection; // the first such section counts
            if (inSection) f.section = f.lastEntry = i;
            continue;
        }
        if (!inSection) continue;
        if (!trimmed(text).empty()) f.lastEntry = i;
        if (f.key < 0 && valueOf(text, mime)) f.key = i;
    }
    return f;
}

std::string_view lineEndOf(const std::vector<Line>& lines) {
    for (const Line& l : lines)
        if (!l.end.empty()) return l.end;
    return "\n";
}

std::string join(const std::vector<Line>& lines, int skip, int replaceAt, const std::string& replacement,
                 int insertAfter, const std::string& insertion) {
    std::string out;
    const std::string_view eol = lineEndOf(lines);
    for (int i = 0; i < static_cast<int>(lines.size()); ++i) {
        const Line& l = lines[i];
        if (i == skip) continue;
        out += i == replaceAt ? std::string_view(replacement) : l.text;
        // A line that gets a line after it needs its own end even when it was the last.
        out += l.end.empty() && (i == insertAfter || i + 1 < static_cast<int>(lines.size())) ? eol : l.end;
        if (i == insertAfter) out += insertion + std::string(eol);
    }
    return out;
}

QString homeSubfolder(const char* variable, const char* fallback) {
    const QByteArray set = qgetenv(variable);
    if (!set.isEmpty() && QDir::isAbsolutePath(QFile::decodeName(set))) return QFile::decodeName(set);
    return QDir::homePath() + fallback;
}

std::string escapedForExec(const QString& executable) {
    // Quoted argument rules of desktop entries, then the escapes of a string value.
    std::string quoted = "\"";
    for (char c : executable.toUtf8().toStdString()) {
        if (c == '\\')
            quoted += "\\\\\\\\"; // escaped in the argument, and each of the two again in the value
        else if (c == '"' || c == '`' || c == '$')
            quoted += "\\\\" + std::string(1, c);
        else if (c == '%')
            quoted += "%%";
        else
            quoted += c;
    }
    return quoted + "\"";
}

bool writeBytes(const QString& path, const std::string& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    return files::writeFile(path, bytes).ok;
}

} // namespace

std::optional<std::string> defaultFor(std::string_view list, std::string_view mime) {
    const Found f = find(list, mime);
    if (f.key < 0) return std::nullopt;
    return std::string(*valueOf(f.lines[f.key].text, mime));
}

std::string withDefault(std::string_view list, std::string_view mime, std::string_view value) {
    const Found f = find(list, mime);
    const std::string line = std::string(mime) + "=" + std::string(value);
    if (f.key >= 0) return join(f.lines, -1, f.key, line, -1, {});
    if (f.section >= 0) return join(f.lines, -1, -1, {}, f.lastEntry, line);
    std::string out(list);
    const std::string eol(lineEndOf(f.lines));
    if (!out.empty() && !out.ends_with('\n')) out += eol;
    if (!f.lines.empty() && !trimmed(f.lines.back().text).empty())
        out += eol; // a blank line between sections
    return out + std::string(kSection) + eol + line + eol;
}

std::string withoutDefault(std::string_view list, std::string_view mime) {
    const Found f = find(list, mime);
    if (f.key < 0) return std::string(list);
    return join(f.lines, f.key, -1, {}, -1, {});
}

std::string desktopEntry(const QString& executable, std::string_view previousDefault) {
    std::string entry = "[Desktop Entry]\n"
                        "Type=Application\n"
                        "Name=汀页本\n"
                        "Comment=多页纯文本编辑器\n"
                        "Exec=" +
                        escapedForExec(executable) +
                        " %f\n"
                        "Icon=accessories-text-editor\n"
                        "Terminal=false\n"
                        "Categories=Utility;TextEditor;\n"
                        "MimeType=text/plain;\n";
    if (!previousDefault.empty()) entry += std::string(kPreviousKey) + std::string(previousDefault) + "\n";
    return entry;
}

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

bool setTextFileOpener(bool on, const QString& executable) {
    const QString command = on ? "\"" + QDir::toNativeSeparators(executable) + "\" \"%1\""
                               : QStringLiteral("C:\\WINDOWS\\notepad.exe %1");
    QSettings key("HKEY_CLASSES_ROOT\\txtfile\\shell\\open\\command", QSettings::NativeFormat);
    key.setValue(".", command);
    key.sync();
    return key.status() == QSettings::NoError;
}

#else

bool setTextFileOpener(bool on, const QString& executable) {
    const QString entryPath = desktopEntryPath();
    const QString listPath = mimeAppsPath();
    const std::string list = files::readAll(listPath);
    const std::optional<std::string> current = defaultFor(list, kTextMime);
    const bool oursNow = current && *current == kDesktopId;
    const std::string remembered = previousDefaultIn(files::readAll(entryPath));
    if (on) {
        // Ticking again keeps what was there before the first tick.
        const std::string previous = oursNow ? remembered : current.value_or(std::string());
        bool ok = writeBytes(entryPath, desktopEntry(executable, previous));
        if (!oursNow) ok = writeBytes(listPath, withDefault(list, kTextMime, kDesktopId)) && ok;
        return ok;
    }
    bool ok = true;
    if (oursNow) {
        const std::string restored =
            remembered.empty() ? withoutDefault(list, kTextMime) : withDefault(list, kTextMime, remembered);
        ok = writeBytes(listPath, restored);
    }
    // A default someone else set since is theirs; our entry goes either way.
    if (QFile::exists(entryPath)) ok = QFile::remove(entryPath) && ok;
    return ok;
}

#endif

} // namespace platform::association
