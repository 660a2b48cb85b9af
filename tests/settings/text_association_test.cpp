// The text-file association: the desktop entry and the text/plain default in mimeapps.list,
// made under a temporary home and given back, every other line kept byte for byte; checked
// with the desktop's own tools (desktop-file-validate, xdg-mime, xdg-open, gio).
#include "platform/system/files.h"
#include "platform/system/text_association.h"
#include "settings/settings_window.h"
#include "support/app_fixture.h"
#include "support/child_process.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <sys/stat.h>

using testing_support::AppFixture;
using namespace testing_support;
namespace association = platform::association;

namespace {

// Tests that ticking the text-file association writes a desktop entry and a text/plain default in
// mimeapps.list, and that unticking gives back the default that was in force before while every
// other line stays as it was. TemporaryHome points HOME at a temporary folder and clears the XDG
// variables, so each case creates one before calling setTextFileOpener. The tool helper runs the
// desktop's command-line tools in generic mode, and Recorder stands a shell script where the
// program would be, so starts made through gio or xdg-open can be counted and read. The last tests
// drive the same change through the settings window's check box, where g turns UTF-8 into the
// settings file's code page.
std::string g(const char* utf8) {
    return platform::codepage::fromQString(QString::fromUtf8(utf8));
}

// A temporary home with no XDG variables, put back after the test.
class TemporaryHome {
  public:
    TemporaryHome() {
        // The values are saved in this fixed order, and the destructor restores them by the same
        // index.
        for (const char* name : {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME"})
            saved_.push_back(qgetenv(name));
        // The home member is already built when the body runs, so its path is valid here.
        qputenv("HOME", home.path().toLocal8Bit());
        // With both XDG variables gone, the association falls back to ~/.config and
        // ~/.local/share, the places list() and entry() point to.
        qunsetenv("XDG_DATA_HOME");
        qunsetenv("XDG_CONFIG_HOME");
    }
    ~TemporaryHome() {
        const char* names[] = {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME"};
        for (int i = 0; i < 3; ++i) {
            // An empty saved value is treated as unset, so a variable that was set but empty comes
            // back unset.
            if (saved_[i].isEmpty())
                qunsetenv(names[i]);
            else
                qputenv(names[i], saved_[i]);
        }
    }
    QTemporaryDir home;
    QString list() const { return home.path() + "/.config/mimeapps.list"; }
    QString entry() const { return home.path() + "/.local/share/applications/tingyeben.desktop"; }
    void writeList(const std::string& bytes) const {
        QDir().mkpath(home.path() + "/.config");
        ASSERT_TRUE(platform::files::writeFile(list(), bytes).ok);
    }

  private:
    std::vector<QByteArray> saved_;
};

std::string bytes(const QString& path) {
    return platform::files::readAll(path);
}

void put(const QString& path, const std::string& content) {
    // Parent folders are made first, so a path such as .local/share/applications/a.desktop can be
    // written into an empty home.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(content.data(), static_cast<qint64>(content.size()));
}

// Runs one of the desktop's tools in the generic (no desktop session) mode, in English;
// returns its standard output, or "exit N: ..." when it failed.
QString tool(const QString& program, const QStringList& arguments) {
    const QString found = QStandardPaths::findExecutable(program);
    // The message is returned in place of output, so the caller's comparison with the expected
    // output fails and shows it.
    if (found.isEmpty()) return program + " is missing: scripts/deps.sh installs it";
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // These variables would make the xdg scripts pick a desktop-specific backend; without them
    // they take the generic path the tests expect.
    for (const char* session : {"XDG_CURRENT_DESKTOP", "DESKTOP_SESSION", "KDE_FULL_SESSION",
                                "GNOME_DESKTOP_SESSION_ID", "XDG_MENU_PREFIX", "BROWSER"})
        env.remove(session);
    // LANG=C keeps gio's English heading, which gioDefault matches with startsWith.
    env.insert("LANG", "C");
    env.insert("DISPLAY", ":9"); // xdg-open opens files only where it believes a display exists
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(found, arguments);
    if (!p.waitForFinished(30000)) return program + " did not finish";
    const QString out = QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    // A failure is folded into the returned text, for example "exit 1: out err", so it can never
    // equal the empty string a passing check expects.
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return QString("exit %1: %2 %3")
            .arg(p.exitCode())
            .arg(out, QString::fromUtf8(p.readAllStandardError()));
    return out;
}

// The desktop file GIO opens text/plain with ("" when none).
QString gioDefault() {
    const QString out = tool("gio", {"mime", "text/plain"});
    // Only the first line is read; a first line "Default application...: a.desktop" yields
    // "a.desktop", and any other line, including tool's failure texts, yields an empty string.
    const QString first = out.section('\n', 0, 0);
    return first.startsWith("Default application") ? first.section(": ", 1).trimmed() : QString();
}

// An executable that records each start: one file per start, one argument a line.
class Recorder {
  public:
    explicit Recorder(const QString& at) : path(at) {
        // Each start writes to a file named by its own process id ($$), first as .part and then
        // renamed, so done() never lists a file still being written.
        put(path, "#!/bin/sh\nout='" + out.path().toStdString() +
                      "'/$$\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$out.part\" && "
                      "mv \"$out.part\" \"$out\"\n");
        ::chmod(QFile::encodeName(path).constData(), 0755);
    }
    // The arguments of every start, after waiting for the first one: one text a start, its
    // arguments joined by " | ".
    std::vector<std::string> starts() const {
        QElapsedTimer waited;
        waited.start();
        // Polls every 20 ms for up to ten seconds until at least one start has finished.
        while (done().isEmpty() && waited.elapsed() < 10000)
            QThread::msleep(20);
        // The extra wait lets an unwanted second start show up as a second entry, which tests
        // expecting exactly one start then catch.
        QThread::msleep(300); // time for a second start, if there is one
        std::vector<std::string> all;
        for (const QString& name : done()) {
            std::string text = bytes(out.path() + "/" + name);
            // The last argument's newline is dropped before the others become separators:
            // arguments "a" and "b c" give "a | b c".
            if (!text.empty()) text.pop_back();
            for (std::size_t nl; (nl = text.find('\n')) != std::string::npos;)
                text.replace(nl, 1, " | ");
            all.push_back(text);
        }
        return all;
    }
    const QString path;

  private:
    QStringList done() const {
        QStringList names = QDir(out.path()).entryList(QDir::Files);
        // Files still named .part belong to a start that has not finished writing.
        names.removeIf([](const QString& n) { return n.endsWith(".part"); });
        return names;
    }
    QTemporaryDir out;
};

TEST(TextAssociation, TickAndUntickUnderATemporaryHome) {
    // The mix covers a CRLF comment, a text/plain line under Added Associations that must stay,
    // and an indented key with spaces around '='; the expectations show that line rewritten in
    // place as text/plain=tingyeben.desktop and given back as text/plain=editor.desktop.
    const std::string others = "# kept as it is\r\n"
                               "[Added Associations]\n"
                               "text/plain=other.desktop;\n"
                               "\n"
                               "[Default Applications]\n"
                               "image/png=viewer.desktop\n"
                               "  text/plain = editor.desktop\n"
                               "text/html=browser.desktop\n";
    const struct {
        const char* name;
        std::optional<std::string> before; // nothing: no mimeapps.list
        std::string ticked;
        std::string unticked;
    } cases[] = {
        {"no file", std::nullopt, "[Default Applications]\ntext/plain=tingyeben.desktop\n",
         "[Default Applications]\n"},
        {"a default before is put back", others,
         "# kept as it is\r\n[Added Associations]\ntext/plain=other.desktop;\n\n[Default Applications]\n"
         "image/png=viewer.desktop\ntext/plain=tingyeben.desktop\ntext/html=browser.desktop\n",
         "# kept as it is\r\n[Added Associations]\ntext/plain=other.desktop;\n\n[Default Applications]\n"
         "image/png=viewer.desktop\ntext/plain=editor.desktop\ntext/html=browser.desktop\n"},
        {"section without the key",
         "[Default Applications]\r\nimage/png=viewer.desktop\r\n\r\n[Other]\r\nx=1",
         "[Default "
         "Applications]\r\nimage/png=viewer.desktop\r\ntext/plain=tingyeben.desktop\r\n\r\n[Other]\r\nx=1",
         "[Default Applications]\r\nimage/png=viewer.desktop\r\n\r\n[Other]\r\nx=1"},
        {"no section, no line end at the end", "[Added Associations]\nimage/png=a.desktop",
         "[Added Associations]\nimage/png=a.desktop\n\n[Default "
         "Applications]\ntext/plain=tingyeben.desktop\n",
         "[Added Associations]\nimage/png=a.desktop\n\n[Default Applications]\n"},
        // The later of two defaults is the one in force; every reader must see ours.
        {"the section twice",
         "[Default Applications]\ntext/plain=a.desktop\n[X]\n[Default Applications]\n"
         "text/plain=b.desktop\n",
         "[Default Applications]\ntext/plain=tingyeben.desktop\n[X]\n[Default Applications]\n"
         "text/plain=tingyeben.desktop\n",
         "[Default Applications]\ntext/plain=b.desktop\n[X]\n[Default Applications]\ntext/plain=b.desktop\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TemporaryHome home;
        // With no before value no file is written, so the first tick must create mimeapps.list and
        // its section itself.
        if (c.before) home.writeList(*c.before);
        // The path holds non-ASCII characters; the entry must carry it unchanged in Exec.
        EXPECT_TRUE(association::setTextFileOpener(true, "/opt/汀页本/tingyeben").ok());
        EXPECT_EQ(bytes(home.list()), c.ticked);
        const std::string entry = bytes(home.entry());
        EXPECT_NE(entry.find("\nExec=/opt/汀页本/tingyeben %F\n"), std::string::npos) << entry;
        EXPECT_NE(entry.find("\nMimeType=text/plain;\n"), std::string::npos);
        // Ticking twice keeps what was there before the first tick.
        EXPECT_TRUE(association::setTextFileOpener(true, "/opt/汀页本/tingyeben").ok());
        EXPECT_EQ(bytes(home.list()), c.ticked);
        EXPECT_TRUE(association::setTextFileOpener(false, "/opt/汀页本/tingyeben").ok());
        EXPECT_EQ(bytes(home.list()), c.unticked);
        // Unticking removes the desktop entry as well as the default.
        EXPECT_FALSE(QFile::exists(home.entry()));
    }
}

TEST(TextAssociation, UntickLeavesADefaultChosenElsewhere) {
    TemporaryHome home;
    association::setTextFileOpener(true, "/usr/bin/tingyeben");
    const std::string changed = "[Default Applications]\ntext/plain=chosen-later.desktop\n";
    // The list is overwritten after the tick, as if another program had chosen a default since;
    // unticking must leave that choice alone.
    home.writeList(changed);
    association::setTextFileOpener(false, "/usr/bin/tingyeben");
    EXPECT_EQ(bytes(home.list()), changed);
    // Unticking without ever ticking creates nothing.
    TemporaryHome fresh;
    association::setTextFileOpener(false, "/usr/bin/tingyeben");
    EXPECT_FALSE(QFile::exists(fresh.list()));
}

TEST(TextAssociation, XdgFoldersWin) {
    TemporaryHome home;
    QTemporaryDir data, config;
    // Set after TemporaryHome saved the originals, so its destructor unsets them again at the end.
    qputenv("XDG_DATA_HOME", data.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    association::setTextFileOpener(true, "/usr/bin/tingyeben");
    EXPECT_TRUE(QFile::exists(data.path() + "/applications/tingyeben.desktop"));
    EXPECT_EQ(bytes(config.path() + "/mimeapps.list"),
              "[Default Applications]\ntext/plain=tingyeben.desktop\n");
    // Nothing is written under HOME's own .config once XDG_CONFIG_HOME is set.
    EXPECT_FALSE(QFile::exists(home.list()));
}

TEST(TextAssociation, TheDefaultInForceIsRemembered) {
    // An entry built with a previous default of "a.desktop;b.desktop;" gives that same text back
    // to previousDefaultIn, semicolons included.
    EXPECT_EQ(association::previousDefaultIn(association::desktopEntry("/x", "a.desktop;b.desktop;").value()),
              "a.desktop;b.desktop;");
    const std::string twice = "[Default Applications]\ntext/plain=a.desktop\n[Default Applications]\n"
                              "text/plain=b.desktop\n";
    // Of two Default Applications sections, the value in the later one is returned.
    EXPECT_EQ(association::defaultFor(twice, "text/plain"), "b.desktop");
}

// Exec= quotes the path only where it must, with the escapes desktop entries require; the
// desktop starts the program once with all the files (%F).
TEST(TextAssociation, ExecIsQuotedOnlyWhereThePathNeedsIt) {
    QTemporaryDir base; // its path needs no quoting
    const struct {
        const char* what;
        const char* folder; // under base
        const char* exec;   // the value, with BASE for base's path
        // GIO looks for the program under its name before the field codes are expanded, %%
        // and all, so no entry can give it a path with a percent sign.
        bool gioStartsIt = true;
    } cases[] = {
        {"a plain path", "bin", "BASE/bin/tingyeben %F"},
        {"Chinese", "汀页本", "BASE/汀页本/tingyeben %F"},
        {"equals and comma", "a=b,c", "BASE/a=b,c/tingyeben %F"},
        {"a percent sign", "100%", "BASE/100%%/tingyeben %F", false},
        {"a space", "my apps", "\"BASE/my apps/tingyeben\" %F"},
        {"quote, dollar, backtick, backslash", "a\"b$c`d\\e",
         "\"BASE/a\\\\\"b\\\\$c\\\\`d\\\\\\\\e/tingyeben\" %F"},
        {"apostrophe, semicolon, ampersand, hash", "it's;a&b#c", "\"BASE/it's;a&b#c/tingyeben\" %F"},
        {"a percent sign and a space", "50% off", "\"BASE/50%% off/tingyeben\" %F", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TemporaryHome home;
        // The script sits at the path the entry names, so a launch through gio runs it and leaves
        // a record.
        const Recorder program(base.path() + "/" + QString::fromUtf8(c.folder) + "/tingyeben");
        association::setTextFileOpener(true, program.path);
        const std::string entry = bytes(home.entry());
        // BASE in the expected value stands for base's actual path, which needs no quoting itself.
        const std::string exec = QString::fromUtf8(c.exec).replace("BASE", base.path()).toStdString();
        EXPECT_NE(entry.find("\nExec=" + exec + "\n"), std::string::npos) << entry;
        // An empty result means exit status 0 and nothing on standard output from the validator.
        EXPECT_EQ(tool("desktop-file-validate", {home.entry()}).toStdString(), "");
        // The percent cases are only checked for their Exec text and validity.
        if (!c.gioStartsIt) continue;
        const QString a = home.home.path() + "/a.txt", b = home.home.path() + "/b c.txt";
        // The second file name holds a space, so the test sees whether %F passes it as one
        // argument.
        EXPECT_EQ(tool("gio", {"launch", home.entry(), a, b}).toStdString(), "");
        // Both files arrive in a single start, in order, as %F requires.
        EXPECT_EQ(program.starts(), std::vector<std::string>{(a + " | " + b).toStdString()});
    }
}

TEST(TextAssociation, APathThatWouldBreakTheEntryIsRefused) {
    const std::string list = "[Default Applications]\ntext/plain=editor.desktop\n";
    // A newline would add a second Exec line to the entry; a carriage return and a tab are refused
    // the same way.
    for (const char* path :
         {"/opt/a\nExec=/tmp/other\n/tingyeben", "/opt/a\r/tingyeben", "/opt/a\tb/tingyeben"}) {
        SCOPED_TRACE(path);
        TemporaryHome home;
        home.writeList(list);
        EXPECT_EQ(association::setTextFileOpener(true, QString::fromUtf8(path)).outcome,
                  association::OpenerResult::PathRefused);
        // A refused path writes neither the entry nor any change to the list.
        EXPECT_FALSE(QFile::exists(home.entry()));
        EXPECT_EQ(bytes(home.list()), list);
    }
}

// xdg-mime, xdg-open and GIO all name the program while it is the opener, and GIO names
// what it named before once it is given back.
TEST(TextAssociation, TheDesktopsReadersSeeIt) {
    const struct {
        const char* what;
        std::optional<std::string> list;
    } cases[] = {
        {"no mimeapps.list", std::nullopt},
        {"a default before", "[Default Applications]\ntext/plain=a.desktop\n"},
        {"the section twice, the later default in force",
         "[Default Applications]\ntext/plain=a.desktop\n\n[Default Applications]\ntext/plain=b.desktop\n"},
        {"the section twice, the default in the later one",
         "[Default Applications]\nimage/png=a.desktop\n\n[Default Applications]\ntext/plain=b.desktop\n"},
    };
    QTemporaryDir bin;
    // The a and b entries below run this script, so gio and xdg-open find a real program for the
    // defaults a test case sets up.
    const Recorder others(bin.path() + "/other-editor");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TemporaryHome home;
        const QString apps = home.home.path() + "/.local/share/applications/";
        for (const char* name : {"a", "b"})
            put(apps + name + ".desktop", "[Desktop Entry]\nType=Application\nName=" + std::string(name) +
                                              "\nExec=" + others.path.toStdString() +
                                              " %F\nMimeType=text/plain;\n");
        if (c.list) home.writeList(*c.list);
        // Read before ticking, so the check after unticking compares with what GIO named at the
        // start.
        const QString before = gioDefault();
        const Recorder program(home.home.path() + "/bin/tingyeben");
        association::setTextFileOpener(true, program.path);
        EXPECT_EQ(tool("xdg-mime", {"query", "default", "text/plain"}).toStdString(), "tingyeben.desktop");
        EXPECT_EQ(gioDefault().toStdString(), "tingyeben.desktop");
        const QString text = home.home.path() + "/a.txt";
        put(text, "text\n");
        // xdg-open sees DISPLAY=:9 from tool, which it needs before it will open a file.
        EXPECT_EQ(tool("xdg-open", {text}).toStdString(), "");
        EXPECT_EQ(program.starts(), std::vector<std::string>{text.toStdString()});
        association::setTextFileOpener(false, program.path);
        EXPECT_EQ(gioDefault().toStdString(), before.toStdString());
    }
}

// A mimeapps.list that cannot be read holds the user's other defaults: it is not replaced.
// As root every file reads, so the change runs in a child process as another user.
TEST(TextAssociation, AnUnreadableMimeappsListIsLeftAsItIs) {
    const std::string list = "[Default Applications]\ntext/plain=editor.desktop\nimage/png=viewer.desktop\n";
    for (const bool on : {true, false}) {
        SCOPED_TRACE(on ? "tick" : "untick");
        TemporaryHome home;
        home.writeList(list);
        // For the untick case an entry naming editor.desktop as the previous default is put first,
        // so unticking has something it would give back.
        if (!on) put(home.entry(), association::desktopEntry("/usr/bin/tingyeben", "editor.desktop").value());
        const std::string entry = bytes(home.entry());
        QDir().mkpath(home.home.path() + "/.local/share/applications");
        ::chmod(QFile::encodeName(home.list()).constData(), 0200);
        // As root the permission bits would not stop the read, so the home and every file on the
        // way are given to kOtherUser for the child to run as.
        if (isRoot())
            for (const QString& p :
                 {QString(), QString("/.config"), QString("/.config/mimeapps.list"), QString("/.local"),
                  QString("/.local/share"), QString("/.local/share/applications"),
                  QString("/.local/share/applications/tingyeben.desktop")})
                ::chown(QFile::encodeName(home.home.path() + p).constData(), kOtherUser, kOtherUser);
        // The outcome travels back from the child as an int returned by the lambda.
        const int outcome = finish(
            spawn([on] { return int(association::setTextFileOpener(on, "/usr/bin/tingyeben").outcome); },
                  isRoot()));
        EXPECT_EQ(outcome, association::OpenerResult::Unreadable);
        ::chmod(QFile::encodeName(home.list()).constData(), 0600);
        EXPECT_EQ(bytes(home.list()), list);
        EXPECT_EQ(bytes(home.entry()), entry) << "the entry stays as it was too";
    }
}

class AssociationCheckBox : public AppFixture {};

TEST_F(AssociationCheckBox, WritesTheFlagAndTheFiles) {
    TemporaryHome home;
    start();
    settings::SettingsWindow& sw = *settings::settingsWindow(program);
    // The first click ticks the box; the settings file then holds the value 是.
    sw.选择框_默认记事本->click();
    EXPECT_EQ(bytesOf(folder.path() + "/ConfigQdx.INI"), g("[程序设置]\r\n是否为默认=是\r\n"));
    EXPECT_EQ(association::defaultFor(bytes(home.list()), "text/plain"), "tingyeben.desktop");
    // The entry names the running test executable, since the check box passes the application's
    // own file path.
    EXPECT_NE(bytes(home.entry()).find(QCoreApplication::applicationFilePath().toStdString()),
              std::string::npos);
    sw.选择框_默认记事本->click();
    EXPECT_EQ(bytesOf(folder.path() + "/ConfigQdx.INI"), g("[程序设置]\r\n是否为默认=否\r\n"));
    // With no default before the tick, unticking leaves no text/plain default at all.
    EXPECT_EQ(association::defaultFor(bytes(home.list()), "text/plain"), std::nullopt);
    EXPECT_TRUE(ui.asked.empty()); // no message either way
}

// As root every file reads: a folder named mimeapps.list stands for one that cannot be read.
TEST_F(AssociationCheckBox, AnUnreadableMimeappsListIsReported) {
    TemporaryHome home;
    // A folder at the list's path cannot be read as a file even by root, so setTextFileOpener
    // fails on it.
    QDir().mkpath(home.list());
    start();
    settings::SettingsWindow& sw = *settings::settingsWindow(program);
    answer({platform::Answer::Ok});
    sw.选择框_默认记事本->click();
    const auto asked = ui.messages();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].title, "设置失败");
    // The text names the list's path, then a CRLF, then the reason.
    EXPECT_TRUE(asked[0].text.startsWith("没有设置为系统默认记事本：" + home.list() + "\r\n原因："))
        << asked[0].text.toStdString();
    // The box returns to unticked because the association was not made.
    EXPECT_FALSE(sw.选择框_默认记事本->isChecked()) << "the box shows what is in force";
    EXPECT_FALSE(QFile::exists(home.entry()));
    EXPECT_EQ(bytesOf(folder.path() + "/ConfigQdx.INI"), "<missing>") << "the flag is not written";
}

TEST_F(AssociationCheckBox, OnlyTheExactYesTicksItAtStart) {
    const struct {
        const char* value;
        bool ticked;
    } cases[] = {{"是", true}, {"否", false}, {"yes", false}, {"", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        // The value goes through g as well, so 是 reaches the file in the same code page the reader
        // expects, and "" leaves the value empty.
        writeSettings(g("[程序设置]\r\n是否为默认=") + g(c.value) + "\r\n");
        start();
        EXPECT_EQ(settings::settingsWindow(program)->选择框_默认记事本->isChecked(), c.ticked);
        // The window is dropped so the next start() builds a new one that reads the file written
        // for the next case.
        window.reset();
    }
}

} // namespace
