// Reading a file on threads of its own gives the page that reading it at once gives, whatever
// the encoding, however late it is taken, and also when it is never taken.
#include "platform/text/codepage.h"
#include "platform/text/page_reading.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace platform;

namespace {

QString put(const QTemporaryDir& dir, const QString& name, const std::string& bytes) {
    const QString path = dir.filePath(name);
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes.data(), static_cast<qint64>(bytes.size()));
    return path;
}

std::string repeated(const std::string& piece, std::size_t atLeast) {
    std::string s;
    while (s.size() < atLeast)
        s += piece;
    return s;
}

} // namespace

TEST(PageReading, ALaterTakeGivesThePageAnImmediateReadGives) {
    QTemporaryDir dir;
    const std::size_t large = std::size_t(3) << 20;
    const std::size_t piece = std::size_t(256) << 10; // what the reading thread reads at a time
    const std::string gbkLine = codepage::encode("中文的一行 line\r\n");
    const std::string gbkChinese = codepage::encode("中");
    const struct {
        const char* what;
        std::string bytes;
        Encoding encoding;
        bool longLines;
    } cases[] = {
        {"GBK", repeated(gbkLine, large), Encoding::CodePage, false},
        {"UTF-8", repeated("中文的一行 line\r\n", large), Encoding::Utf8, false},
        {"UTF-8 with a byte-order mark", "\xef\xbb\xbf" + repeated("中文 ab\n", large), Encoding::Utf8,
         false},
        // The first piece looks like UTF-8 and the reading must start over as GBK.
        {"UTF-8 first, GBK later", repeated("中文 ab\n", large) + gbkLine, Encoding::CodePage, false},
        // Valid UTF-8 throughout, and a GBK name in it: only the end tells, and it is read again.
        {"a GBK name, then ASCII", codepage::encode("鲁迅\r\n") + repeated("line\r\n", large),
         Encoding::CodePage, false},
        {"GBK with a long line", repeated(gbkLine, large) + repeated("中", 30000), Encoding::CodePage, true},
        {"zero bytes are read like any other", repeated(gbkLine, large) + std::string("\0tail\0", 6),
         Encoding::CodePage, false},
        {"UTF-16 LE", "\xff\xfe" + repeated(std::string("\x2d\x4e\x87\x65 \0l\0\r\0\n\0", 12), large),
         Encoding::Utf16Le, false},
        // Pairs of six bytes: some are cut by the end of a piece.
        {"UTF-16 BE with surrogate pairs",
         "\xfe\xff" + repeated(std::string("\xd8\x3d\xde\x00\0\n", 6), large), Encoding::Utf16Be, false},
        // (their first line, a whole piece long, is a long line too)
        {"pure ASCII over a piece, then GBK", std::string(piece + 100, 'a') + repeated(gbkLine, large),
         Encoding::CodePage, true},
        {"a GBK character cut by the end of a piece",
         std::string(piece - 1, 'a') + gbkChinese + repeated(gbkLine, large), Encoding::CodePage, true},
        {"a UTF-8 character cut by the end of a piece",
         std::string(piece - 1, 'a') + "中" + repeated("中文 ab\n", large), Encoding::Utf8, true},
        {"CR ending a piece, LF starting the next",
         std::string(piece - 1, 'a') + "\r\n" + repeated(gbkLine, large), Encoding::CodePage, true},
    };
    for (const auto& c : cases) {
        const QString path = put(dir, "f.txt", c.bytes);
        PageReading reading(path);
        const PageText meanwhile = PageText::fromBytes("other work on this thread"); // while it reads
        const PageText text = reading.take();
        const std::string& held = c.bytes;
        EXPECT_EQ(text.encoding(), c.encoding) << c.what;
        EXPECT_TRUE(text.hasBytes(held)) << c.what;
        EXPECT_TRUE(text.bytes() == held) << c.what;
        EXPECT_EQ(text.hasLongLines(), c.longLines) << c.what;
        EXPECT_EQ(meanwhile.bytes(), "other work on this thread");
        // The digest made while reading, a start over included, is the whole text's.
        text.rememberOrigin({});
        EXPECT_EQ(text.origin()->fingerprint, text.fingerprint()) << c.what;
    }
}

TEST(PageReading, AMissingFileGivesAnEmptyPageAndAnUntakenReadingEndsCleanly) {
    QTemporaryDir dir;
    EXPECT_TRUE(PageReading(dir.filePath("missing.txt")).take().isEmpty());
    const std::string bytes = repeated("abc 中文\n", std::size_t(3) << 20);
    const QString path = put(dir, "big.txt", bytes);
    { PageReading untaken(path); } // threads joined, document released
    EXPECT_TRUE(PageReading(path).take().hasBytes(bytes));
}
