// Lines are shown in short runs of look-alike styles; the runs must stay short through every
// kind of edit, and the text's bytes must never change for it.
#include "platform/text/codepage.h"
#include "platform/text/edit_box.h"
#include "platform/text/long_lines.h"
#include "platform/text/page_text.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <random>

using namespace platform;
using S = QsciScintillaBase;

namespace {

// True for bytes of the form 10xxxxxx, 0x80 to 0xBF, which can only continue a UTF-8 sequence.
bool continuation(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// Checks the runs of `styles` over `text`: short, starting at characters, each differing
// from the one before, and from the neighbours' styles at both ends.
void expectRuns(std::string_view text, std::string_view styles, char before, char after,
                const std::string& what, bool validUtf8 = true) {
    // Sizes must match before styles is indexed by text positions below; ASSERT returns at once if
    // they don't.
    ASSERT_EQ(text.size(), styles.size()) << what;
    if (text.empty()) return;
    // A first or last run styled like its neighbour would merge with it and could grow longer than
    // kRun.
    EXPECT_NE(styles.front(), before) << what;
    EXPECT_NE(styles.back(), after) << what;
    std::size_t runStart = 0;
    // i goes up to text.size() inclusive, so the last run is closed and checked when i reaches the
    // end.
    for (std::size_t i = 1; i <= text.size(); ++i) {
        if (i < text.size() && styles[i] == styles[i - 1]) continue;
        // A run closes at i, and its length i - runStart must be at most kRun.
        EXPECT_LE(i - runStart, long_lines::kRun) << what << " run at " << runStart;
        // Boundaries inside a character are allowed only when the text is not valid UTF-8, where
        // raw continuation bytes may be split anywhere.
        if (i < text.size() && validUtf8) {
            EXPECT_FALSE(continuation(text[i])) << what << " run starts inside a character at " << i;
        }
        EXPECT_LT(styles[runStart], long_lines::kRunStyles) << what;
        runStart = i;
    }
}

// characters counts pieces, not bytes: each piece is 1, 3 or 4 bytes, and the same seed always
// gives the same line.
std::string mixedLine(std::size_t characters, unsigned seed = 7) {
    // Chinese (3 bytes), ASCII, blanks and a 4-byte character, as a long line may hold.
    const char* pieces[] = {"中", "文", "a", " ", "Z", "，", "\xF0\x9F\x98\x80", "9"};
    std::mt19937 random(seed);
    std::string line;
    for (std::size_t i = 0; i < characters; ++i)
        line += pieces[random() % 8];
    return line;
}

TEST(LongLines, RunsAreShortStartAtCharactersAndNeverJoinTheirNeighbours) {
    const struct {
        const char* what;
        std::string text;
        char before, after;
        bool validUtf8 = true;
    } cases[] = {
        {"empty", "", -1, -1},
        {"one character", "a", 0, 1},
        {"one character squeezed between two styles", "中", 0, 1},
        {"ASCII", std::string(1000, 'x'), -1, -1},
        {"Chinese", mixedLine(0) + std::string(300, ' ') + "中文中文中文中文中文中文中文中文中文中文中文中文",
         2, 0},
        {"mixed, neighbours of the same style", mixedLine(5000), 1, 1},
        {"mixed, last run would match the next", mixedLine(4999, 3), 0, 0},
        {"4-byte characters only",
         [] {
             std::string s;
             for (int i = 0; i < 100; ++i)
                 s += "\xF0\x9F\x98\x80";
             return s;
         }(),
         -1, 2},
        // Bytes of no character, kept raw from a code-page text, are split anywhere.
        {"a stretch of stray continuation bytes", "ab" + std::string(2000, '\x80') + "cd", -1, -1, false},
    };
    // Each case is tried with its own next style and with 0, 1 and 2, so the last run has to avoid
    // whichever style follows it.
    for (const auto& c : cases)
        for (char after : {c.after, char(0), char(1), char(2)})
            expectRuns(c.text, long_lines::runStyles(c.text, c.before, after), c.before, after,
                       std::string(c.what) + " after=" + std::to_string(after), c.validUtf8);
}

TEST(LongLines, ALongLineIsFoundWhateverItsLineEndsAndPlace) {
    // A line of exactly kLongLine bytes counts as long; one byte fewer does not.
    const std::size_t n = long_lines::kLongLine;
    const std::string line(n, 'x'), shorter(n - 1, 'x');
    const struct {
        const char* what;
        std::string text;
        bool found;
    } cases[] = {
        {"empty", "", false},
        {"short lines", "ab\r\nabcd\r\nx", false},
        {"just long enough, alone", line, true},
        {"one byte short, alone", shorter, false},
        {"one byte short between CR LF", "a\r\n" + shorter + "\r\nb", false},
        {"long after short lines", std::string("ab\n") + std::string(5, 'c') + "\n" + line, true},
        {"long line not at a block start", std::string(n / 3, 'a') + "\n" + line + "\nz", true},
        {"carriage returns alone", "ab\r" + line + "\rab", true},
        {"carriage returns alone, short", "ab\r" + shorter + "\r" + shorter, false},
        {"LF inside: two short halves", std::string(n / 2 + 10, 'a') + "\n" + std::string(n / 2 + 10, 'b'),
         false},
        {"CR inside: two short halves", std::string(n / 2 + 10, 'a') + "\r" + std::string(n / 2 + 10, 'b'),
         false},
        {"many lines near the size, then a long one",
         [&] {
             std::string s;
             for (int i = 0; i < 20; ++i)
                 s += shorter + "\r\n";
             return s + line;
         }(),
         true},
    };
    // Any range returned means a long line was found.
    for (const auto& c : cases)
        EXPECT_EQ(!long_lines::longLines(c.text).empty(), c.found) << c.what;
    // Where: each long line once, without its line end.
    const std::string two = "ab\r\n" + line + "\r\nshort\n" + line + "x\r";
    const auto found = long_lines::longLines(two);
    // "ab\r\n" is 4 bytes, so the first line covers [4, 4+n); "\r\nshort\n" adds 8 more, and the
    // second line is n+1 bytes long because of its "x"; neither range includes the line end.
    const std::vector<std::pair<std::size_t, std::size_t>> expected = {{4, 4 + n},
                                                                       {4 + n + 8, 4 + n + 8 + n + 1}};
    EXPECT_EQ(found, expected);
}

// The box is shown at a fixed size so that repaints really paint and the library asks for styles.
class LongLineBox : public ::testing::Test {
  protected:
    void SetUp() override {
        box.resize(600, 300);
        box.show();
        // Lets the show take effect before a test paints.
        QApplication::processEvents();
    }
    S& view() { return box; }
    // Paints (the library asks for styles then), then checks the runs of line `line`.
    void expectLineInRuns(long line, const std::string& what) {
        box.viewport()->repaint();
        const long start = box.SendScintilla(S::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
        // The range stops before the line end, and start and end are byte offsets into utf8(),
        // which the substring below relies on.
        const long end = box.SendScintilla(S::SCI_GETLINEENDPOSITION, static_cast<unsigned long>(line));
        const std::string text = box.utf8().substr(start, end - start);
        std::string styles;
        for (long p = start; p < end; ++p)
            styles += static_cast<char>(box.SendScintilla(S::SCI_GETSTYLEAT, static_cast<unsigned long>(p)));
        expectRuns(text, styles, char(-1), char(-1), what);
    }
    // Moving to a position leaves an empty selection, so replaceSelection inserts without removing
    // anything.
    void insertAt(long at, const std::string& utf8) {
        box.SendScintilla(S::SCI_GOTOPOS, static_cast<unsigned long>(at));
        box.replaceSelection(utf8);
    }
    EditBox box;
};

TEST_F(LongLineBox, ALongLineStaysInRunsThroughEveryEdit) {
    const std::string line = mixedLine(20000);
    const std::string bytes = codepage::encode("第一行\r\n" + line + "\r\n末行");
    box.showText(PageText::fromBytes(bytes));
    // Without long lines found, the run checks below would prove nothing.
    ASSERT_TRUE(box.text().hasLongLines());
    expectLineInRuns(1, "as read");

    const long lineStart = box.SendScintilla(S::SCI_POSITIONFROMLINE, 1UL);
    // All 40 insertions land at one place, so one run keeps growing.
    for (int i = 0; i < 40; ++i)
        insertAt(lineStart + 3000, "键"); // typing at one place grows one run
    expectLineInRuns(1, "after typing");
    insertAt(lineStart + 9000, mixedLine(3000, 11)); // pasted text
    expectLineInRuns(1, "after a paste");
    // Selects 30 bytes inside the line for the deletion below.
    box.SendScintilla(S::SCI_SETSEL, static_cast<unsigned long>(lineStart + 500), lineStart + 530);
    box.removeSelectionOrNextCharacter(); // may join two runs
    expectLineInRuns(1, "after a deletion");
    // Two undos take back the deletion and the paste.
    box.undo();
    box.undo();
    expectLineInRuns(1, "after undo");
    // Undoing everything must give back the original bytes, so styling never changes the text.
    while (box.SendScintilla(S::SCI_CANUNDO))
        box.undo();
    EXPECT_TRUE(box.bytes() == bytes) << "undoing every edit gives the bytes back";
}

TEST_F(LongLineBox, EveryEditBeforeOnePaintIsLookedAt) {
    box.showText(PageText::fromBytes("short\r\nlines"));
    // A paste that brings a long line after a line end, into a short line.
    insertAt(5, "\r\n" + mixedLine(12000));
    expectLineInRuns(1, "a long line pasted after a line end");
    // Two edits far apart in the long line, then one paint.
    const long start = box.SendScintilla(S::SCI_POSITIONFROMLINE, 1UL);
    // The farther edit comes first, so the nearer one cannot shift it, and no paint happens
    // between them.
    insertAt(start + 20000, "甲乙");
    insertAt(start + 600, "丙丁");
    expectLineInRuns(1, "two edits before one paint");
}

TEST_F(LongLineBox, ManyEditsBeforeOnePaintAndEditsLeftUnpaintedByAPageSwitchAreLookedAt) {
    // Hundreds of edits in one line before one paint (replacing all does that), in a very
    // long line and in an ordinary one.
    for (std::size_t characters : {20000u, 1000u}) {
        box.showText(PageText::fromBytes(codepage::encode(mixedLine(characters))));
        box.viewport()->repaint();
        for (long i = 0; i < 300; ++i)
            insertAt(box.SendScintilla(S::SCI_POSITIONRELATIVE, 0UL, 2 * i), "z");
        expectLineInRuns(0, std::to_string(characters) + " characters, 300 edits before one paint");
    }
    // An edit, then another page shown before any paint, then the edited page again.
    const PageText edited = PageText::fromBytes(codepage::encode(mixedLine(300)));
    // The page is painted once, then edited, then left for another page before any paint, then
    // shown again.
    box.showText(edited);
    box.viewport()->repaint();
    insertAt(box.SendScintilla(S::SCI_POSITIONRELATIVE, 0UL, 40L), std::string(60, 'q'));
    box.showText(PageText::fromBytes("other page"));
    box.showText(edited);
    expectLineInRuns(0, "edited, then left before a paint");
}

TEST_F(LongLineBox, LinesComingIntoViewAreSplitWithinTheirOwnPaint) {
    std::string text;
    for (unsigned i = 0; i < 300; ++i)
        text += mixedLine(60, i) + "\r\n";
    box.showText(PageText::fromBytes(codepage::encode(text)));
    // A first paint here keeps the counted paints down to the scroll alone.
    box.viewport()->repaint();
    struct PaintCounter : QObject {
        int paints = 0;
        bool eventFilter(QObject*, QEvent* e) override {
            // Returning false lets each paint go through while it is counted.
            paints += e->type() == QEvent::Paint;
            return false;
        }
    } counter;
    box.viewport()->installEventFilter(&counter);
    box.SendScintilla(S::SCI_SETFIRSTVISIBLELINE, 200UL);
    // Several rounds of events give any follow-up repaint the chance to arrive and be counted.
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
    EXPECT_EQ(counter.paints, 1) << "new lines in view cost no second paint";
    box.viewport()->removeEventFilter(&counter);
    expectLineInRuns(200, "scrolled into view");
}

TEST_F(LongLineBox, ALineThatBecomesLongIsSplitAndShortLinesAreLeftAlone) {
    box.showText(PageText::fromBytes("short\r\nlines"));
    EXPECT_FALSE(box.text().hasLongLines());
    insertAt(5, mixedLine(12000));
    expectLineInRuns(0, "pasted into a short line");
    EXPECT_TRUE(box.text().hasLongLines());
    const long second = box.SendScintilla(S::SCI_POSITIONFROMLINE, 1UL);
    // A byte on the short second line keeps style 0: only the long line is split.
    EXPECT_EQ(box.SendScintilla(S::SCI_GETSTYLEAT, static_cast<unsigned long>(second + 1)), 0);
}

TEST_F(LongLineBox, OrdinaryLinesAreInRunsOnceShownAndStayInRunsThroughEdits) {
    // A page of prose: lines of 40 to 160 characters.
    std::string text;
    for (unsigned i = 0; i < 40; ++i)
        text += mixedLine(40 + i * 3, i) + "\r\n";
    const std::string bytes = codepage::encode(text);
    box.showText(PageText::fromBytes(bytes));
    auto lineStart = [&](long line) {
        return box.SendScintilla(S::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
    };
    // At least seven lines must be visible, since lines up to 6 are checked after the paste.
    const long inView = box.SendScintilla(S::SCI_LINESONSCREEN);
    ASSERT_GT(inView, 6);
    for (long line = 0; line < inView; ++line)
        expectLineInRuns(line, "shown, line " + std::to_string(line));

    for (int i = 0; i < 60; ++i) {
        // Inserting at lineStart(2) + i puts each "a" after the ones before it, so one run at the
        // line start keeps growing.
        insertAt(lineStart(2) + i, "a"); // typing at the start of a line, a paint now and then
        // A paint every seventh character checks the run while it is still being typed.
        if (i % 7 == 0) expectLineInRuns(2, "typing, character " + std::to_string(i));
    }
    expectLineInRuns(2, "after typing");
    // A paste of several lines into the middle of a line.
    const long tenCharactersIn =
        box.SendScintilla(S::SCI_POSITIONRELATIVE, static_cast<unsigned long>(lineStart(4)), 10L);
    insertAt(tenCharactersIn, mixedLine(90, 50) + "\r\n" + mixedLine(70, 51) + "\r\n末尾");
    for (long line = 4; line <= 6; ++line)
        expectLineInRuns(line, "after a paste, line " + std::to_string(line));
    while (box.SendScintilla(S::SCI_CANUNDO))
        box.undo();
    expectLineInRuns(4, "after undo");
    // After every undo, the bytes must match the file's bytes.
    EXPECT_TRUE(box.bytes() == bytes) << "undoing every edit gives the bytes back";
}

TEST(LongLinePages, LargeTextsGetStyleBytesOnlyForALongLineAndKeepTheirBytes) {
    QTemporaryDir dir;
    // Over the size that always gets style bytes: 17 MB of short lines, then the same
    // with one long line in the middle.
    const std::string oneLine = codepage::encode("一行短短的文字 short line\r\n");
    std::string gbk;
    // 17 << 20 is 17,825,792 bytes of repeated short lines.
    while (gbk.size() < (std::size_t(17) << 20))
        gbk += oneLine;
    const std::string withLong =
        gbk.substr(0, gbk.size() / 2) + codepage::encode(mixedLine(30000)) + gbk.substr(gbk.size() / 2);
    const struct {
        const char* name;
        const std::string& bytes;
        bool longLines;
    } cases[] = {{"short.txt", gbk, false}, {"long.txt", withLong, true}};
    for (const auto& c : cases) {
        const QString path = dir.filePath(c.name);
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.bytes.data(), static_cast<qint64>(c.bytes.size()));
        f.close();
        const PageText text = PageText::fromFile(path);
        // Only the page with the 30000-character line reports long lines.
        EXPECT_EQ(text.hasLongLines(), c.longLines) << c.name;
        EXPECT_TRUE(text.hasBytes(c.bytes)) << c.name;
        EditBox box;
        box.showText(text);
        const bool styled =
            (box.SendScintilla(S::SCI_GETDOCUMENTOPTIONS) & S::SC_DOCUMENTOPTION_STYLES_NONE) == 0;
        EXPECT_EQ(styled, c.longLines) << c.name;
    }
}

} // namespace
