// Where an installed program keeps its settings, and Qt's own texts
// in Chinese.
#include "platform/system/files.h"
#include "platform/system/profile.h"
#include "platform/system/translations.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTranslator>
#include <gtest/gtest.h>

using namespace platform;

namespace {

// Restores an environment variable when the test ends.
struct SavedVariable {
    // Records both the value and whether the variable was set at all, because qgetenv returns an
    // empty array in both cases.
    explicit SavedVariable(const char* name)
        : name(name), value(qgetenv(name)), was(qEnvironmentVariableIsSet(name)) {}
    ~SavedVariable() {
        // A variable that was unset is unset again, rather than left set to an empty value.
        if (was)
            qputenv(name, value);
        else
            qunsetenv(name);
    }
    const char* name;
    QByteArray value;
    bool was;
};

} // namespace

// Checks where the settings file goes. It stays beside the program when that folder is writable or
// already holds the file. Otherwise it goes under an absolute XDG_CONFIG_HOME, or else under
// $HOME/.config, in a tingyeben subfolder.
TEST(InstallPlaces, TheSettingsFileStaysBesideAPortableCopyOnly) {
    SavedVariable config("XDG_CONFIG_HOME"), home("HOME");
    QTemporaryDir dir;
    const QString writable = dir.path() + "/portable", closed = dir.path() + "/system",
                  closedWithFile = dir.path() + "/system-with-file", userHome = dir.path() + "/home";
    for (const QString& d : {writable, closed, closedWithFile, userHome})
        QDir().mkpath(d);
    // The file is created before the folder loses its write bit.
    QFile(closedWithFile + "/ConfigQdx.INI").open(QIODevice::WriteOnly);
    // Mode 0505: the owner and others can enter and list the folders but not write them.
    const auto readOnly =
        QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadOther | QFileDevice::ExeOther;
    QFile::setPermissions(closed, readOnly);
    QFile::setPermissions(closedWithFile, readOnly);
    // HOME points into the temporary folder, so the per-user fallback never touches the real home.
    qputenv("HOME", QFile::encodeName(userHome));

    const struct {
        const char* what;
        QString programFolder;
        const char* configHome; // nullptr: unset
        QString settings;
    } cases[] = {
        {"a writable folder", writable, nullptr, writable + "/ConfigQdx.INI"},
        {"the file already there", closedWithFile, "/cfg", closedWithFile + "/ConfigQdx.INI"},
        {"a read-only folder, XDG_CONFIG_HOME set", closed, "/cfg", "/cfg/tingyeben/ConfigQdx.INI"},
        {"a read-only folder, XDG_CONFIG_HOME unset", closed, nullptr,
         userHome + "/.config/tingyeben/ConfigQdx.INI"},
        {"a relative XDG_CONFIG_HOME is ignored", closed, "cfg",
         userHome + "/.config/tingyeben/ConfigQdx.INI"},
    };
    for (const auto& c : cases) {
        if (c.configHome)
            qputenv("XDG_CONFIG_HOME", c.configHome);
        else
            qunsetenv("XDG_CONFIG_HOME");
        EXPECT_EQ(files::settingsFilePath(c.programFolder), c.settings) << c.what;
    }

    // The per-user folder is made by the first write, and the setting is read back.
    qunsetenv("XDG_CONFIG_HOME");
    const QString path = files::settingsFilePath(closed);
    // The folder userHome/.config/tingyeben does not exist yet, so this write must create it.
    ASSERT_TRUE(profile::write(path, "section", "key", "value").ok());
    EXPECT_EQ(profile::read(path, "section", "key"), "value");
    // The write bit is restored so QTemporaryDir can remove the folders.
    QFile::setPermissions(closed, readOnly | QFileDevice::WriteOwner);
    QFile::setPermissions(closedWithFile, readOnly | QFileDevice::WriteOwner);
}

TEST(InstallPlaces, QtsOwnButtonsSpeakChineseWhateverTheLocale) {
    SavedVariable lang("LANG");
    // The C locale would not select Chinese on its own, so installChineseQtTexts must load it
    // regardless.
    qputenv("LANG", "C");
    // Translators that already exist are noted, so only those added by this test are removed at
    // the end.
    const auto before = qApp->findChildren<QTranslator*>();
    ASSERT_TRUE(installChineseQtTexts(*qApp)) << "qt6-translations-l10n is installed by the set-up script";
    QMessageBox box;
    box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel | QMessageBox::Ok);
    // Qt's own texts for the Yes, No, Cancel and Ok buttons must contain the Chinese words.
    EXPECT_TRUE(box.button(QMessageBox::Yes)->text().contains("是"));
    EXPECT_TRUE(box.button(QMessageBox::No)->text().contains("否"));
    EXPECT_TRUE(box.button(QMessageBox::Cancel)->text().contains("取消"));
    EXPECT_TRUE(box.button(QMessageBox::Ok)->text().contains("确定"));
    // Other tests see Qt's texts as they were.
    for (QTranslator* t : qApp->findChildren<QTranslator*>())
        if (!before.contains(t)) {
            // The translator is removed from the application before it is deleted.
            QCoreApplication::removeTranslator(t);
            delete t;
        }
}
