// Many edits as one step of a page's undo record: made a slice at a time, stopped half-way,
// and played back and forth through the edit box's undo and redo.
#include "platform/text/codepage.h"
#include "platform/text/edit_box.h"
#include "platform/text/page_edits.h"
#include "platform/text/text_replace.h"

#include <QTest>
#include <gtest/gtest.h>

using namespace platform;

namespace {

text_replace::Edits editsFor(const PageText& text, const char* needle, const char* with) {
    const text_search::Pattern pattern(needle, {true, false, true});
    const text_replace::Template replacement(with, true, pattern.groupCount());
    text_replace::Edits edits;
    text_search::Pattern::Scan scan;
    text_replace::collectEdits(text.documentView(), pattern, replacement, scan, edits);
    return edits;
}

// Texts that grow, shrink and keep their length, with bytes of no character between.
const struct {
    const char* what;
    const char* needle;
    const char* with;
} kCases[] = {
    {"growing", "b", "xyz"},
    {"shrinking", "ab", ""},
    {"same length", "a", "Q"},
    {"empty matches", "^", "> "},
};

std::string page() {
    std::string text;
    for (int i = 0; i < 500; ++i)
        text += "ab\x80 c\r\nb\xff\rab\n";
    return text;
}

} // namespace

TEST(PageEdits, AJobStoppedAtAnyPointLeavesTheTextAsItWas) {
    for (const auto& c : kCases) {
        for (const std::size_t slice : {1u, 7u, 1000u}) {
            const PageText text = PageText::fromBytes(page());
            PageEdits job(text, editsFor(text, c.needle, c.with));
            ASSERT_GT(job.total(), 100u) << c.what;
            job.makeMore(slice);
            job.makeMore(slice);
            EXPECT_NE(text.bytes(), page()) << c.what;
            job.stop();
            EXPECT_EQ(text.bytes(), page()) << c.what << ", " << slice << " a slice";
        }
    }
}

TEST(PageEdits, AFinishedJobIsOneUndoStepForwardAndBack) {
    EditBox box;
    for (const auto& c : kCases) {
        const PageText text = PageText::fromBytes(page());
        box.showText(text);
        box.replaceSelection("typed"); // a step of the library's own before it
        const std::string before = text.bytes();
        text_replace::Edits edits = editsFor(text, c.needle, c.with);
        const std::string expected = codepage::encode(text_replace::applied(text.documentView(), edits));
        PageEdits job(text, std::move(edits));
        EXPECT_EQ(box.SendScintilla(QsciScintillaBase::SCI_GETREADONLY), 1) << "read-only while it runs";
        while (!job.makeMore(300)) {
        }
        job.finish();
        EXPECT_EQ(box.SendScintilla(QsciScintillaBase::SCI_GETREADONLY), 0) << c.what;
        EXPECT_EQ(text.bytes(), expected) << c.what;
        box.undo();
        EXPECT_EQ(text.bytes(), before) << c.what;
        QTest::keyClick(&box, Qt::Key_Y, Qt::ControlModifier); // the library's redo key
        EXPECT_EQ(text.bytes(), expected) << c.what;
        box.undo();
        box.undo();
        EXPECT_EQ(text.bytes(), page()) << c.what << ": the step before it is undone as before";
    }
}
