// What a program's folder holds is read back into pages: the newest generation with both a
// base and a readable journal, with whole records played and a torn or damaged one never.
#include "recovery/page_journal.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <map>
#include <optional>

namespace files = platform::recovery_files;
using recovery::PageHeader;

namespace {

// An encoding record ('E') holds the encoding's number in `at` and the mark in `length`.
struct Edit {
    // One of 'I' (insert), 'D' (delete) or 'E' (encoding), the record kind written to the journal.
    char kind;
    std::size_t at;
    std::string bytes;      // inserted
    std::size_t length = 0; // deleted
};

// Writes the header record, then one record per edit. Any kind other than an insert, 'E' included,
// is written with deletePayload(at, length), which is how an encoding record carries its number
// and mark.
std::string journal(const PageHeader& header, const std::vector<Edit>& edits) {
    std::string out;
    files::appendRecord(out, recovery::kHeaderRecord, recovery::headerPayload(header));
    for (const Edit& e : edits)
        files::appendRecord(out, e.kind,
                            e.kind == recovery::kInsertRecord ? recovery::insertPayload(e.at, e.bytes)
                                                              : recovery::deletePayload(e.at, e.length));
    return out;
}

// Encoding number used as the `at` of an 'E' record.
constexpr std::size_t kUtf16Be = static_cast<std::size_t>(platform::Encoding::Utf16Be);

void put(const QString& path, const std::string& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes.data(), static_cast<qint64>(bytes.size()));
}

// A header for a page whose base is raw bytes of the given length. The length must match the base
// file, or nothing is rebuilt.
PageHeader bytesHeader(std::size_t length, platform::Encoding encoding = platform::Encoding::CodePage) {
    PageHeader h;
    h.base = PageHeader::Base::Bytes;
    h.encoding = encoding;
    h.label = "新建文件[2]";
    h.length = length;
    return h;
}

} // namespace

TEST(PageJournal, APageIsItsBaseWithTheWholeRecordsPlayedOver) {
    const PageHeader abc = bytesHeader(3);
    // Played over "abc": inserting "de" at 3 gives "abcde", deleting 1 byte at 0 gives "bcde", and
    // the last insert puts its bytes at 0. The expected page shows those bytes stored back in the
    // page's code page.
    const std::vector<Edit> edits = {{'I', 3, "de"}, {'D', 0, "", 1}, {'I', 0, "\xE4\xB8\xAD"}};
    const std::string whole = journal(abc, edits);
    std::string damaged = whole;
    // Flipping one bit six bytes from the end lands inside the last record. Its checksum then
    // fails, and only that record is dropped.
    damaged[damaged.size() - 6] ^= 1; // inside the last record
    // The length is given because the bytes hold a zero, where a plain literal would end.
    const std::string gbkStored("\xD6\xD0\xFF\x80\r\n\n\0tail", 12);
    // The header length is the document length as opening reads the bytes, not the raw byte count.
    PageHeader fileBase = bytesHeader(platform::PageText::fromBytes(gbkStored).documentLength());
    fileBase.base = PageHeader::Base::File;
    fileBase.path = "/somewhere/a.txt";
    // The header claims 4 bytes while the base holds 3.
    PageHeader wrongLength = bytesHeader(4);
    struct Case {
        const char* what;
        std::map<QString, std::string> files;
        std::optional<std::string> page; // nothing: no page found or rebuilt
    };
    // Case outcomes: a newer generation with a base but no journal falls back to generation 1.
    // Inserting at 9 into the 4-byte "axbc" stops playing, so "z" never lands. The 'E' record with
    // mark 1 re-encodes "xab" as UTF-16 BE with a byte order mark first.
    const Case cases[] = {
        {"all records",
         {{"1-1.base", "abc"}, {"1-1.journal", whole}},
         "\xD6\xD0"
         "bcde"}, // 中 in the code page
        {"torn last record",
         {{"1-1.base", "abc"}, {"1-1.journal", whole.substr(0, whole.size() - 2)}},
         "bcde"},
        {"wrong checksum", {{"1-1.base", "abc"}, {"1-1.journal", damaged}}, "bcde"},
        {"header only", {{"1-1.base", "abc"}, {"1-1.journal", journal(abc, {})}}, "abc"},
        {"journal without base", {{"1-1.journal", whole}}, std::nullopt},
        {"base without journal", {{"1-1.base", "abc"}}, std::nullopt},
        {"torn header", {{"1-1.base", "abc"}, {"1-1.journal", whole.substr(0, 20)}}, std::nullopt},
        {"newer generation not complete",
         {{"1-1.base", "abc"}, {"1-1.journal", journal(abc, {{'I', 0, "x"}})}, {"1-2.base", "zzz"}},
         "xabc"},
        {"base not of the header's length",
         {{"1-1.base", "abc"}, {"1-1.journal", journal(wrongLength, {})}},
         std::nullopt},
        {"an edit beyond the text stops the playing",
         {{"1-1.base", "abc"}, {"1-1.journal", journal(abc, {{'I', 1, "x"}, {'I', 9, "y"}, {'I', 0, "z"}})}},
         "axbc"},
        {"a new encoding holds for the bytes of the whole page",
         {{"1-1.base", "ab"},
          {"1-1.journal", journal(bytesHeader(2), {{'I', 0, "x"}, {'E', kUtf16Be, "", 1}})}},
         std::string("\xFE\xFF\0x\0a\0b", 8)},
        {"an encoding of no known number stops the playing",
         {{"1-1.base", "ab"},
          {"1-1.journal", journal(bytesHeader(2), {{'I', 0, "x"}, {'E', 9}, {'I', 0, "y"}})}},
         "xab"},
        {"a copy of a GBK file with a zero byte, read whole as opening reads it",
         {{"1-1.base", gbkStored}, {"1-1.journal", journal(fileBase, {{'I', 0, "a"}})}},
         "a" + gbkStored},
    };
    for (const Case& c : cases) {
        QTemporaryDir dir;
        for (const auto& [name, bytes] : c.files)
            put(dir.path() + "/" + name, bytes);
        // Only the first page found is rebuilt. The result stays empty when nothing is found or
        // rebuild fails.
        const auto found = recovery::findPages(dir.path());
        std::optional<std::string> page;
        if (!found.empty())
            if (auto text = recovery::rebuild(found.front())) page = text->bytes();
        EXPECT_EQ(page, c.page) << c.what;
    }
}

TEST(PageJournal, TheHeaderKeepsThePagesNameFileAndEncoding) {
    PageHeader h;
    h.base = PageHeader::Base::File;
    h.encoding = platform::Encoding::Utf8;
    h.path = "/home/用户/文本.txt";
    h.label = "文本.txt";
    h.length = 1234567890123ull;
    h.identity = {2049, 1234567, 42, 1700000000123456789};
    // Round trip with a non-ASCII path, a length above 32 bits and a full identity.
    const auto back = recovery::readHeader(recovery::headerPayload(h));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->base, h.base);
    EXPECT_EQ(back->encoding, h.encoding);
    EXPECT_EQ(back->path, h.path);
    EXPECT_EQ(back->label, h.label);
    EXPECT_EQ(back->length, h.length);
    EXPECT_EQ(back->identity, h.identity);
    const std::string payload = recovery::headerPayload(h);
    // A payload one byte short is rejected rather than read in part.
    EXPECT_FALSE(recovery::readHeader(payload.substr(0, payload.size() - 1)));
}

// The copy of a page's file is made after its journal is begun: a program gone before the copy
// was made leaves a journal whose base is the file, as long as the file is the same version.
TEST(PageJournal, AJournalWhoseFileCopyWasNotMadeHasTheFileAsBase) {
    QTemporaryDir dir;
    const QString file = dir.path() + "/page.txt";
    const QString folder = dir.path() + "/program";
    QDir().mkpath(folder);
    const struct {
        const char* what;
        std::string fileNow; // the file at the next start; empty: changed since only in time
        std::optional<std::string> page;
    } cases[] = {
        {"the file as it was", "abc", "xabc"},
        {"the file changed since", "abd", std::nullopt},
        {"the file with the same bytes, written again", "", std::nullopt},
    };
    for (const auto& c : cases) {
        // Each round resets the file and takes its identity now. The base copy is then removed, as
        // if the program ended before making it.
        put(file, "abc");
        PageHeader h = bytesHeader(3);
        h.base = PageHeader::Base::File;
        h.path = file;
        h.identity = files::identityOf(file);
        put(folder + "/" + recovery::journalName(1, 1), journal(h, {{'I', 0, "x"}}));
        QFile(folder + "/" + recovery::baseName(1, 1)).remove();
        // An empty fileNow keeps the same bytes but moves the modification time 5 seconds ahead.
        // The expected result shows that a changed time alone is enough to refuse the file as
        // base.
        if (c.fileNow.empty()) {
            QFile f(file);
            ASSERT_TRUE(f.open(QIODevice::ReadWrite));
            f.setFileTime(QDateTime::currentDateTime().addSecs(5), QFileDevice::FileModificationTime);
        } else if (c.fileNow != "abc") {
            put(file, c.fileNow);
        }
        const auto found = recovery::findPages(folder);
        std::optional<std::string> page;
        if (!found.empty())
            if (auto text = recovery::rebuild(found.front())) page = text->bytes();
        EXPECT_EQ(page, c.page) << c.what;
    }
}

TEST(PageJournal, EachPageOfAFolderIsFoundOnce) {
    QTemporaryDir dir;
    const PageHeader abc = bytesHeader(3);
    for (int id : {1, 7}) {
        // Pages 1 and 7 are both at generation 3, and each insert adds its own id so the rebuilt
        // pages can be told apart.
        put(dir.path() + "/" + recovery::baseName(id, 3), "abc");
        put(dir.path() + "/" + recovery::journalName(id, 3), journal(abc, {{'I', 0, std::to_string(id)}}));
    }
    // A file that is neither a base nor a journal must not count as a page.
    put(dir.path() + "/lock", "");
    const auto found = recovery::findPages(dir.path());
    ASSERT_EQ(found.size(), 2u);
    // In this folder the pages come back ordered by id, with id and generation read from the file
    // names.
    EXPECT_EQ(recovery::rebuild(found[0])->bytes(), "1abc");
    EXPECT_EQ(recovery::rebuild(found[1])->bytes(), "7abc");
    EXPECT_EQ(found[1].id, 7);
    EXPECT_EQ(found[1].gen, 3);
}
