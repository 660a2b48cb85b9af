// A text digested in pieces gives the digest of the whole text, wherever it was cut, blocks
// of the digest crossed included; another text gives another digest.
#include "platform/text/page_text.h"
#include "platform/text/text_digest.h"

#include <gtest/gtest.h>

using platform::TextDigest;

namespace {

std::uint64_t digestInPieces(std::string_view text, const std::vector<std::size_t>& cuts) {
    TextDigest d;
    std::size_t from = 0;
    for (const std::size_t cut : cuts) {
        d.add(text.substr(from, cut - from));
        from = cut;
    }
    d.add(text.substr(from));
    return d.value();
}

} // namespace

TEST(TextDigest, PiecesGiveTheDigestOfTheWhole) {
    const std::size_t block = std::size_t(1) << 20;
    std::string text(3 * block + 77, '\0');
    for (std::size_t i = 0; i < text.size(); ++i)
        text[i] = static_cast<char>(i * 31 % 251);
    const std::uint64_t whole = digestInPieces(text, {});
    const std::vector<std::vector<std::size_t>> cuts = {
        {1},                                   // a tiny first piece
        {block},                               // on a block's end
        {block - 1, block + 1},                // a piece across a block's end
        {10, 20, 30, block * 2 + 5},           // small pieces, then one spanning two blocks
        {3 * block + 77},                      // an empty last piece
        {block / 2, block / 2, 3 * block - 1}, // an empty piece in the middle
    };
    for (const auto& c : cuts)
        EXPECT_EQ(digestInPieces(text, c), whole) << c.size() << " cuts from " << c.front();

    std::string changed = text;
    changed[2 * block + 3] ^= 1;
    EXPECT_NE(digestInPieces(changed, {}), whole);
    // The same bytes moved across a block's end, and a text one zero byte longer.
    EXPECT_NE(digestInPieces(text.substr(1) + text.substr(0, 1), {}), whole);
    EXPECT_NE(digestInPieces(text + std::string(1, '\0'), {}), whole);
    EXPECT_NE(digestInPieces("", {}), digestInPieces(std::string(1, '\0'), {}));
}

// Made on a thread of its own while the text is read for writing, in each encoding.
TEST(TextDigest, AFingerprintMadeAlongsideIsTheTextsOwn) {
    using platform::Encoding;
    for (const std::size_t size : {std::size_t(10), std::size_t(3) << 20})
        for (const Encoding e : {Encoding::CodePage, Encoding::Utf8, Encoding::Utf16Le}) {
            const platform::PageText text = platform::PageText::fromBytes(std::string(size, 'a'), e);
            platform::PageText::Fingerprinting alongside(text);
            const std::string bytes = text.bytes();
            EXPECT_EQ(alongside.value(), text.fingerprint()) << size;
        }
    const platform::PageText a = platform::PageText::fromBytes("same"),
                             b = platform::PageText::fromBytes("same");
    b.setEncoding(Encoding::Utf8);
    EXPECT_NE(a.fingerprint(), b.fingerprint());
}
