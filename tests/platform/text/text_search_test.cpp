// Finding in the document form: plain text, case, whole words and regular expressions over
// texts with bytes of no character and every kind of line end; the order and spacing of
// matches (empty ones included), searches backwards, and what a bad pattern reports.
#include "platform/text/codepage.h"
#include "platform/text/text_search.h"

#include <gtest/gtest.h>
#include <optional>

using namespace platform::text_search;
using platform::codepage::decode;

namespace {

// By the case names below, the three flags are, in order: case matters, whole words only, regular
// expression.
constexpr Options kPlain{true, false, false};
constexpr Options kCaseless{false, false, false};
constexpr Options kWholeWord{true, true, false};
constexpr Options kRegex{true, false, true};

// Collects every match as byte offsets. forEach starts at offset 0 and passes each match to the
// callback, whose true asks for the next one. For instance, "a.c" in plain mode over "abc a.c"
// gives only {4, 7}, because the dot is no wildcard.
std::vector<Match> allMatches(std::string_view needle, const Options& options, std::string_view text) {
    const Pattern pattern(needle, options);
    std::vector<Match> found;
    pattern.forEach(text, 0, [&](const Groups& groups) {
        found.push_back(groups.whole());
        return true;
    });
    return found;
}

// The matched texts, for failure messages that can be read.
std::vector<std::string> matchedTexts(std::string_view needle, const Options& options,
                                      std::string_view text) {
    std::vector<std::string> out;
    // Offsets count bytes, so {4, 7} cuts out "a.c".
    for (const Match& m : allMatches(needle, options, text))
        out.emplace_back(text.substr(m.start, m.end - m.start));
    return out;
}

} // namespace

TEST(TextSearch, FindsWhatEachModeMeans) {
    // A GBK page's document form: 中文 decoded, then 0x80 and 0xFF kept raw between words.
    const std::string gbk = decode("\xd6\xd0\xce\xc4 \x80word\xff Word words\r\n2024-05 x");
    const struct {
        const char* what;
        const char* needle;
        Options options;
        std::string text;
        std::vector<std::string> expected;
    } cases[] = {
        {"plain text as written", "a.c", kPlain, "abc a.c", {"a.c"}},
        {"plain text keeps its brackets", "f(x)", kPlain, "f(x) fx", {"f(x)"}},
        {"case matters", "Word", kPlain, gbk, {"Word"}},
        {"case does not matter", "WORD", kCaseless, gbk, {"word", "Word", "word"}},
        {"full-width letters fold too", "ＡＢ", kCaseless, "ａｂ ＡＢ", {"ａｂ", "ＡＢ"}},
        {"Chinese in a GBK page", "中文", kPlain, gbk, {"中文"}},
        {"whole words only", "word", {false, true, false}, gbk, {"word", "Word"}},
        {"a raw byte is no word character", "word", kWholeWord, gbk, {"word"}},
        {"Chinese characters are word characters", "中", kWholeWord, "中文 中 文中", {"中"}},
        {"regex with a class", "\\d{4}-\\d{2}", kRegex, gbk, {"2024-05"}},
        {"regex alternatives", "w(or|o)ds?", kRegex, gbk, {"word", "words"}},
        {"whole-word regex", "w\\w+", {true, true, true}, gbk, {"word", "words"}},
        {"a match across a line end", "words\\r\\n\\d", kRegex, gbk, {"words\r\n2"}},
        {"any line end", "s\\R2", kRegex, gbk, {"s\r\n2"}},
        {"a dot is no line end", "s.2", kRegex, gbk, {}},
    };
    // Ignoring case with whole words off, "WORD" hits three times, the third at the start of
    // "words". Whole words drop that hit. Case-sensitive whole words keep only the "word" between
    // two raw bytes, which count as no word character.
    for (const auto& c : cases)
        EXPECT_EQ(matchedTexts(c.needle, c.options, c.text), c.expected) << c.what;
}

TEST(TextSearch, BytesOfNoCharacterAreNeverFound) {
    // 0x80 and 0xFF stay raw in a GBK page; C3 then a blank then 0x80 is no character either,
    // though C3 80 would be one (À) in UTF-8.
    const std::string text = decode("a\x80"
                                    "b\xff"
                                    "c\xc3 \x80"
                                    "d");
    // The counts below are for these exact bytes, so the test stops first if decode changed them.
    ASSERT_EQ(text, "a\x80"
                    "b\xff"
                    "c\xc3 \x80"
                    "d")
        << "the raw bytes stay as they were";
    const struct {
        const char* what;
        const char* needle;
        Options options;
        std::size_t count;
    } cases[] = {
        {"a dot matches characters only", ".", kRegex, 5},
        {"nor does a negated class", "[^a]", kRegex, 4},
        {"a raw byte is a barrier", "a.b", kRegex, 0},
        {"plain text does not skip it", "ab", kPlain, 0},
        {"U+0080 is not the raw 0x80", "\xc2\x80", kPlain, 0},
        {"nor U+00FF the raw 0xFF", "\xc3\xbf", kCaseless, 0},
        {"À is not C3 blank 80", "\xc3\x80", kPlain, 0},
        {"what is beside them is found", "d", kPlain, 1},
    };
    // The text holds five characters (a, b, c, blank and d) among four raw bytes. So a dot matches
    // 5 times, [^a] 4 times, and a.b never, as nothing matches the byte between a and b.
    for (const auto& c : cases)
        EXPECT_EQ(allMatches(c.needle, c.options, text).size(), c.count) << c.what;
}

// Here CR is at 2, LF at 5, CR LF at 8 and 9, and the end at 12. Position 9 is inside a CR LF
// pair, so it is no line start or end, and b* gives no empty match there. Every other position
// gives one, including 2 right after the non-empty {1, 2}.
TEST(TextSearch, LinesEndInLfCrOrCrLfAndEmptyMatchesMoveOn) {
    const std::string text = "ab\rcd\nef\r\ngh";
    const struct {
        const char* what;
        const char* needle;
        std::vector<Match> expected;
    } cases[] = {
        {"every line start, never between CR and LF", "^", {{0, 0}, {3, 3}, {6, 6}, {10, 10}}},
        {"every line end", "$", {{2, 2}, {5, 5}, {8, 8}, {12, 12}}},
        {"whole lines", "^\\w+$", {{0, 2}, {3, 5}, {6, 8}, {10, 12}}},
        {"empty and non-empty matches in turn",
         "b*",
         {{0, 0},
          {1, 2},
          {2, 2},
          {3, 3},
          {4, 4},
          {5, 5},
          {6, 6},
          {7, 7},
          {8, 8},
          {10, 10},
          {11, 11},
          {12, 12}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(allMatches(c.needle, kRegex, text), c.expected) << c.what;
    // Bytes of no character right before the line ends change none of it.
    const std::string raw = decode("a\x80\r\nb\xff\rc\x81\r\n");
    // The raw bytes sit at 1, 5 and 8, so line ends fall at the CRs at 2, 6 and 9 and at the end,
    // 11. Line starts come at 4 after CR LF, at 7 after CR, and at 11 after the final CR LF.
    EXPECT_EQ(allMatches("$", kRegex, raw), (std::vector<Match>{{2, 2}, {6, 6}, {9, 9}, {11, 11}}));
    EXPECT_EQ(allMatches("^", kRegex, raw), (std::vector<Match>{{0, 0}, {4, 4}, {7, 7}, {11, 11}}));
}

TEST(TextSearch, AScanStoppedGoesOnWhereItStopped) {
    // Over this text \d* yields ten matches: {0,0} {1,2} {2,2} {3,3} {4,6} {6,6} {7,7} {8,11}
    // {11,11} {12,12}.
    const std::string text = "a1 b22 c333 ";
    const Pattern pattern("\\d*", kRegex);
    std::vector<Match> whole, sliced;
    pattern.forEach(text, 0, [&](const Groups& g) {
        whole.push_back(g.whole());
        return true;
    });
    // With the callback returning false, each call yields one match and the Scan keeps the resume
    // point. Matching the unbroken list means a resumed call also gives the empty match at 2 that
    // follows {1, 2}.
    Pattern::Scan scan;
    while (!scan.done)
        pattern.forEach(text, scan, [&](const Groups& g) {
            sliced.push_back(g.whole());
            return false; // one match a slice
        });
    EXPECT_EQ(sliced, whole);
    EXPECT_EQ(whole.size(), 10u);
}

TEST(TextSearch, FindsForwardBackwardAndWithinARange) {
    const std::string text = "one two one two one";
    const Pattern pattern("one", kPlain);
    // "one" lies at 0, 8 and 16. findFrom skips a match starting before its offset, even one that
    // overlaps it, and findBefore skips one starting at its bound. findIn limits only where a
    // match starts, so the range 1 to 9 returns {8, 11} though it ends at 11, while an end of 8
    // excludes a start at 8.
    const struct {
        const char* what;
        Result result;
        std::optional<Match> expected;
    } cases[] = {
        {"from the start", pattern.findFrom(text, 0), Match{0, 3}},
        {"from inside a match", pattern.findFrom(text, 1), Match{8, 11}},
        {"from the last", pattern.findFrom(text, 16), Match{16, 19}},
        {"past the last", pattern.findFrom(text, 17), std::nullopt},
        {"before the end", pattern.findBefore(text, text.size()), Match{16, 19}},
        {"before a match's start", pattern.findBefore(text, 16), Match{8, 11}},
        {"before the first", pattern.findBefore(text, 0), std::nullopt},
        {"starting in a range", pattern.findIn(text, 1, 9), Match{8, 11}},
        {"a range that ends where a match starts", pattern.findIn(text, 1, 8), std::nullopt},
    };
    for (const auto& c : cases) {
        if (c.expected) {
            EXPECT_EQ(c.result.outcome, Outcome::Found) << c.what;
            EXPECT_EQ(c.result.match, *c.expected) << c.what;
        } else {
            EXPECT_EQ(c.result.outcome, Outcome::NotFound) << c.what;
        }
    }
}

TEST(TextSearch, SearchingBackwardsReachesFarBack) {
    // The search backwards looks in growing windows; a match far from the end is still found.
    std::string text = "x needle ";
    // The match lies over three million bytes before the end, so the windows must grow until they
    // reach offset 2.
    text.append(3'000'000, 'y');
    const Pattern pattern("needle", kPlain);
    const Result r = pattern.findBefore(text, text.size());
    EXPECT_EQ(r.outcome, Outcome::Found);
    EXPECT_EQ(r.match, (Match{2, 8}));
    EXPECT_EQ(Pattern("absent", kPlain).findBefore(text, text.size()).outcome, Outcome::NotFound);
}

TEST(TextSearch, GroupsOfAMatch) {
    const std::string text = "key=value;other";
    const Pattern pattern("(\\w+)=(\\w+)(;)?(x)?", kRegex);
    ASSERT_EQ(pattern.groupCount(), 4);
    int calls = 0;
    pattern.forEach(text, 0, [&](const Groups& g) {
        ++calls;
        EXPECT_EQ(g.group(0), "key=value;");
        EXPECT_EQ(g.group(1), "key");
        EXPECT_EQ(g.group(2), "value");
        EXPECT_EQ(g.group(3), ";");
        EXPECT_EQ(g.group(4), "") << "a group that took no part";
        EXPECT_EQ(g.group(9), "") << "a group that does not exist";
        return true;
    });
    // One call only, because "other" has no '=' after it.
    EXPECT_EQ(calls, 1);
}

TEST(TextSearch, ABadPatternSaysWhatAndWhere) {
    const struct {
        const char* what;
        const char* needle;
        Options options;
        std::size_t at; // characters into the needle
    } cases[] = {
        {"an unclosed bracket", "中文(ab", kRegex, 5},
        {"a quantifier with nothing before it", "*a", kRegex, 0},
        {"an unclosed class", "ab[cd", kRegex, 5},
        {"a stray closing bracket in a whole-word search", "a)b", {true, true, true}, 1},
    };
    // Positions count characters: each Chinese character in "中文(ab" counts once, so the open
    // bracket is reported at the needle's end, 5. In the whole-word case the ')' is reported at 1
    // in the needle as typed.
    for (const auto& c : cases) {
        const Pattern pattern(c.needle, c.options);
        EXPECT_FALSE(pattern.usable()) << c.what;
        ASSERT_TRUE(pattern.problem().has_value()) << c.what;
        EXPECT_FALSE(pattern.problem()->message.empty()) << c.what;
        EXPECT_EQ(pattern.problem()->at, c.at) << c.what << ": " << pattern.problem()->message;
    }
    // An empty regex is neither usable nor an error, and it finds nothing at all.
    const Pattern empty("", kRegex);
    EXPECT_FALSE(empty.usable());
    EXPECT_FALSE(empty.problem().has_value()) << "an empty field is no error";
    EXPECT_EQ(empty.findFrom("abc", 0).outcome, Outcome::NotFound);
    EXPECT_TRUE(Pattern("a)b", kPlain).usable()) << "plain text has no syntax";
}

TEST(TextSearch, ARunawayPatternIsStoppedAndSaysSo) {
    std::string line(40, 'a');
    const Pattern pattern("(a+)+$", kRegex);
    // Ending in a line end, the pattern matches at once.
    EXPECT_EQ(pattern.findFrom(line + "\r\n", 0).outcome, Outcome::Found);
    // Ending in something else, every way of splitting the a's is tried: the limit stops it.
    const std::string hopeless = line + "b";
    // Each entry point reports TooComplex rather than NotFound, so a caller can tell a stopped
    // search from one without a result.
    EXPECT_EQ(pattern.findFrom(hopeless, 0).outcome, Outcome::TooComplex);
    EXPECT_EQ(pattern.forEach(hopeless, 0, [](const Groups&) { return true; }), Outcome::TooComplex);
    EXPECT_EQ(pattern.findBefore(hopeless, hopeless.size()).outcome, Outcome::TooComplex);
}

TEST(TextSearch, CountsCharactersAsTheEditBoxShowsThem) {
    const struct {
        std::string text;
        std::size_t count;
    } cases[] = {
        {"", 0},
        {"plain ASCII, longer than eight", 30},
        {"中文", 2},
        {"\xF0\x9F\x98\x80!", 2}, // a four-byte character
        {"a\x80\xff"
         "b",
         4},                 // each raw byte is one
        {"\xe4\xb8", 2},     // a character cut short: two raw bytes
        {"\xc0\xaf", 2},     // an overlong form is no character
        {"\xed\xa0\x80", 3}, // nor a surrogate
        {"12345678\xe4\xb8\xad"
         "9",
         10}, // ASCII in eights, then the rest
    };
    // Each well-formed UTF-8 sequence counts once, and each byte of an ill-formed one counts once.
    // The cut-short pair gives 2, the overlong form 2 and the surrogate 3. The last text is eight
    // ASCII bytes, one three-byte character and a digit, so 10.
    for (const auto& c : cases)
        EXPECT_EQ(characterCount(c.text), c.count) << c.text;
}
