// Which encoding a file is read in, and that each comes back byte for byte.
#include "platform/text/codepage.h"
#include "platform/text/encoding.h"
#include "platform/text/page_text.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace platform;

namespace {

QString put(const QTemporaryDir& dir, const std::string& bytes) {
    const QString path = dir.path() + "/f.txt";
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes.data(), static_cast<qint64>(bytes.size()));
    return path;
}

const std::string kChineseUtf8 = "\xe4\xb8\xad\xe6\x96\x87"; // 中文
const std::string kChineseGbk = "\xd6\xd0\xce\xc4";          // 中文

} // namespace

TEST(Encoding, FilesAreReadInTheEncodingTheirBytesShow) {
    std::string longAscii(3 << 20, 'a'); // several reading chunks before the first other byte
    const struct {
        const char* what;
        std::string bytes;
        Encoding expected;
        std::string shown; // the edit box's form
    } cases[] = {
        {"byte-order mark",
         "\xef\xbb\xbf"
         "abc",
         Encoding::Utf8,
         "\xef\xbb\xbf"
         "abc"},
        {"byte-order mark, then an invalid byte",
         "\xef\xbb\xbf"
         "a\xff",
         Encoding::Utf8,
         "\xef\xbb\xbf"
         "a\xff"},
        {"valid UTF-8 with Chinese", "x " + kChineseUtf8 + "\r\n", Encoding::Utf8,
         "x " + kChineseUtf8 + "\r\n"},
        {"GBK that is not UTF-8", "x " + kChineseGbk, Encoding::CodePage, "x " + kChineseUtf8},
        {"ASCII stays in the code page", "plain\r\n", Encoding::CodePage, "plain\r\n"},
        {"empty", "", Encoding::CodePage, ""},
        // A file cut short in its last character is still the UTF-8 file it was.
        {"UTF-8 cut in its last sequence", kChineseUtf8 + "\xe4\xb8", Encoding::Utf8,
         kChineseUtf8 + "\xe4\xb8"},
        // One byte that is no UTF-8 means the file is not UTF-8: it is read as GBK, as before.
        {"UTF-8 with a stray invalid byte", kChineseUtf8 + "\xff", Encoding::CodePage,
         codepage::decode(kChineseUtf8 + "\xff")},
        // Two GBK characters whose bytes also spell one UTF-8 character: the bytes cannot say
        // which was meant, and UTF-8 wins (a real GBK text this short and this lucky is rare).
        {"short GBK that is valid UTF-8", "\xe4\xb8\xad", Encoding::Utf8, "\xe4\xb8\xad"},
        {"ASCII across chunks, then GBK", longAscii + kChineseGbk, Encoding::CodePage,
         longAscii + kChineseUtf8},
        {"ASCII across chunks, then UTF-8", longAscii + kChineseUtf8, Encoding::Utf8,
         longAscii + kChineseUtf8},
        {"UTF-8 across chunks, then GBK", kChineseUtf8 + longAscii + kChineseGbk, Encoding::CodePage,
         codepage::decode(kChineseUtf8) + longAscii + kChineseUtf8},
        {"ASCII, then a UTF-8 lead at the very end", "ab\xe4", Encoding::CodePage, "ab\xe4"},
        {"the text ends at a zero byte", kChineseUtf8 + std::string("\0\xff", 2), Encoding::Utf8,
         kChineseUtf8},
    };
    for (const auto& c : cases) {
        QTemporaryDir dir;
        const QString path = put(dir, c.bytes);
        const PageText text = PageText::fromFile(path);
        EXPECT_EQ(text.encoding(), c.expected) << c.what;
        EXPECT_EQ(text.utf8() == c.shown, true) << c.what;
        const std::string held = c.bytes.substr(0, c.bytes.find('\0'));
        EXPECT_TRUE(text.bytes() == held) << c.what << ": back byte for byte";
        EXPECT_TRUE(text.hasBytes(held)) << c.what;
    }
}

TEST(Encoding, TheDetectorAcceptsOnlyWellFormedUtf8) {
    const struct {
        std::string bytes;
        bool utf8;
    } cases[] = {
        {"\xc3\xa9", true},      {"\xf0\x9f\x98\x80", true},  // é, an emoji
        {"\xc0\xaf", false},     {"\xe0\x80\xaf", false},     // overlong forms
        {"\xed\xa0\x80", false}, {"\xf4\x90\x80\x80", false}, // a surrogate, beyond U+10FFFF
        {"\x80", false},         {"\xc3", false},             // a lone continuation; a cut lead alone
        {"\xc3\xa9\xc3", true},  {"abc", false},              // ASCII alone is not UTF-8
    };
    for (const auto& c : cases) {
        Utf8Detector d;
        // Fed byte by byte: sequences cut between chunks must be judged the same.
        for (char b : c.bytes)
            d.feed(std::string_view(&b, 1));
        EXPECT_EQ(d.isUtf8(), c.utf8) << testing::PrintToString(c.bytes);
        Utf8Detector whole;
        whole.feed(c.bytes);
        EXPECT_EQ(whole.isUtf8(), c.utf8) << testing::PrintToString(c.bytes);
    }
}
