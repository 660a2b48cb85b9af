// The text-file association: the desktop entry and the text/plain default in mimeapps.list,
// made under a temporary home and given back, every other line kept byte for byte.
#include "platform/system/files.h"
#include "platform/system/text_association.h"
#include "settings/settings_window.h"
#include "support/app_fixture.h"

#include <QCoreApplication>
#include <QDir>

using testing_support::AppFixture;
namespace association = platform::association;

namespace {

std::string g(const char* utf8) {
    return platform::codepage::fromQString(QString::fromUtf8(utf8));
}

// A temporary home with no XDG variables, put back after the test.
class TemporaryHome {
  public:
    TemporaryHome() {
        for (const char* name : {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME"})
            saved_.push_back(qgetenv(name));
        qputenv("HOME", home.path().toLocal8Bit());
        qunsetenv("XDG_DATA_HOME");
        qunsetenv("XDG_CONFIG_HOME");
    }
    ~TemporaryHome() {
        const char* names[] = {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME"};
        for (int i = 0; i < 3; ++i) {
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

TEST(TextAssociation, TickAndUntickUnderATemporaryHome) {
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
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TemporaryHome home;
        if (c.before) home.writeList(*c.before);
        EXPECT_TRUE(association::setTextFileOpener(true, "/opt/汀页本/tingyeben"));
        EXPECT_EQ(bytes(home.list()), c.ticked);
        const std::string entry = bytes(home.entry());
        EXPECT_NE(entry.find("\nExec=\"/opt/汀页本/tingyeben\" %f\n"), std::string::npos) << entry;
        EXPECT_NE(entry.find("\nMimeType=text/plain;\n"), std::string::npos);
        // Ticking twice keeps what was there before the first tick.
        EXPECT_TRUE(association::setTextFileOpener(true, "/opt/汀页本/tingyeben"));
        EXPECT_EQ(bytes(home.list()), c.ticked);
        EXPECT_TRUE(association::setTextFileOpener(false, "/opt/汀页本/tingyeben"));
        EXPECT_EQ(bytes(home.list()), c.unticked);
        EXPECT_FALSE(QFile::exists(home.entry()));
    }
}

TEST(TextAssociation, UntickLeavesADefaultChosenElsewhere) {
    TemporaryHome home;
    association::setTextFileOpener(true, "/usr/bin/tingyeben");
    const std::string changed = "[Default Applications]\ntext/plain=chosen-later.desktop\n";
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
    qputenv("XDG_DATA_HOME", data.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    association::setTextFileOpener(true, "/usr/bin/tingyeben");
    EXPECT_TRUE(QFile::exists(data.path() + "/applications/tingyeben.desktop"));
    EXPECT_EQ(bytes(config.path() + "/mimeapps.list"),
              "[Default Applications]\ntext/plain=tingyeben.desktop\n");
    EXPECT_FALSE(QFile::exists(home.list()));
}

TEST(TextAssociation, ExecQuotesReservedCharacters) {
    const std::string entry = association::desktopEntry("/a b/$x\"y%z\\w", "");
    EXPECT_NE(entry.find("\nExec=\"/a b/\\\\$x\\\\\"y%%z\\\\\\\\w\" %f\n"), std::string::npos) << entry;
    EXPECT_EQ(association::previousDefaultIn(association::desktopEntry("/x", "a.desktop;b.desktop;")),
              "a.desktop;b.desktop;");
}

class AssociationCheckBox : public AppFixture {};

TEST_F(AssociationCheckBox, WritesTheFlagAndTheFiles) {
    TemporaryHome home;
    start();
    settings::SettingsWindow& sw = *settings::settingsWindow(program);
    sw.选择框_默认记事本->click();
    EXPECT_EQ(bytesOf(folder.path() + "/ConfigQdx.INI"), g("[程序设置]\r\n是否为默认=是\r\n"));
    EXPECT_EQ(association::defaultFor(bytes(home.list()), "text/plain"), "tingyeben.desktop");
    EXPECT_NE(bytes(home.entry()).find(QCoreApplication::applicationFilePath().toStdString()),
              std::string::npos);
    sw.选择框_默认记事本->click();
    EXPECT_EQ(bytesOf(folder.path() + "/ConfigQdx.INI"), g("[程序设置]\r\n是否为默认=否\r\n"));
    EXPECT_EQ(association::defaultFor(bytes(home.list()), "text/plain"), std::nullopt);
    EXPECT_TRUE(ui.asked.empty()); // no message either way
}

TEST_F(AssociationCheckBox, OnlyTheExactYesTicksItAtStart) {
    const struct {
        const char* value;
        bool ticked;
    } cases[] = {{"是", true}, {"否", false}, {"yes", false}, {"", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        writeSettings(g("[程序设置]\r\n是否为默认=") + g(c.value) + "\r\n");
        start();
        EXPECT_EQ(settings::settingsWindow(program)->选择框_默认记事本->isChecked(), c.ticked);
        window.reset();
    }
}

} // namespace
