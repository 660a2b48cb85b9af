/*
 * Checks that Big5 bytes decoded into the edit box's UTF-8 form and encoded back come out byte for
 * byte, for fixed cases, for every string of up to three high bytes, and for random input.
 * decodedInPieces and encodedInPieces drive the streaming calls: each call that is not final
 * returns how many bytes it used, the unused tail starts the next piece, and a final call with
 * true converts whatever is left. hex turns bytes into spaced hex pairs, so a failed comparison
 * prints the bytes that differ. The last test covers hasCode, and shows that characters with no
 * Big5 code pass through as their own UTF-8.
 */
#include "platform/text/big5.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace big5 = platform::big5;
using namespace std::string_literals;

namespace {

// Each byte becomes two uppercase hex digits, with a space between bytes; for example "\xA4\x41"
// gives "A4 41".
std::string hex(std::string_view bytes) {
    static const char digits[] = "0123456789ABCDEF";
    std::string s;
    for (unsigned char c : bytes) {
        if (!s.empty()) s += ' ';
        s += digits[c >> 4];
        s += digits[c & 15];
    }
    return s;
}

// Decodes in pieces cut at the given places (ascending), each piece appended to what the
// pieces before gave, as a page is read.
std::string decodedInPieces(std::string_view bytes, const std::vector<std::size_t>& cuts) {
    std::string out;
    std::size_t done = 0;
    for (const std::size_t cut : cuts) {
        // decodeAppend returns the bytes it used, so done stops short of a held-back lead byte,
        // and that byte begins the next piece instead of being lost.
        done += big5::decodeAppend(bytes.substr(done, cut - done), out, false);
        // cut - done is what the call held back; more than one byte would mean a whole character
        // was put off.
        EXPECT_LE(cut - done, 1u) << "held back more than a lead byte";
    }
    // With the final flag, a lone lead byte left at the end is converted too, and stays raw as the
    // fixed cases expect.
    big5::decodeAppend(bytes.substr(done), out, true);
    return out;
}

std::string encodedInPieces(std::string_view document, std::size_t cut) {
    std::string out;
    const std::size_t done = big5::encodeAppend(document.substr(0, cut), out, false);
    // The encoder may hold back up to three bytes, the start of a UTF-8 sequence that the cut
    // split.
    EXPECT_LE(cut - done, 3u);
    big5::encodeAppend(document.substr(done), out, true);
    return out;
}

} // namespace

TEST(Big5, FilesComeBackByteForByte) {
    const struct {
        const char* what;
        std::string bytes;
        std::string document; // the edit box's form
    } cases[] = {
        {"Big5 text", "\xA4\xA4\xA4\xE5 ok\r\n", "中文 ok\r\n"},
        {"80 and FF are characters of code page 950", "\x80\xFF", "\u0080\uF8F8"},
        {"GBK read as Big5", "\xD6\xD0\xCE\xC4", "笢恅"},
        {"a lead byte at the end", "ab\xA4", "ab\xA4"},
        {"a lead before no trail", "\xA4\x7F\xA4", "\xA4\x7F\xA4"},
        {"a code with no round trip stays raw", "\xA2\xCC", "\xA2\xCC"},
        // Raw bytes that would read as UTF-8: the byte that completes it is escaped.
        {"raw E4 9F 9F", "\xE4\x9F\x9F", "\xE4\x9F\xFA\x9F"},
        {"raw C2 85", "\xC2\x85", "\xC2\xFA\x85"},
        {"raw F0 9F 98 before a character", "\xF0\x9F\x98\x80", "\xF0\x9F\x98\u0080"},
        {"a raw continuation after raw F8 would read as an escape", "\xF8\x9F", "\xF8\xFA\x9F"},
        {"a character keeps raw bytes apart", "\xE4\x80\x9F", "\xE4\u0080\x9F"},
        {"user-defined codes are the private-use characters Windows gives them", "\x81\x40", "\uEEB8"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(hex(big5::decode(c.bytes)), hex(c.document));
        EXPECT_EQ(hex(big5::encode(c.document)), hex(c.bytes));
        // i runs up to bytes.size() inclusive, so an empty first piece and an empty last piece are
        // both tried.
        for (std::size_t i = 0; i <= c.bytes.size(); ++i)
            EXPECT_EQ(hex(decodedInPieces(c.bytes, {i})), hex(c.document)) << "cut at " << i;
    }
}

TEST(Big5, EveryShortStringOfHighBytesComesBack) {
    // Every string of up to three bytes from 80..FF (raw leads, trails, F8..FB), and a few
    // neighbours: wherever raw bytes could line up into UTF-8, they must not.
    std::vector<char> alphabet;
    // The 128 high bytes plus 'A' and 0x7F give 130 symbols, about 2.2 million strings of three.
    for (int b = 0x80; b <= 0xFF; ++b)
        alphabet.push_back(char(b));
    alphabet.push_back('A');
    alphabet.push_back('\x7F');
    std::string s;
    const auto check = [&] {
        const std::string document = big5::decode(s);
        // ADD_FAILURE lets the loops go on, so every string that fails is reported.
        if (big5::encode(document) != s) ADD_FAILURE() << hex(s) << " -> " << hex(document);
    };
    for (const char a : alphabet) {
        s = {a};
        check();
        for (const char b : alphabet) {
            s = {a, b};
            check();
            for (const char c : alphabet) {
                s = {a, b, c};
                check();
            }
        }
    }
}

TEST(Big5, RandomBytesComeBackInAnyPieces) {
    // The fixed seed gives the same 20000 cases on every run, so a case number in a failure can be
    // reproduced.
    std::mt19937 rng(950);
    const auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    for (int i = 0; i < 20000; ++i) {
        std::string bytes;
        for (int n = pick(0, 40); n > 0; --n)
            bytes += char(pick(0, 3) == 0 ? pick(0, 0x7F) : pick(0x80, 0xFF));
        const std::string document = big5::decode(bytes);
        ASSERT_EQ(hex(big5::encode(document)), hex(bytes)) << "case " << i;
        const auto cut = std::size_t(pick(0, int(bytes.size())));
        // cut2 is drawn from cut up to the end, which keeps the cuts ascending as decodedInPieces
        // needs.
        const auto cut2 = std::size_t(pick(int(cut), int(bytes.size())));
        ASSERT_EQ(hex(decodedInPieces(bytes, {cut, cut2})), hex(document)) << "case " << i;
        ASSERT_EQ(hex(encodedInPieces(document, std::size_t(pick(0, int(document.size()))))), hex(bytes))
            << "case " << i;
    }
}

TEST(Big5, CharactersWithoutACodeAreKeptAsTheirUtf8) {
    EXPECT_TRUE(big5::hasCode(U'漢'));
    EXPECT_TRUE(big5::hasCode(U'\u3000'));
    EXPECT_FALSE(big5::hasCode(U'汉'));
    EXPECT_FALSE(big5::hasCode(U'\U0001F600'));
    // Only the first character becomes Big5 bytes; the other two are copied out as their own UTF-8
    // bytes.
    EXPECT_EQ(hex(big5::encode("漢汉\U0001F600")), hex("\xBA\x7E"s + "汉\U0001F600"));
}
