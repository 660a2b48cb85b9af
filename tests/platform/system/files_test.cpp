/*
 * Tests the platform file layer, each test in a fresh temporary folder: reads that stop at a zero
 * byte, chunked reads, whole-file writes, and refusing anything that is not a regular file.
 * Failures are forced by replacing entries of files::systemCalls() with lambdas that set errno and
 * return -1. The fixture's TearDown calls restoreSystemCalls(), so no replacement reaches the next
 * test. After writes, strays() checks that no temporary file was left in the folder.
 */
#include "platform/system/files.h"
#include "support/non_regular_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cerrno>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace platform;

namespace {

// Test helper that writes raw bytes, zero bytes included. ASSERT_TRUE only returns from this void
// helper, so a failed open ends the helper but not the test.
void put(const QString& path, const std::string& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes.data(), static_cast<qint64>(bytes.size()));
}

std::string get(const QString& path) {
    QFile f(path);
    // Returns a sentinel rather than "", so a file that cannot be read never looks like an empty
    // one.
    if (!f.open(QIODevice::ReadOnly)) return "<unreadable>";
    return f.readAll().toStdString();
}

// Files in dir other than the ones named: a failed write must leave no temporary behind.
QStringList strays(const QString& dir, const QStringList& expected) {
    // Hidden and System are included so that dot-named or unusual temporaries are counted as
    // strays too.
    QStringList names = QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& e : expected)
        names.removeAll(e);
    return names;
}

// Each test gets its own QTemporaryDir, which is removed when the fixture is destroyed.
class Files : public ::testing::Test {
  protected:
    QTemporaryDir dir;
    QString at(const QString& name) { return dir.path() + "/" + name; }
    void TearDown() override { files::restoreSystemCalls(); }
};

} // namespace

// readText stops at the first zero byte: "ab\0cd" gives "ab", while readAll keeps all 5 bytes. CR,
// LF and the high bytes 0x80 and 0xff pass through unchanged. A missing file, a folder and an
// empty path all read as "".
TEST_F(Files, ReadingCutsAtTheFirstZeroByteAndUnreadableReadsEmpty) {
    put(at("zero"), std::string("ab\0cd", 5));
    put(at("plain"), "a\r\nb\rc\n\x80\xff");
    put(at("empty"), "");
    EXPECT_EQ(files::readText(at("zero")), "ab");
    EXPECT_EQ(files::readAll(at("zero")), std::string("ab\0cd", 5));
    EXPECT_EQ(files::readText(at("plain")), "a\r\nb\rc\n\x80\xff");
    EXPECT_EQ(files::readText(at("empty")), "");
    EXPECT_EQ(files::readText(at("missing")), "");
    EXPECT_EQ(files::readText(dir.path()), "");
    EXPECT_EQ(files::readText(""), "");
    // Root can read a file whatever its mode bits, so the unreadable case runs only for other
    // users.
    if (geteuid() != 0) {
        put(at("locked"), "secret");
        // An empty permission set gives mode 000.
        QFile::setPermissions(at("locked"), QFileDevice::Permissions());
        EXPECT_EQ(files::readText(at("locked")), "");
    }
}

// The bytes cycle through 1..255, so the first 300000 contain no zero. The appended "\0tail" must
// cut the result at exactly 300000 bytes, about 74 chunks of at most 4096 bytes.
TEST_F(Files, ChunkedReadingDeliversTheSameBytes) {
    std::string big;
    for (int i = 0; i < 300000; ++i)
        big.push_back(static_cast<char>(1 + i % 255));
    big += std::string("\0tail", 5);
    put(at("big"), big);
    std::string got;
    int chunks = 0;
    ASSERT_TRUE(files::readTextChunks(at("big"), 4096, [&](std::string_view c) {
        EXPECT_LE(c.size(), 4096u);
        got.append(c);
        ++chunks;
    }));
    EXPECT_EQ(got, big.substr(0, 300000));
    EXPECT_GT(chunks, 1);
}

TEST_F(Files, AtomicWriteReplacesKeepsPermissionsAndFollowsLinks) {
    auto r = files::writeFile(at("new.txt"), "hello");
    ASSERT_TRUE(r.ok) << r.reason.toStdString();
    EXPECT_EQ(get(at("new.txt")), "hello");

    // Replacing a longer old content with "short" shows that no tail of the old bytes survives.
    put(at("old.txt"), "a much longer old content");
    QFile::setPermissions(at("old.txt"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup);
    ASSERT_TRUE(files::writeFile(at("old.txt"), "short").ok);
    EXPECT_EQ(get(at("old.txt")), "short");
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(at("old.txt")).constData(), &st), 0);
    // ReadOwner|WriteOwner|ReadGroup is 0400+0200+0040 = 0640, and the replaced file must keep it.
    EXPECT_EQ(st.st_mode & 0777, 0640u);

    // An empty content must truncate the file to zero bytes rather than leave it unchanged.
    ASSERT_TRUE(files::writeFile(at("old.txt"), "").ok);
    EXPECT_EQ(get(at("old.txt")), "");

    put(at("target.txt"), "target");
    ASSERT_TRUE(QFile::link(at("target.txt"), at("link.txt")));
    // Writing through a symlink must leave the link a link and put the bytes into its target.
    ASSERT_TRUE(files::writeFile(at("link.txt"), "through the link").ok);
    EXPECT_TRUE(QFileInfo(at("link.txt")).isSymLink());
    EXPECT_EQ(get(at("target.txt")), "through the link");
    EXPECT_TRUE(strays(dir.path(), {"new.txt", "old.txt", "target.txt", "link.txt"}).isEmpty());
}

TEST_F(Files, AReplacedFileKeepsItsOwner) {
    // Only root can chown the file to another uid, so the check is skipped for other users.
    if (geteuid() != 0) GTEST_SKIP() << "only an administrator can save another user's file";
    put(at("theirs.txt"), "theirs");
    ASSERT_EQ(::chown(QFile::encodeName(at("theirs.txt")).constData(), 65534, 65534), 0);
    // After root rewrites it, the file must still belong to uid and gid 65534 and not to root.
    ASSERT_TRUE(files::writeFile(at("theirs.txt"), "edited by root").ok);
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(at("theirs.txt")).constData(), &st), 0);
    EXPECT_EQ(st.st_uid, 65534u);
    EXPECT_EQ(st.st_gid, 65534u);
    EXPECT_EQ(get(at("theirs.txt")), "edited by root");
}

TEST_F(Files, FailedWritesSayWhyAndLeaveTheOldFileIntact) {
    put(at("keep.txt"), "precious");
    const struct {
        const char* what;
        // 0 selects the write hook, 1 the rename hook.
        int failingCall; // 0 write, 1 rename
        int error;
    } cases[] = {{"disk full while writing", 0, ENOSPC},
                 {"rename refused", 1, EACCES},
                 {"rename across devices", 1, EXDEV}};
    for (const auto& c : cases) {
        // Resets the hooks first, so the previous case's failing call does not stack with this
        // one.
        files::restoreSystemCalls();
        if (c.failingCall == 0)
            files::systemCalls().write = [&](int, const void*, std::size_t) {
                errno = c.error;
                return -1L;
            };
        else
            files::systemCalls().rename = [&](const char*, const char*) {
                errno = c.error;
                return -1;
            };
        const auto r = files::writeFile(at("keep.txt"), "replacement that must not land");
        EXPECT_FALSE(r.ok) << c.what;
        // The reason must be the strerror text of the forced errno, for example the ENOSPC text
        // for the disk-full case.
        EXPECT_EQ(r.reason, QString::fromLocal8Bit(strerror(c.error))) << c.what;
        EXPECT_EQ(get(at("keep.txt")), "precious") << c.what;
        // Every failure path must remove its temporary file as well as keep the old content.
        EXPECT_TRUE(strays(dir.path(), {"keep.txt"}).isEmpty()) << c.what;
    }
}

TEST_F(Files, WritesWhereNoFileCanBeMadeFail) {
    // The parent folders do not exist, so no file can be created there.
    auto r = files::writeFile(at("no/such/folder/x.txt"), "x");
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.reason.isEmpty());
    // Writing to a path that is a folder must fail with a non-empty reason.
    r = files::writeFile(dir.path(), "x");
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.reason.isEmpty());
}

TEST_F(Files, AWritableFileInAFolderWeCannotWriteIsWrittenInPlace) {
    // Root ignores the folder's missing write bit, so the test would prove nothing as root.
    if (geteuid() == 0) GTEST_SKIP() << "a read-only folder does not stop root";
    QDir().mkdir(at("ro"));
    put(at("ro/keep.txt"), "old content");
    // Mode 0500: entries can be read and opened, but no file can be created or renamed in the
    // folder.
    QFile::setPermissions(at("ro"), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    const auto r = files::writeFile(at("ro/keep.txt"), "new");
    const auto created = files::writeFile(at("ro/other.txt"), "new");
    // Write access is restored before any check so QTemporaryDir can delete the folder's contents.
    QFile::setPermissions(at("ro"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_TRUE(r.ok) << r.reason.toStdString();
    EXPECT_EQ(get(at("ro/keep.txt")), "new");
    EXPECT_FALSE(created.ok) << "no new file can be made there";
    // Creating a new file in the 0500 folder must fail with the EACCES text.
    EXPECT_EQ(created.reason, QString::fromLocal8Bit(strerror(EACCES)));
}

// Where a rename would not do (no file can be made beside it, or the file has other names),
// the file is rewritten where it is, and a failure there is reported like any other.
TEST_F(Files, WritingInPlaceKeepsLinksAndReportsFailures) {
    put(at("doc.txt"), "old content");
    // A hard link gives the file a second name. A rename would split the two names, so the write
    // must go in place.
    ASSERT_EQ(::link(QFile::encodeName(at("doc.txt")).constData(),
                     QFile::encodeName(at("other-name.txt")).constData()),
              0);
    auto r = files::writeFile(at("doc.txt"), "new");
    ASSERT_TRUE(r.ok) << r.reason.toStdString();
    EXPECT_EQ(get(at("other-name.txt")), "new") << "both names still name one file";

    put(at("solo.txt"), "old content");
    // With mkstemp failing there can be no temporary beside the file, so the write must fall back
    // to in place.
    files::systemCalls().mkstemp = [](char*) {
        errno = EACCES;
        return -1;
    };
    r = files::writeFile(at("solo.txt"), "written in place");
    EXPECT_TRUE(r.ok) << r.reason.toStdString();
    EXPECT_EQ(get(at("solo.txt")), "written in place");
    // The mkstemp hook is still active here, so this write also goes in place and must report the
    // forced ENOSPC.
    files::systemCalls().write = [](int, const void*, std::size_t) {
        errno = ENOSPC;
        return -1L;
    };
    r = files::writeFile(at("solo.txt"), "never");
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.reason, QString::fromLocal8Bit(strerror(ENOSPC)));
    EXPECT_TRUE(strays(dir.path(), {"doc.txt", "other-name.txt", "solo.txt"}).isEmpty());
}

TEST_F(Files, AReadOnlyFileIsNotWritten) {
    put(at("ro.txt"), "made read-only on purpose");
    // Mode 0444, set on purpose by the user.
    QFile::setPermissions(at("ro.txt"),
                          QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    // The test does not skip for root, so the refusal and the EACCES text are expected whatever
    // the effective user.
    const auto r = files::writeFile(at("ro.txt"), "new");
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.reason, QString::fromLocal8Bit(strerror(EACCES)));
    EXPECT_EQ(get(at("ro.txt")), "made read-only on purpose");
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(at("ro.txt")).constData(), &st), 0);
    // The file's mode must still be 0444 after the refused write.
    EXPECT_EQ(st.st_mode & 0777, 0444u);
}

// The program's own files are never written through a link nor into someone else's folder.
TEST_F(Files, PrivateWritesRefuseLinksAndForeignFolders) {
    put(at("victim.txt"), "precious");
    ASSERT_TRUE(QFile::link(at("victim.txt"), at("planted.txt")));
    // In Private mode a symlink at the path is refused, and its target is not written.
    auto r = files::writeFile(at("planted.txt"), "review", files::WriteMode::Private);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(get(at("victim.txt")), "precious");
    EXPECT_TRUE(QFileInfo(at("planted.txt")).isSymLink());
    r = files::writeFile(at("own.txt"), "review", files::WriteMode::Private);
    EXPECT_TRUE(r.ok) << r.reason.toStdString();
    EXPECT_EQ(get(at("own.txt")), "review");
    // Only root can give a folder or file to uid 65534 to show how Private mode treats another
    // user's property.
    if (geteuid() == 0) {
        QDir().mkdir(at("theirs"));
        ASSERT_EQ(::chown(QFile::encodeName(at("theirs")).constData(), 65534, 65534), 0);
        r = files::writeFile(at("theirs/review.txt"), "review", files::WriteMode::Private);
        EXPECT_FALSE(r.ok) << "a folder of another user";
        EXPECT_FALSE(QFileInfo::exists(at("theirs/review.txt")));
        put(at("given-away.txt"), "theirs");
        ASSERT_EQ(::chown(QFile::encodeName(at("given-away.txt")).constData(), 65534, 65534), 0);
        r = files::writeFile(at("given-away.txt"), "review", files::WriteMode::Private);
        EXPECT_FALSE(r.ok) << "a file of another user";
        EXPECT_EQ(get(at("given-away.txt")), "theirs");
    }
}

TEST_F(Files, TheTemporaryFolderIsTheUsersOwn) {
    // The two variables are saved so they can be put back after the test changes them.
    const QByteArray savedTemp = qgetenv("temp"), savedRuntime = qgetenv("XDG_RUNTIME_DIR");
    // A set "temp" variable is returned as it stands, ahead of XDG_RUNTIME_DIR.
    qputenv("temp", "/some/where");
    EXPECT_EQ(files::temporaryDirectory(), "/some/where");
    qunsetenv("temp");
    QDir().mkdir(at("runtime"));
    QFile::setPermissions(at("runtime"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // The runtime folder is made 0700 before being named in XDG_RUNTIME_DIR.
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(at("runtime")));
    EXPECT_EQ(files::temporaryDirectory(), at("runtime"));

    // Without a runtime folder: a folder under the system's temporary one that only we enter.
    qunsetenv("XDG_RUNTIME_DIR");
    const QString own = files::temporaryDirectory();
    EXPECT_NE(own, QDir::tempPath());
    EXPECT_TRUE(own.startsWith(QDir::tempPath() + "/"));
    struct stat st {};
    // lstat, not stat, so a symlink placed at that path would not pass as a folder. It must be
    // owned by the effective user with no group or other bits (mode & 077 == 0).
    ASSERT_EQ(::lstat(QFile::encodeName(own).constData(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_uid, ::geteuid());
    EXPECT_EQ(st.st_mode & 077, 0u);
    // Restores a saved value only when it was non-empty.
    if (!savedTemp.isEmpty()) qputenv("temp", savedTemp);
    if (!savedRuntime.isEmpty()) qputenv("XDG_RUNTIME_DIR", savedRuntime);
}

// What is no regular file is never read: a named pipe would hold the reader until someone
// wrote to it, /dev/zero would never end.
TEST_F(Files, NamedPipesDevicesSocketsAndFoldersAreNeverRead) {
    // Helper that creates a named pipe, a socket and a folder, and records whether the pipe was
    // ever opened.
    testing_support::NonRegularFiles nonRegular;
    put(at("plain.txt"), "text");
    // A symlink to a regular file must count as Regular and be read through.
    ASSERT_EQ(::symlink(at("plain.txt").toLocal8Bit().constData(), at("link.txt").toLocal8Bit().constData()),
              0);
    const struct {
        const char* what;
        QString path;
        files::Kind kind;
    } cases[] = {
        {"a named pipe", nonRegular.pipe(at("song.mp3")), files::Kind::NotRegular},
        {"a socket", nonRegular.socket(at("s.sock")), files::Kind::NotRegular},
        {"a folder", nonRegular.folder(at("x.mp3")), files::Kind::NotRegular},
        {"an endless device", "/dev/zero", files::Kind::NotRegular},
        {"an empty device", "/dev/null", files::Kind::NotRegular},
        {"nothing", at("missing"), files::Kind::Missing},
        {"a link to a file", at("link.txt"), files::Kind::Regular},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(files::kindOf(c.path), c.kind);
        // Only the regular file reads as "text"; every other kind reads as "" from every read
        // function.
        const std::string expected = c.kind == files::Kind::Regular ? "text" : "";
        EXPECT_EQ(files::readAll(c.path), expected);
        EXPECT_EQ(files::readText(c.path), expected);
        EXPECT_EQ(files::readTextStart(c.path, 100), expected);
        EXPECT_EQ(files::readTextChunks(c.path, 16, [](std::string_view) {}), c.kind == files::Kind::Regular);
        const int fd = files::openRegularForReading(c.path);
        // openRegularForReading returns a descriptor only for a regular file, and a negative value
        // otherwise.
        EXPECT_EQ(fd >= 0, c.kind == files::Kind::Regular);
        if (fd >= 0) ::close(fd);
    }
    // The message is a fixed Chinese prefix followed by the path as given.
    EXPECT_EQ(files::notRegularMessage("/a/b"), "不是普通文件：/a/b");
    // No read opened the pipe, so none could have been left waiting for a writer.
    EXPECT_FALSE(nonRegular.pipeWasOpened());
}
