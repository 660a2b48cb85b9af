// The walk of the disk search over a small tree made for each test.
#include "player/disk_search.h"
#include "support/non_regular_files.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

using player::searchMp3Files;

namespace {

class DiskSearchTree : public ::testing::Test {
  protected:
    QTemporaryDir dir;
    QString root;

    void SetUp() override {
        root = dir.path();
        for (const char* file : {"a.mp3", "B.MP3", "c.Mp3", "notes.mp3.txt", "readme.txt", "mp3", "sub/d.mp3",
                                 "sub/cover.jpg", "sub/deeper/e.MP3", ".hidden/f.mp3", "zz/g.mp3",
                                 "zz/.dotfile.mp3", "locked/h.mp3", "sub/deeper/folder.mp3/i.mp3"})
            touch(file);
        // Links: back to the root (a cycle), to a folder seen elsewhere, and to a file.
        ASSERT_EQ(symlink(root.toUtf8().constData(), path("sub/loop").toUtf8().constData()), 0);
        ASSERT_EQ(symlink(path("sub").toUtf8().constData(), path("linked").toUtf8().constData()), 0);
        ASSERT_EQ(symlink(path("a.mp3").toUtf8().constData(), path("zz/alias.mp3").toUtf8().constData()), 0);
        // Others may enter the tree, so that the walk can run as an ordinary user (see walk()).
        QFile::setPermissions(root, QFile::permissions(root) | QFile::ExeOther | QFile::ReadOther);
    }

    QString path(const QString& rel) const { return root + "/" + rel; }
    void touch(const QString& rel) {
        QDir().mkpath(QFileInfo(path(rel)).path());
        QFile f(path(rel));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }

    // The full paths found below root, relative to it, in the order found.
    QStringList found(const QString& from, int* folders = nullptr) {
        QStringList out;
        int entered = 0;
        player::SearchHooks hooks;
        hooks.found = [&](const QString& name, const QString& full) {
            EXPECT_TRUE(full.endsWith("/" + name));
            out << full.mid(root.size() + 1);
        };
        hooks.keepGoing = [&] { return ++entered, true; };
        EXPECT_TRUE(searchMp3Files(from, hooks));
        if (folders) *folders = entered;
        return out;
    }

    // The walk as found() does it, but as the user "nobody" when the tests run as root, who
    // may read any folder: only so does a folder without read permission stay unreadable.
    QStringList walk() {
        if (geteuid() != 0) return found(root);
        int fds[2];
        if (pipe(fds) != 0) return {"pipe failed"};
        const pid_t child = fork();
        if (child == 0) {
            close(fds[0]);
            if (setgid(65534) != 0 || setuid(65534) != 0) _exit(2);
            const QByteArray lines = found(root).join('\n').toUtf8();
            if (write(fds[1], lines.constData(), static_cast<size_t>(lines.size())) < 0) _exit(3);
            _exit(0);
        }
        close(fds[1]);
        QByteArray got;
        char buffer[4096];
        for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;)
            got.append(buffer, n);
        close(fds[0]);
        int status = 0;
        waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        return got.isEmpty() ? QStringList() : QString::fromUtf8(got).split('\n');
    }
};

} // namespace

TEST_F(DiskSearchTree, FindsEveryMp3FileOnceFolderFilesBeforeSubfolders) {
    // Names compare without regard to case; links to folders are not followed (no endless
    // walk through sub/loop, no second visit of sub through "linked"); a link to a file is
    // listed where it lies; dot-folders are skipped, dot-files are not. A folder's own files
    // come before its subfolders, which are walked one after the other, sorted by name.
    const QStringList expected = {"a.mp3",
                                  "B.MP3",
                                  "c.Mp3",
                                  "locked/h.mp3",
                                  "sub/d.mp3",
                                  "sub/deeper/e.MP3",
                                  "sub/deeper/folder.mp3/i.mp3",
                                  "zz/.dotfile.mp3",
                                  "zz/alias.mp3",
                                  "zz/g.mp3"};
    EXPECT_EQ(found(root), expected);
}

TEST_F(DiskSearchTree, AnUnreadableFolderAddsNothingAndTheWalkGoesOn) {
    ASSERT_TRUE(QFile::setPermissions(path("locked"), QFileDevice::Permissions()));
    const QStringList got = walk();
    QFile::setPermissions(path("locked"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_FALSE(got.contains("locked/h.mp3"));
    EXPECT_TRUE(got.contains("zz/g.mp3")) << got.join(", ").toStdString();
    EXPECT_EQ(got.size(), 9);
}

TEST_F(DiskSearchTree, EventsRunOnEnteringEveryFolderAndCanEndTheWalk) {
    int folders = 0;
    found(root, &folders);
    // root, locked, sub, sub/deeper, sub/deeper/folder.mp3, zz
    EXPECT_EQ(folders, 6);

    int entered = 0;
    QStringList got;
    player::SearchHooks hooks;
    hooks.found = [&](const QString& name, const QString&) { got << name; };
    hooks.keepGoing = [&] { return ++entered < 3; }; // ends on entering the third folder
    EXPECT_FALSE(searchMp3Files(root, hooks));
    EXPECT_EQ(entered, 3);
    EXPECT_EQ(got, QStringList({"a.mp3", "B.MP3", "c.Mp3", "h.mp3"})); // root, then locked
}

TEST_F(DiskSearchTree, AMissingRootOrATreeWithoutMp3FilesFindsNothing) {
    EXPECT_TRUE(found(path("nowhere")).isEmpty());
    QTemporaryDir empty;
    QDir(empty.path()).mkpath("x/y");
    QFile(empty.path() + "/x/song.wav").open(QIODevice::WriteOnly);
    int entered = 0;
    player::SearchHooks hooks;
    hooks.found = [&](const QString&, const QString&) { ADD_FAILURE() << "nothing to find"; };
    hooks.keepGoing = [&] { return ++entered, true; };
    EXPECT_TRUE(searchMp3Files(empty.path(), hooks));
    EXPECT_EQ(entered, 3);
}

TEST(DiskSearchNames, Mp3ExtensionInAnyCase) {
    struct Case {
        const char* name;
        bool mp3;
    } cases[] = {{"a.mp3", true},  {"A.MP3", true}, {"x.mP3", true}, {".mp3", true},     {"a.mp3.txt", false},
                 {"a.mp4", false}, {"mp3", false},  {"a.mp", false}, {"歌曲.Mp3", true}, {"a mp3", false}};
    for (const Case& c : cases)
        EXPECT_EQ(player::isMp3Name(QString::fromUtf8(c.name)), c.mp3) << c.name;
}

// Only regular files are found: a named pipe, a socket or a link to either named like an MP3
// would hold the player the moment it was played.
TEST(DiskSearchKinds, OnlyRegularFilesAreFound) {
    QTemporaryDir dir;
    testing_support::NonRegularFiles nonRegular;
    nonRegular.pipe(dir.path() + "/pipe.mp3");
    nonRegular.socket(dir.path() + "/socket.mp3");
    QFile(dir.path() + "/song.mp3").open(QIODevice::WriteOnly);
    QFile::link(dir.path() + "/pipe.mp3", dir.path() + "/pipe-link.mp3");
    QFile::link(dir.path() + "/song.mp3", dir.path() + "/song-link.mp3");
    QStringList got;
    player::SearchHooks hooks;
    hooks.found = [&](const QString& name, const QString&) { got << name; };
    hooks.keepGoing = [] { return true; };
    EXPECT_TRUE(player::searchMp3Files(dir.path(), hooks));
    EXPECT_EQ(got, QStringList({"song-link.mp3", "song.mp3"}));
    EXPECT_FALSE(nonRegular.pipeWasOpened());
}
