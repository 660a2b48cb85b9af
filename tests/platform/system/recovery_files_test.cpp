// The file side of recovery: record framing, the private folder, the lock of a running
// program, and copying one version of a file.
#include "platform/system/recovery_files.h"
#include "support/child_process.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace files = platform::recovery_files;

namespace {

// Three records: 'H' with a 4-byte payload, 'I' with a payload holding a zero byte, and 'D' with
// an empty one.
std::string threeRecords() {
    std::string out;
    files::appendRecord(out, 'H', "head");
    files::appendRecord(out, 'I', std::string("a\0b", 3));
    files::appendRecord(out, 'D', "");
    return out;
}

// Joins the kind characters of the records, so a whole read shows as "HID".
std::string kinds(const std::vector<files::Record>& records) {
    std::string k;
    for (const auto& r : records)
        k += r.kind;
    return k;
}

void put(const QString& path, const std::string& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes.data(), static_cast<qint64>(bytes.size()));
}

std::string read(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return "<missing>";
    return f.readAll().toStdString();
}

} // namespace

TEST(RecoveryRecords, WholeRecordsAreReadUpToATornOrDamagedOne) {
    const std::string whole = threeRecords();
    // Reading the whole buffer must give all three records, and the 'I' payload must keep its zero
    // byte.
    const auto all = files::readRecords(whole);
    ASSERT_EQ(kinds(all), "HID");
    EXPECT_EQ(all[1].payload, std::string("a\0b", 3));
    // The 'D' record is 4 + 1 + 0 + 4 = 9 bytes, and the whole buffer is 13 + 12 + 9 = 34, so the
    // last record starts at offset 25.
    const std::size_t lastStart = whole.size() - 9; // the empty 'D' record
    // Cut anywhere inside the last record: it is dropped, never read half.
    for (std::size_t cut = lastStart; cut < whole.size(); ++cut)
        EXPECT_EQ(kinds(files::readRecords(whole.substr(0, cut))), "HI") << cut;
    // A record is its length (4 bytes), kind (1), payload and checksum (4): the first one
    // takes bytes 0-12, the second 13-24.
    struct {
        const char* what;
        std::size_t at; // byte changed
        const char* expected;
    } damaged[] = {
        {"a payload byte", 18, "H"},
        {"a kind", 17, "H"},
        {"a checksum byte", 10, ""},
        {"a length", 13, "H"},
    };
    for (const auto& d : damaged) {
        std::string bytes = whole;
        // XOR with 0x5A changes several bits of the one byte.
        bytes[d.at] = static_cast<char>(bytes[d.at] ^ 0x5A);
        EXPECT_EQ(kinds(files::readRecords(bytes)), d.expected) << d.what;
    }
    EXPECT_TRUE(files::readRecords("").empty());
}

// Journals written by an earlier run of the program are read by a later one: the checksum is
// the common CRC-32, its check values as published, also when a text is taken in parts.
TEST(RecoveryRecords, TheChecksumIsTheCommonCrc32) {
    const struct {
        std::string bytes;
        std::uint32_t crc;
    } known[] = {
        {"", 0}, {"a", 0xE8B7BE43u}, {"123456789", 0xCBF43926u}, {std::string(3, '\0'), 0xFF41D912u}};
    for (const auto& k : known)
        EXPECT_EQ(files::crc32(k.bytes), k.crc) << k.bytes;
    // The second argument carries on from an earlier CRC: "12345" and then "6789" gives the value
    // for "123456789".
    EXPECT_EQ(files::crc32("6789", files::crc32("12345")), 0xCBF43926u);
}

TEST(RecoveryRecords, PayloadNumbersAndStringsReadBackAndStopWhenShort) {
    std::string p;
    files::putNumber(p, 0x0102030405060708ull);
    files::putString(p, "中文");
    files::PayloadReader r(p);
    std::uint64_t n = 0;
    std::string s;
    // The number and the string must read back in the order they were put.
    ASSERT_TRUE(r.number(n) && r.string(s));
    EXPECT_EQ(n, 0x0102030405060708ull);
    EXPECT_EQ(s, "中文");
    // Once the payload is used up, a further read fails rather than returning stale data.
    EXPECT_FALSE(r.number(n));
    // The first 12 bytes hold the whole number but not the whole string, so the number reads and
    // the string fails.
    files::PayloadReader cut(std::string_view(p).substr(0, 12));
    EXPECT_TRUE(cut.number(n));
    EXPECT_FALSE(cut.string(s));
}

TEST(RecoveryFolder, OnlyAFolderOfTheUsersOwnClosedToOthersIsUsed) {
    QTemporaryDir temp;
    const QString made = temp.path() + "/state/tingyeben/recovery";
    // The missing parent folders are created along the way, and the final folder must have mode
    // 0700.
    ASSERT_TRUE(files::makePrivateFolder(made));
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(made).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    // A folder that already exists and is private is accepted again.
    EXPECT_TRUE(files::makePrivateFolder(made)); // already there

    const QString open = temp.path() + "/open";
    ASSERT_TRUE(QDir().mkdir(open));
    ::chmod(QFile::encodeName(open).constData(), 0755);
    // A folder that group and others can enter (0755) is refused, not tightened.
    EXPECT_FALSE(files::makePrivateFolder(open));
    const QString link = temp.path() + "/link";
    ASSERT_TRUE(QFile::link(made, link));
    // A symlink is refused even when it points to a private folder.
    EXPECT_FALSE(files::makePrivateFolder(link));
    EXPECT_FALSE(files::isPrivateFolder(temp.path() + "/missing"));
}

TEST(RecoveryFolder, AFolderIsHeldWhileItsProgramRunsAndFreeOnceItIsGone) {
    QTemporaryDir temp;
    const QString folder = temp.path();
    EXPECT_FALSE(files::isLockedByOther(folder));
    // The child reports through "ready" whether it holds the lock. Nothing is ever written to
    // "release", so the child waits until it is killed.
    int ready[2], release[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(release), 0);
    // The lock is taken in a separate process, so it is held by another program and not by this
    // one.
    const pid_t child = testing_support::spawn([&] {
        files::FolderLock lock(folder);
        char c = lock.isHeld() ? 'y' : 'n';
        if (::write(ready[1], &c, 1) != 1) return 2;
        ::read(release[0], &c, 1);
        return 0;
    });
    char c = 0;
    ASSERT_EQ(::read(ready[0], &c, 1), 1);
    EXPECT_EQ(c, 'y');
    // While the child is alive, the folder is reported as locked by another.
    EXPECT_TRUE(files::isLockedByOther(folder));
    {
        files::FolderLock second(folder);
        // A second lock on the held folder is not granted.
        EXPECT_FALSE(second.isHeld());
    }
    ::kill(child, SIGKILL); // gone without letting go: the system lets go for it
    // The child is reaped before the lock is checked again.
    testing_support::finish(child);
    EXPECT_FALSE(files::isLockedByOther(folder));
    files::FolderLock mine(folder);
    // Once the child is gone, this process can take the lock.
    EXPECT_TRUE(mine.isHeld());
    for (int fd : {ready[0], ready[1], release[0], release[1]})
        ::close(fd);
}

TEST(RecoveryFolder, AFileIsCopiedOnlyAsTheVersionExpected) {
    QTemporaryDir temp;
    const QString source = temp.path() + "/a.txt", target = temp.path() + "/copy";
    // 3 MiB, with a zero byte at offset 5 and 0xFF as the last byte, so a copy that stops early or
    // drops a zero byte would not match.
    std::string bytes(3 << 20, 'x');
    bytes[5] = '\0';
    bytes.back() = '\xFF';
    put(source, bytes);
    const files::FileIdentity version = files::identityOf(source);
    ASSERT_EQ(version.size, static_cast<std::int64_t>(bytes.size()));
    ASSERT_TRUE(files::copyFileVersion(source, version, target));
    EXPECT_EQ(read(target), bytes);
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(target).constData(), &st), 0);
    // The copy must be private to its owner: mode 0600.
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    put(source, "changed");
    // The source no longer matches the recorded identity, so the copy is refused.
    EXPECT_FALSE(files::copyFileVersion(source, version, temp.path() + "/second"));
    EXPECT_FALSE(QFile::exists(temp.path() + "/second"));
    // No ".part" file is left behind either.
    EXPECT_FALSE(QFile::exists(temp.path() + "/second.part"));
    EXPECT_FALSE(files::copyFileVersion(temp.path() + "/gone", version, temp.path() + "/third"));
    // A missing file's identity has size -1, so it never matches a recorded version.
    EXPECT_EQ(files::identityOf(temp.path() + "/gone").size, -1);
}
