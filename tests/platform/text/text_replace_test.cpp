// Replacing: the references a replacement text may hold, the edits "replace all" makes, and
// the bytes of a GBK text around them, which must stay exactly as they were.
#include "platform/text/codepage.h"
#include "platform/text/text_replace.h"

#include <gtest/gtest.h>

using namespace platform::text_replace;
using platform::codepage::decode;
using platform::codepage::encode;
using platform::text_search::Options;

namespace {

// The third field turns on regular expressions. The "any case" GBK case sets the first field false
// to match regardless of case.
constexpr Options kPlain{true, false, false};
constexpr Options kRegex{true, false, true};

// The template is told the pattern's group count so that it can check its references against it.
// The helper then calls collectEdits until the scan reports done. A slice of 1 makes each call
// stop early and resume.
Edits editsFor(std::string_view text, std::string_view needle, const Options& options, std::string_view with,
               std::size_t slice = SIZE_MAX) {
    const Pattern pattern(needle, options);
    const Template replacement(with, options.regex, pattern.groupCount());
    Edits edits;
    Pattern::Scan scan;
    // The same Scan object is passed on every call, so each call resumes from where the previous
    // one stopped and adds to the same Edits.
    while (!scan.done)
        collectEdits(text, pattern, replacement, scan, edits, slice);
    return edits;
}

// The text is searched and edited as it is given, with no conversion either way.
std::string replacedInUtf8(std::string_view text, std::string_view needle, const Options& options,
                           std::string_view with) {
    return applied(text, editsFor(text, needle, options, with));
}

// Replaces in a GBK (or Big5) text as the program does (decoded, raw bytes kept apart) and
// gives the bytes it would save.
std::string replacedInGbk(std::string_view bytes, std::string_view needle, const Options& options,
                          std::string_view with, platform::Encoding encoding = platform::Encoding::CodePage) {
    // The order matters. The bytes are turned into document form, edits are collected on that
    // form, and keepRawBytesApart adjusts them. Only then are the edits applied and the result
    // turned back into the encoding's bytes.
    const std::string text = platform::toDocumentForm(bytes, encoding);
    Edits edits = editsFor(text, needle, options, with);
    keepRawBytesApart(text, edits, encoding);
    return platform::fromDocumentForm(applied(text, edits), encoding);
}

} // namespace

// The needle matches "k=v" with groups k and v. Its third group, (x)?, never takes part. The ";"
// lies outside the match, so it ends every result.
TEST(TextReplace, ReferencesToTheMatchInARegexReplacement) {
    const struct {
        const char* what;
        const char* with;
        bool regex;
        std::string expected;
    } cases[] = {
        {"groups by dollar", "$2=$1", true, "v=k;"},
        {"groups by backslash", "\\2=\\1", true, "v=k;"},
        {"a group in braces before a digit", "${1}0", true, "k0;"},
        {"the whole match", "[$0]", true, "[k=v];"},
        {"a group that took no part is empty", "<$3>", true, "<>;"},
        {"dollar and backslash themselves", "$$\\\\", true, "$\\;"},
        {"tab, LF and CR", "\\t\\n\\r", true, "\t\n\r;"},
        {"anything else stays as written", "\\q$x${", true, "\\q$x${;"},
        {"plain replacements are taken as written", "$1\\t", false, "$1\\t;"},
    };
    for (const auto& c : cases) {
        const Options options{true, false, c.regex};
        const char* needle = c.regex ? "(\\w)=(\\w)(x)?" : "k=v";
        EXPECT_EQ(replacedInUtf8("k=v;", needle, options, c.with), c.expected) << c.what;
    }
}

// The at field counts characters rather than bytes: 中 takes three UTF-8 bytes, yet ${12} is
// reported at 1. With regex false, "$9" is plain text, so no group is checked.
TEST(TextReplace, AReferenceToAMissingGroupIsReported) {
    const Template bad("a$2b", true, 1);
    ASSERT_TRUE(bad.problem().has_value());
    EXPECT_EQ(bad.problem()->message, "$2");
    EXPECT_EQ(bad.problem()->at, 1u);
    const Template braced("中${12}", true, 3);
    ASSERT_TRUE(braced.problem().has_value());
    EXPECT_EQ(braced.problem()->message, "${12}");
    EXPECT_EQ(braced.problem()->at, 1u);
    EXPECT_FALSE(Template("$1", true, 1).problem().has_value());
    EXPECT_FALSE(Template("$9", false, 0).problem().has_value()) << "plain text has no references";
}

// The matches field counts every match, while list holds only edits that change something. In "aa
// ab", "a." matches "aa" and "ab". Only "aa" becomes different ("ab"), so there is one edit, and
// the length stays 5.
TEST(TextReplace, EditsCountEveryMatchAndSkipThoseThatChangeNothing) {
    const Edits edits = editsFor("aXbXcX", "X", kPlain, "X");
    EXPECT_EQ(edits.matches, 3u);
    EXPECT_TRUE(edits.list.empty()) << "nothing changes";
    const Edits some = editsFor("aa ab", "a.", kRegex, "ab");
    EXPECT_EQ(some.matches, 2u);
    EXPECT_EQ(some.list.size(), 1u);
    EXPECT_EQ(some.resultLength(5), 5u);
}

// A slice of 1 forces a resume after every step. "\d*", "^" and "$" give empty matches, and these
// must be neither repeated nor skipped across a resume.
TEST(TextReplace, ReplacingInSlicesGivesTheSameEdits) {
    const std::string text = "a1 b22 c333 d";
    for (const char* needle : {"\\d+", "\\d*", "^", "$"}) {
        const Edits whole = editsFor(text, needle, kRegex, "<$0>");
        const Edits sliced = editsFor(text, needle, kRegex, "<$0>", 1);
        EXPECT_EQ(applied(text, sliced), applied(text, whole)) << needle;
        EXPECT_EQ(sliced.matches, whole.matches) << needle;
    }
}

// "x*" matches empty at every boundary except between CR and LF. This shows that CRLF counts as
// one line end. "^" also matches after a lone CR and at the very end, after the last LF.
TEST(TextReplace, EmptyMatchesAreReplacedOnceEachAndTheJobEnds) {
    const struct {
        const char* needle;
        const char* with;
        std::string expected;
    } cases[] = {
        {"^", "> ", "> a\r\n> b\r> c\n> "},
        {"$", ";", "a;\r\nb;\rc;\n;"},
        {"x*", "-", "-a-\r\n-b-\r-c-\n-"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(replacedInUtf8("a\r\nb\rc\n", c.needle, kRegex, c.with), c.expected) << c.needle;
}

// A GBK text with bytes of no character (shown as x80 and the like), every kind of line end
// and a zero byte: after replacing, every byte outside the matches is as it was.
TEST(TextReplace, AGbkTextKeepsEveryByteOutsideTheMatches) {
    // The explicit length of 31 keeps the zero byte inside the string. The lone 80, FF and 81
    // bytes form no character. The four leading bytes are the text that the "Chinese to ASCII"
    // case matches.
    const std::string bytes("\xd6\xd0\xce\xc4 cat\x80\r\nCat\xff\rcat\0dog\ncat \x81\r\n", 31);
    const struct {
        const char* what;
        const char* needle;
        Options options;
        const char* with;
        std::string expected;
    } cases[] = {
        {"plain", "cat", kPlain, "dog",
         std::string("\xd6\xd0\xce\xc4 dog\x80\r\nCat\xff\rdog\0dog\ndog \x81\r\n", 31)},
        {"any case, into Chinese",
         "CAT",
         {false, false, false},
         "狗",
         std::string("\xd6\xd0\xce\xc4 \xb9\xb7\x80\r\n\xb9\xb7\xff\r\xb9\xb7\0dog\n\xb9\xb7 \x81\r\n", 27)},
        {"Chinese to ASCII", "中文", kPlain, "zw",
         std::string("zw cat\x80\r\nCat\xff\rcat\0dog\ncat \x81\r\n", 29)},
        {"groups", "(c)(a)t", kRegex, "$2\\1",
         std::string("\xd6\xd0\xce\xc4 ac\x80\r\nCat\xff\rac\0dog\nac \x81\r\n", 28)},
        {"across a line end", "g\\Rc", kRegex, "g c",
         std::string("\xd6\xd0\xce\xc4 cat\x80\r\nCat\xff\rcat\0dog cat \x81\r\n", 31)},
        {"line ends themselves", "\\r\\n", kRegex, "\\n",
         std::string("\xd6\xd0\xce\xc4 cat\x80\nCat\xff\rcat\0dog\ncat \x81\n", 29)},
        {"empty matches", "^", kRegex, "#",
         std::string("#\xd6\xd0\xce\xc4 cat\x80\r\n#Cat\xff\r#cat\0dog\n#cat \x81\r\n#", 36)},
    };
    // The lengths trace the edits. In "any case", cat, Cat, cat and cat each become two bytes, so
    // 31 becomes 27. In "line ends themselves", two CRLFs become LF, giving 29.
    for (const auto& c : cases)
        EXPECT_EQ(replacedInGbk(bytes, c.needle, c.options, c.with), c.expected) << c.what;
}

// Deleting what stood between bytes of no character must not join them into a character:
// C3 and 80 apart are two raw bytes, together they would read as À and be saved as its
// GB18030 code.
TEST(TextReplace, DeletingBetweenRawBytesKeepsThem) {
    // Every case is checked under the code page and under Big5, and both must give the same bytes.
    const struct {
        const char* what;
        std::string bytes;
        const char* needle;
        const char* with;
        std::string expected;
    } cases[] = {
        {"two bytes", "a\xc3 \x80z", " ", "", "a\xc3\x80z"},
        {"four bytes, two deletions", "\xf0 \x90 \x80\x80", " ", "", "\xf0\x90\x80\x80"},
        {"three bytes joined by one deletion", "\xe4\xb8 \xad.", " ", "", "\xe4\xb8\xad."},
        {"a long run of raw bytes", "\xff\xff\xc3 \x80\x80\x80\x80", " ", "", "\xff\xff\xc3\x80\x80\x80\x80"},
        {"adjacent matches", "\xc3 - \x80", "[ -]", "", "\xc3\x80"},
        {"a replacement keeps them apart anyway", "\xc3 \x80", " ", "_", "\xc3_\x80"},
        {"lead bytes with no trail in Big5", "\xe4\x9f \x9f.", " ", "", "\xe4\x9f\x9f."},
        {"an escaped byte of Big5 before", "\xf8\x9f\x9f \x9f\x9f", " ", "", "\xf8\x9f\x9f\x9f\x9f"},
        // Joined, the two sides are the UTF-8 of 下, a character with a Big5 code (A4 55).
        {"raw bytes that would join into a character of Big5", "\xe4 \xb8\x8b.", " ", "", "\xe4\xb8\x8b."},
        {"a raw byte that would join into an escaped one", "\xfa \xa1!", " ", "", "\xfa\xa1!"},
    };
    for (const auto& c : cases) {
        // Only the "[ -]" needle is a regular expression. The others are plain spaces.
        const Options options{true, false, std::string_view(c.needle) == "[ -]"};
        EXPECT_EQ(replacedInGbk(c.bytes, c.needle, options, c.with), c.expected) << c.what;
        EXPECT_EQ(replacedInGbk(c.bytes, c.needle, options, c.with, platform::Encoding::Big5), c.expected)
            << c.what << " (Big5)";
    }
}
