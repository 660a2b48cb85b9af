// DES and RC4 under a password: the primitives against published vectors, round trips, and
// every wrong password or damaged byte rejected with no bytes at all.
#include "platform/media/cipher.h"

#include <QByteArray>
#include <gtest/gtest.h>
#include <random>

using namespace platform::cipher;

namespace {

// Lower-case hex of the bytes, for comparing against written vectors.
std::string hex(std::string_view bytes) {
    return QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())).toHex().toStdString();
}
std::string unhex(const char* text) {
    return QByteArray::fromHex(text).toStdString();
}

std::string everyByteValue() {
    std::string s;
    for (int i = 0; i < 256; ++i)
        s.push_back(static_cast<char>(i));
    return s;
}

// A fixed seed gives the same bytes on every run, so a failure repeats.
std::string randomBytes(std::size_t n, unsigned seed) {
    std::mt19937 random(seed);
    std::string s(n, '\0');
    for (char& c : s)
        c = static_cast<char>(random() & 0xFF);
    return s;
}

const int kAlgorithms[] = {kDes, kRc4};

} // namespace

TEST(CipherPrimitives, MatchPublishedVectors) {
    ASSERT_TRUE(available()) << "OpenSSL's legacy provider is missing";
    // The CBC example of FIPS 81: "Now is the time for all " (the padding block follows).
    const std::string des =
        desCbcEncrypt(unhex("0123456789abcdef"), unhex("1234567890abcdef"), "Now is the time for all ");
    // The first 48 hex digits are three 8-byte blocks. Padding adds a fourth block, so 24 bytes of
    // input encrypt to 32.
    EXPECT_EQ(hex(des).substr(0, 48), "e5c7cdde872bf27c43e934008c389c0f683788499a7c05f6");
    EXPECT_EQ(des.size(), 32u);
    // The classic RC4 vectors.
    EXPECT_EQ(hex(rc4("Key", "Plaintext")), "bbf316e8d940af0ad3");
    EXPECT_EQ(hex(rc4("Wiki", "pedia")), "1021bf0420");
    EXPECT_EQ(hex(rc4("Secret", "Attack at dawn")), "4543cb48deea40ac797757fb1333");
}

TEST(Cipher, RoundTripsEveryKindOfText) {
    const struct {
        const char* what;
        std::string bytes;
    } texts[] = {
        {"empty", ""},
        {"GBK", "\xd6\xd0\xce\xc4\xa3\xbb\r\n\xbb\xe1\r\n"},
        {"bytes that are not GBK", "\x81\x20\xff\xfe\x7f\x80\x81"},
        {"every byte value", everyByteValue()},
        {"one DES block exactly", "12345678"},
        {"binary, several chunks", randomBytes(3 * 1024 * 1024 + 5, 7)},
    };
    for (const int algorithm : kAlgorithms) {
        for (const auto& t : texts) {
            SCOPED_TRACE(std::string(t.what) + (algorithm == kDes ? " / DES" : " / RC4"));
            // The password mixes Chinese characters with ASCII, so non-ASCII passwords are covered
            // too.
            const std::string encrypted = encryptData(t.bytes, "密码pw", algorithm);
            ASSERT_FALSE(encrypted.empty());
            // Below 8 bytes the check is skipped: an empty text is found at position 0, and a few
            // bytes could occur by chance.
            if (t.bytes.size() >= 8) {
                EXPECT_EQ(encrypted.find(t.bytes), std::string::npos) << "no plain text inside";
            }
            EXPECT_EQ(decryptData(encrypted, "密码pw", algorithm), t.bytes);
        }
    }
}

TEST(Cipher, SameTextEncryptsDifferentlyEveryTime) {
    for (const int algorithm : kAlgorithms)
        EXPECT_NE(encryptData("text", "pw", algorithm), encryptData("text", "pw", algorithm));
}

TEST(Cipher, WrongPasswordOrAlgorithmGivesNoBytes) {
    const std::string text = "\xd6\xd0\xce\xc4 secret text\r\n";
    const struct {
        const char* what;
        QString password;
        bool otherAlgorithm;
    } wrong[] = {
        {"one character off", "Secres", false},
        {"one character more", "Secret1", false},
        {"different case", "secret", false},
        {"empty", "", false},
        {"right password, other algorithm", "Secret", true},
    };
    for (const int algorithm : kAlgorithms) {
        const std::string encrypted = encryptData(text, "Secret", algorithm);
        ASSERT_EQ(decryptData(encrypted, "Secret", algorithm), text);
        for (const auto& w : wrong) {
            SCOPED_TRACE(std::string(w.what) + (algorithm == kDes ? " / DES" : " / RC4"));
            // Swaps DES and RC4 so the right password is tried under the algorithm that was not
            // used.
            const int used = w.otherAlgorithm ? (algorithm == kDes ? kRc4 : kDes) : algorithm;
            EXPECT_EQ(decryptData(encrypted, w.password, used), std::nullopt);
        }
    }
}

// Version byte, salt, ciphertext and tag: a flipped bit anywhere, or a cut, rejects it all.
TEST(Cipher, DamagedDataGivesNoBytes) {
    const std::string text = "a text of some length, " + everyByteValue();
    for (const int algorithm : kAlgorithms) {
        const std::string good = encryptData(text, "pw", algorithm);
        // Going by the offsets below, byte 0 is the version, bytes 1 to 16 the salt, the last 32
        // bytes the tag, and everything between the ciphertext.
        const std::size_t n = good.size();
        const struct {
            const char* part;
            std::size_t at;
        } flips[] = {{"version", 0},
                     {"salt", 1},
                     {"salt end", 16},
                     {"ciphertext", 17},
                     {"ciphertext end", n - 33},
                     {"tag", n - 32},
                     {"tag end", n - 1}};
        for (const auto& f : flips) {
            SCOPED_TRACE(std::string(f.part) + (algorithm == kDes ? " / DES" : " / RC4"));
            std::string bad = good;
            // Flipping only the lowest bit is the smallest possible damage at each part's first or
            // last byte.
            bad[f.at] = static_cast<char>(bad[f.at] ^ 0x01);
            EXPECT_EQ(decryptData(bad, "pw", algorithm), std::nullopt);
        }
        for (const std::size_t length :
             {std::size_t{0}, std::size_t{1}, std::size_t{17}, std::size_t{48}, n - 1}) {
            SCOPED_TRACE("cut to " + std::to_string(length));
            EXPECT_EQ(decryptData(good.substr(0, length), "pw", algorithm), std::nullopt);
        }
        EXPECT_EQ(decryptData(good + "x", "pw", algorithm), std::nullopt) << "a byte appended";
    }
}

TEST(Cipher, ArbitraryInputIsRejectedWithoutFailing) {
    std::string large = randomBytes(100 * 1024 * 1024, 3);
    large[0] = '\x01'; // past the version check, so the whole tag is computed
    // The 49 bytes of 0x01 match version, salt and tag with no ciphertext between; the large input
    // is 100 MiB, so the tag runs over a big body.
    const std::string inputs[] = {randomBytes(1000, 1), std::string(49, '\x01'), std::move(large)};
    for (const int algorithm : kAlgorithms)
        for (const std::string& input : inputs)
            EXPECT_EQ(decryptData(input, "pw", algorithm), std::nullopt);
}

TEST(Cipher, UnknownAlgorithmGivesNoBytes) {
    // Algorithm 3 is neither DES nor RC4, and encryption then gives an empty string. Decrypting
    // with 0 gives nothing even for good data.
    EXPECT_EQ(encryptData("text", "pw", 3), "");
    EXPECT_EQ(decryptData(encryptData("text", "pw", kDes), "pw", 0), std::nullopt);
}
