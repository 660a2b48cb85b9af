// The settings file: where it lives and how it is changed. It stays beside the program only in
// a folder no one else can write, is never read or written through what another user planted,
// holds one line per value, keeps every writer's keys when two programs write at once, and is
// never replaced when it could not be read.
#include "platform/system/files.h"
#include "platform/system/profile.h"
#include "player/player_fixture.h"
#include "settings/settings_window.h"
#include "support/child_process.h"

#include <QDir>
#include <QFile>
#include <functional>
#include <sys/stat.h>

using player::PlayerWindow;
using testing_support::PlayerFixture;
using namespace testing_support;
namespace files = platform::files;
namespace profile = platform::profile;

namespace {

// Turns a UTF-8 literal into the bytes platform::codepage::fromQString gives for it, so expected
// settings contents can be written in source as readable text and compared byte for byte with the
// file.
std::string g(const char* utf8) {
    return platform::codepage::fromQString(QString::fromUtf8(utf8));
}

// The path in the local file-name encoding, as the POSIX calls below (chmod, lchown) take it.
QByteArray native(const QString& path) {
    return QFile::encodeName(path);
}

// Writes the bytes exactly as given, replacing any earlier content; an ASSERT here ends only this
// helper, so the calling test goes on after a failed open.
void put(const QString& path, const std::string& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(bytes.data(), static_cast<qint64>(bytes.size()));
}

std::string bytesAt(const QString& path) {
    return files::readAll(path);
}

// Gives a file, a link or a folder to another user (root only).
bool giveAway(const QString& path) {
    // lchown changes the owner of a link itself rather than of what it points to, so a planted
    // link can belong to the other user while its target stays the test's own; without root it
    // fails and returns false.
    return ::lchown(native(path), kOtherUser, kOtherUser) == 0;
}

// $XDG_CONFIG_HOME in a temporary folder, put back when the test ends.
class ConfigHome {
  public:
    // saved_ and was_ together tell an unset variable from one set to an empty value, so the
    // destructor restores exactly the earlier state; dir is declared first and so already exists
    // when the body points the variable at it.
    ConfigHome() : saved_(qgetenv("XDG_CONFIG_HOME")), was_(qEnvironmentVariableIsSet("XDG_CONFIG_HOME")) {
        qputenv("XDG_CONFIG_HOME", native(dir.path()));
    }
    ~ConfigHome() {
        if (was_)
            qputenv("XDG_CONFIG_HOME", saved_);
        else
            qunsetenv("XDG_CONFIG_HOME");
    }
    // Where the settings file must land whenever the folder beside the program is refused.
    QString settings() const { return dir.path() + "/tingyeben/ConfigQdx.INI"; }
    QTemporaryDir dir;

  private:
    QByteArray saved_;
    bool was_;
};

} // namespace

TEST(SettingsPlace, BesideTheProgramOnlyWhereNoOneElseCanWrite) {
    ConfigHome config;
    QTemporaryDir base;
    const QString victim = base.path() + "/victim.txt";
    put(victim, "precious");
    // What sits at the settings file's place in the program folder before the path is chosen:
    // nothing, a file with a given owner or mode, a link, or a folder of the same name.
    enum File { None, Own, OthersMayWrite, OtherUsers, OwnLink, PlantedLink, Folder };
    const struct {
        const char* what;
        mode_t folderMode;
        bool folderOfOtherUser;
        File file;
        bool beside;
    } cases[] = {
        {"a folder of the user's own", 0700, false, None, true},
        {"with the user's own file", 0755, false, Own, true},
        {"a folder named like the file (the user's own)", 0755, false, Folder, true},
        {"a folder everyone may write (1777)", 01777, false, None, false},
        {"a link planted in a folder everyone may write", 01777, false, PlantedLink, false},
        {"a file of another user in a folder everyone may write", 01777, false, OtherUsers, false},
        {"a folder its group may write", 0775, false, None, false},
        {"a folder of another user", 0755, true, None, false},
        {"a file of another user", 0755, false, OtherUsers, false},
        {"a file others may write", 0755, false, OthersMayWrite, false},
        {"a link", 0755, false, OwnLink, false},
    };
    // Numbers the folders so that each case starts in a fresh one.
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Cases that need files owned by another user run only as root, because only giveAway can
        // make such files.
        if ((c.folderOfOtherUser || c.file == OtherUsers) && !isRoot())
            continue; // only root gives files away
        const QString folder = base.path() + "/" + QString::number(++n);
        ASSERT_TRUE(QDir().mkdir(folder));
        const QString beside = folder + "/ConfigQdx.INI";
        switch (c.file) {
        case None:
            break;
        case Own:
        case OthersMayWrite:
        case OtherUsers:
            put(beside, "[a]\r\nx=1\r\n");
            // 0666 lets others write the file; the other file cases get 0644, which lets only the
            // owner write.
            ASSERT_EQ(::chmod(native(beside), c.file == OthersMayWrite ? 0666 : 0644), 0);
            if (c.file == OtherUsers) {
                ASSERT_TRUE(giveAway(beside));
            }
            break;
        case OwnLink:
        case PlantedLink:
            ASSERT_TRUE(QFile::link(victim, beside));
            // Without root, the planted link stays the user's own; the case still expects the
            // config home, because the folder is one everyone may write.
            if (c.file == PlantedLink && isRoot()) {
                ASSERT_TRUE(giveAway(beside));
            }
            break;
        case Folder:
            ASSERT_TRUE(QDir().mkdir(beside));
            break;
        }
        // The folder's mode is set only after its content is made, and is given away last.
        ASSERT_EQ(::chmod(native(folder), c.folderMode), 0);
        if (c.folderOfOtherUser) {
            ASSERT_TRUE(giveAway(folder));
        }
        // Compared as std::string so that a failure prints both paths.
        EXPECT_EQ(files::settingsFilePath(folder).toStdString(),
                  (c.beside ? beside : config.settings()).toStdString());
    }
}

// Two programs, each writing keys of its own one after the other: every key survives.
TEST(SettingsFileWriting, TwoProgramsWritingAtOnceKeepEachOthersKeys) {
    QTemporaryDir dir;
    const QString path = dir.path() + "/ConfigQdx.INI";
    constexpr int kKeys = 100;
    const std::string writers[] = {"a", "b"};
    std::vector<pid_t> running;
    for (const std::string& who : writers)
        running.push_back(spawn([&path, who] {
            for (int i = 0; i < kKeys; ++i)
                profile::write(path, "s", who + std::to_string(i), "v");
            return 0;
        }));
    // Each child returns 0 after its hundred writes, so a nonzero result means a child did not
    // finish.
    for (pid_t pid : running)
        EXPECT_EQ(finish(pid), 0);
    // Read once, after both writers have ended; lost names every missing key, so a failure shows
    // which ones went.
    const std::string content = bytesAt(path);
    std::string lost;
    for (const std::string& who : writers)
        for (int i = 0; i < kKeys; ++i)
            if (profile::readFromText(content, "s", who + std::to_string(i)) != "v")
                lost += who + std::to_string(i) + " ";
    EXPECT_EQ(lost, "");
}

// A settings file its owner may write but not read: replacing it would lose every setting.
// As root every file reads, so the write runs in a child process as another user.
TEST(SettingsFileWriting, AFileThatCannotBeReadIsLeftAsItIs) {
    QTemporaryDir dir;
    const QString path = dir.path() + "/ConfigQdx.INI";
    const std::string before = "[a]\r\nx=1\r\n";
    put(path, before);
    // 0200 lets the owner write the file but not read it, the case that profile::write must refuse
    // rather than replace.
    ASSERT_EQ(::chmod(native(path), 0200), 0);
    // As root the directory and the file are given to the other user, the owner under whom the
    // child writes.
    if (isRoot()) {
        ASSERT_TRUE(giveAway(dir.path()));
        ASSERT_TRUE(giveAway(path));
    }
    const int outcome =
        finish(spawn([&path] { return int(profile::write(path, "a", "y", "2").outcome); }, isRoot()));
    EXPECT_EQ(outcome, profile::WriteResult::Unreadable);
    // Made readable again so the test can check that the bytes are untouched.
    ASSERT_EQ(::chmod(native(path), 0600), 0);
    EXPECT_EQ(bytesAt(path), before);
}

namespace {

class SettingsFileTest : public PlayerFixture {
  protected:
    // Keeps XDG_CONFIG_HOME in a temporary folder for the whole test, so a refused program folder
    // sends writes there.
    ConfigHome config;
    std::string settingsBytes() { return bytesOf(folder.path() + "/ConfigQdx.INI"); }
    settings::SettingsWindow& sw() { return *settings::settingsWindow(program); }
};

} // namespace

TEST_F(SettingsFileTest, WhatAnotherUserPlantedIsNeitherReadNorWritten) {
    QTemporaryDir elsewhere;
    const QString victim = elsewhere.path() + "/victim.ini";
    const std::string precious = g("[程序设置]\r\n程序透明度=0\r\n");
    // Each returns the file that must stay as it is.
    const struct {
        const char* what;
        bool needsRoot;
        // Plants something in the given program folder and returns the file whose bytes must not
        // change.
        std::function<QString(const QString& folder)> plant;
    } cases[] = {
        {"a link in a folder everyone may write", false,
         [&](const QString& f) {
             // 01777 lets everyone write the folder, which makes the folder beside the program one
             // that is refused.
             EXPECT_EQ(::chmod(native(f), 01777), 0);
             EXPECT_TRUE(QFile::link(victim, f + "/ConfigQdx.INI"));
             if (isRoot()) {
                 EXPECT_TRUE(giveAway(f + "/ConfigQdx.INI"));
             }
             return victim;
         }},
        {"a file in a folder everyone may write", false,
         [&](const QString& f) {
             EXPECT_EQ(::chmod(native(f), 01777), 0);
             put(f + "/ConfigQdx.INI", precious);
             if (isRoot()) {
                 EXPECT_TRUE(giveAway(f + "/ConfigQdx.INI"));
             }
             return f + "/ConfigQdx.INI";
         }},
        {"a folder of another user", true,
         [&](const QString& f) {
             put(f + "/ConfigQdx.INI", precious);
             EXPECT_TRUE(giveAway(f + "/ConfigQdx.INI"));
             EXPECT_TRUE(giveAway(f));
             return f + "/ConfigQdx.INI";
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.needsRoot && !isRoot()) continue;
        // The victim is written anew in each case, so each case starts from the planted opacity 0.
        put(victim, precious);
        QTemporaryDir programDir;
        const QString guarded = c.plant(programDir.path());
        // A fresh program folder and a fresh Program, so start reads the settings again from
        // nothing.
        programFolder = programDir.path();
        program = app::Program();
        start();
        EXPECT_NEAR(window->windowOpacity(), 1.0, 0.01) << "the planted opacity 0 is not applied";
        // Moving the slider causes a settings write, which must go to the config home and not
        // through the planted file.
        sw().滑块条1->setValue(55);
        EXPECT_EQ(bytesAt(guarded), precious);
        EXPECT_EQ(bytesAt(config.settings()), g("[程序设置]\r\n程序透明度=200\r\n"));
        // The window and the config-home file go, so the next case starts with no settings.
        window.reset();
        QFile::remove(config.settings());
    }
}

TEST_F(SettingsFileTest, AValueWithALineBreakIsRefused) {
    const std::string before = g("[MP3播放器]\r\n默认背景音乐=/m/旧.mp3\r\n默认音乐文件夹=/m\r\n");
    writeSettings(before);
    start();
    PlayerWindow& w = open();
    // Chooses a file in the dialog, opens it, selects the last playlist row and triggers its
    // 背景(&B) action, which sets that file as the background music.
    auto backgroundFromPlaylist = [&](const QString& path) {
        choose({path});
        w.图形按钮_打开文件->click();
        w.选择列表框_文件列表1->setCurrentRow(w.选择列表框_文件列表1->count() - 1);
        for (QAction* a : w.播放列表->actions())
            if (a->text() == "背景(&B)") a->trigger();
    };
    const struct {
        const char* what;
        const char* key;
        std::function<void()> act;
    } cases[] = {
        {"background music chosen in the dialog", "默认背景音乐",
         [&] {
             // A file name holding a line break and a section header: written as it is, it would
             // add lines of its own, here opacity 0.
             choose({"/m/a\n[程序设置]\n程序透明度=0\n.mp3"});
             w.图形按钮_文件夹1->click();
         }},
        {"background music from the playlist", "默认背景音乐", [&] { backgroundFromPlaylist("/m/b\r.mp3"); }},
        {"music folder", "默认音乐文件夹",
         [&] {
             ui.folders.push_back("/m/x\r\n[程序设置]");
             w.图形按钮_文件夹->click();
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Cleared so that each case counts only its own message, which Ok answers.
        ui.asked.clear();
        answer({platform::Answer::Ok});
        c.act();
        const auto asked = ui.messages();
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(asked[0].title, "保存失败");
        EXPECT_TRUE(asked[0].text.startsWith(QString("设置没有保存：") + c.key + "\r\n原因："))
            << asked[0].text.toStdString();
        // The refused value must leave the whole file unchanged.
        EXPECT_EQ(settingsBytes(), before);
    }
    // The boxes show what is in force.
    EXPECT_EQ(w.编辑框_背景音乐->text(), "/m/旧.mp3");
    EXPECT_EQ(w.编辑框_音乐文件夹->text(), "/m");
}

// As root any file reads: a folder where the settings file should be stands for a file that
// cannot be read (the real unreadable file is above, written by another user).
TEST_F(SettingsFileTest, ASettingsFileThatCannotBeReadIsReported) {
    // A folder at the settings file's place makes the write fail even as root.
    ASSERT_TRUE(QDir().mkdir(folder.path() + "/ConfigQdx.INI"));
    start();
    answer({platform::Answer::Ok});
    sw().滑块条1->setValue(55);
    const auto asked = ui.messages();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].title, "保存失败");
    EXPECT_TRUE(asked[0].text.startsWith("设置没有保存：程序透明度\r\n原因："))
        << asked[0].text.toStdString();
    EXPECT_TRUE(asked[0].text.contains(folder.path() + "/ConfigQdx.INI"));
    EXPECT_TRUE(QFileInfo(folder.path() + "/ConfigQdx.INI").isDir());
    // The failure must not send the write to the config home instead.
    EXPECT_FALSE(QFile::exists(config.settings()));
    EXPECT_NEAR(window->windowOpacity(), 200 / 255.0, 0.01) << "the setting takes effect all the same";

    // Said once: dragging the slider on brings no message at every step ...
    sw().滑块条1->setValue(56);
    // A change in the combo box is a write too, and also brings no second message.
    sw().组合框1->setEditText("20");
    EXPECT_EQ(ui.messages().size(), 1u);
    // ... until a write has succeeded again.
    ASSERT_TRUE(QDir(folder.path() + "/ConfigQdx.INI").removeRecursively());
    // With the folder gone the write succeeds: slider 55 gave 200 and 57 gives 198, so the stored
    // value falls as the slider rises.
    sw().滑块条1->setValue(57);
    EXPECT_EQ(settingsBytes(), g("[程序设置]\r\n程序透明度=198\r\n"));
    ASSERT_TRUE(QFile::remove(folder.path() + "/ConfigQdx.INI"));
    // The same failure again, after a write has succeeded, is reported anew: the count of messages
    // reaches 2.
    ASSERT_TRUE(QDir().mkdir(folder.path() + "/ConfigQdx.INI"));
    answer({platform::Answer::Ok});
    sw().滑块条1->setValue(58);
    EXPECT_EQ(ui.messages().size(), 2u);
}
