// Which encoding a file is read in, and that each comes back byte for byte.
#include "platform/text/codepage.h"
#include "platform/text/encoding.h"
#include "platform/text/page_text.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <vector>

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
const std::string kLuXunGbk = "\xc2\xb3\xd1\xb8";            // 鲁迅

// What the detector says of bytes fed whole, checked to be what it says of the same bytes fed
// one at a time (sequences cut between chunks must be judged the same).
bool detectedAsUtf8(const std::string& bytes) {
    Utf8Detector whole;
    whole.feed(bytes);
    Utf8Detector piecemeal;
    for (char b : bytes)
        piecemeal.feed(std::string_view(&b, 1));
    EXPECT_EQ(piecemeal.isUtf8(), whole.isUtf8()) << testing::PrintToString(bytes) << " fed byte by byte";
    return whole.isUtf8();
}

bool validUtf8(const std::string& bytes) {
    Utf8Detector d;
    d.feed(bytes);
    return !d.invalid() && d.sawMultiByte();
}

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
        // Bytes that are a GBK character and a half, and one CJK character in UTF-8: UTF-8.
        {"short GBK that is valid UTF-8 as a CJK character", "\xe4\xb8\xad", Encoding::Utf8, "\xe4\xb8\xad"},
        // 鲁迅 in GBK spells "³Ѹ" in UTF-8: the reading as Chinese wins.
        {"a GBK name that is valid UTF-8", kLuXunGbk + "\r\n", Encoding::CodePage, "鲁迅\r\n"},
        {"a UTF-8 word whose bytes are also GB2312 pairs", "caf\xc3\xa9\r\n", Encoding::Utf8,
         "caf\xc3\xa9\r\n"},
        // A file this large is handed over as it is read and read again as GBK at its end.
        {"ASCII across chunks, then a GBK name", longAscii + kLuXunGbk, Encoding::CodePage,
         longAscii + "鲁迅"},
        {"a GBK name, then ASCII across chunks", kLuXunGbk + longAscii, Encoding::CodePage,
         "鲁迅" + longAscii},
        {"ASCII across chunks, then GBK", longAscii + kChineseGbk, Encoding::CodePage,
         longAscii + kChineseUtf8},
        {"ASCII across chunks, then UTF-8", longAscii + kChineseUtf8, Encoding::Utf8,
         longAscii + kChineseUtf8},
        {"UTF-8 across chunks, then GBK", kChineseUtf8 + longAscii + kChineseGbk, Encoding::CodePage,
         codepage::decode(kChineseUtf8) + longAscii + kChineseUtf8},
        {"ASCII, then a UTF-8 lead at the very end", "ab\xe4", Encoding::CodePage, "ab\xe4"},
        {"a zero byte is text like any other", kChineseUtf8 + std::string("\0x", 2), Encoding::Utf8,
         kChineseUtf8 + std::string("\0x", 2)},
        {"UTF-16 LE by its mark", std::string("\xff\xfe\x2d\x4e\0\0", 6), Encoding::Utf16Le,
         std::string("中\0", 4)},
        {"UTF-16 BE by its mark", "\xfe\xff\x4e\x2d", Encoding::Utf16Be, "中"},
    };
    for (const auto& c : cases) {
        QTemporaryDir dir;
        const QString path = put(dir, c.bytes);
        const PageText text = PageText::fromFile(path);
        EXPECT_EQ(text.encoding(), c.expected) << c.what;
        EXPECT_EQ(text.utf8() == c.shown, true) << c.what;
        EXPECT_TRUE(text.bytes() == c.bytes) << c.what << ": back byte for byte";
        EXPECT_TRUE(text.hasBytes(c.bytes)) << c.what;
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

TEST(Encoding, ShortChineseTextsAreReadInTheEncodingTheyWereSavedIn) {
    // One or two words of GBK whose bytes are also valid UTF-8, as lines keep them.
    const char* texts[] = {
        "鲁迅",                    // "³Ѹ": a symbol beside a lone Cyrillic letter
        "师说",                    // "ʦ˵": a modifier symbol after a letter
        "目录",                    // "Ŀ¼": a fraction after a letter
        "止.",                     // a Hebrew point on nothing
        "鲁",                      // "³" alone
        "鲁迅\r\n",                // line ends are no context for a symbol
        "\x1b[33m  -- 鲁迅\x1b[m", // lines with terminal escape sequences
        "\x1b[33;1m *\x1b[;m Subversion 目录: \x1b[35;1m\"module1/trunk\"\x1b[;m",
        "printf(\"\\t目录\\n\");", // a C line: "\tĿ¼\n"
        "\x1b[1m鲁迅\x1b[0m",      // "m³Ѹ": ASCII before the symbol is not enough
    };
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        const std::string gbk = codepage::encode(text);
        ASSERT_TRUE(validUtf8(gbk)) << "the GBK bytes must be valid UTF-8 for the case to show anything";
        EXPECT_FALSE(detectedAsUtf8(gbk)) << "saved in GBK";
        EXPECT_TRUE(detectedAsUtf8(text)) << "saved in UTF-8";
    }
}

TEST(Encoding, LikelyUtf8TextsStayUtf8) {
    // All but the last group have bytes that are also GB2312 pairs (C3 A9 in café, CE BA in
    // και, D0 B3 in где...): only their UTF-8 reading keeps them UTF-8.
    const struct {
        const char* what;
        std::vector<std::string> texts;
    } groups[] = {
        {"Latin words, of one letter too", {"café", "naïve", "façade", "Müller", "é"}},
        {"Greek and Cyrillic words", {"και", "где", "да"}},
        {"a Greek or Cyrillic letter alone among ASCII", {"the angle θ", "% и -> i"}},
        {"modifier letters and a combining mark in words", {"Hawaiʻi", "Pulu ʻAnau", "c\xcc\xa7"}},
        {"symbols among ASCII", {"25°C", "© 2024", "¡Hola!", "m² ±0.5", "x «oui» y", "\"£»\""}},
        {"ideographs of CJK extension A", {"\xe3\xa1\xa1\xe3\xa1\xa1"}},
        {"words whose bytes are no GBK", {"Ελληνικά", "Русский"}},
    };
    for (const auto& group : groups)
        for (const std::string& text : group.texts)
            EXPECT_TRUE(detectedAsUtf8(text)) << group.what << ": " << text;
}

TEST(Encoding, UnlikelyUtf8IsReadAsGbkOnlyWhenTheGbkReadingIsLikely) {
    std::string manyWords;
    while (manyWords.size() < std::size_t(Utf8Detector::kWeighed) * 6)
        manyWords += "café ";
    const struct {
        const char* what;
        std::string bytes;
        bool utf8;
    } cases[] = {
        {"a one-letter Cyrillic word", "\xd0\xb8", false},
        {"letters of two scripts in one word",
         "\xd0\xb6"
         "a",
         false},
        {"a combining mark on nothing", "\xcc\xa7", false},
        {"a modifier letter beside no letter", "\"\xca\xb0\"", false},
        {"private-use characters", "\xee\xa1\xa1\xee\xa1\xa1", false},
        {"symbols with nothing printable beside them", "\xc2\xa9\xc2\xae\r\n", false},
        // No GBK reading to prefer: a byte of 80–A0 in a pair, a lead byte left alone.
        {"an unlikely reading, and A0 in GBK", kLuXunGbk + "\xc2\xa0", true},
        {"an unlikely reading, and a lone lead byte in GBK", kLuXunGbk + "\xe4\xb8\xad", true},
        {"an unlikely reading, and a lone lead byte before ASCII in GBK", kLuXunGbk + "\xe4\xb8\xad" + "ab",
         true},
        // Only the first few thousand sequences are weighed; ASCII does not count.
        {"an unlikely word after thousands of likely ones", manyWords + kLuXunGbk, true},
        {"a GBK name after a long stretch of ASCII", std::string(1 << 20, 'a') + kLuXunGbk, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(detectedAsUtf8(c.bytes), c.utf8) << c.what;
}
