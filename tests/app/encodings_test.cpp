// Files of every encoding a page can have, zero bytes among their bytes, the encoding menu
// and the page's line ends.
#include "document/closing.h"
#include "platform/text/big5.h"
#include "platform/text/codepage.h"
#include "support/app_fixture.h"

#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using platform::Encoding;
using namespace std::string_literals;

namespace {

// Each helper fires the window's own action, found by its caption. The edit, encoding and
// conversion actions are looked up inside their menus, so the tests take the same path as a user's
// click.
class Encodings : public testing_support::DocumentFixture {
  protected:
    void save() { window->action("保存文件(&S)")->trigger(); }
    void edit(const char* caption) { window->action(caption, window->menu("编辑(&B)"))->trigger(); }
    void reopen(const QString& caption) { window->action(caption, window->menu("编码(&E)"))->trigger(); }
    void convert(const char* caption) { window->action(caption, window->menu("转换为"))->trigger(); }
    // SCI_DOCUMENTEND moves the caret to the end and drops any selection, so the typed text is
    // appended; typeAtEnd("") is used further down just for that move.
    void typeAtEnd(const QString& text) {
        editBox().SendScintilla(QsciScintillaBase::SCI_DOCUMENTEND);
        type(text);
    }
    // The editor's UTF-8 text, which is the page's document form; pageBytes gives the file form
    // instead, and the two differ for every encoding but UTF-8.
    std::string pageText() { return editBox().utf8(); }
};

const std::string kBom = "\xEF\xBB\xBF"; // U+FEFF in the page's text
// Every Big5 case reopens with this caption, so its file is first opened as detected and then read
// again as Big5.
const char* const kBig5 = "以 Big5 重新打开";

} // namespace

TEST_F(Encodings, EveryFileOpensWholeAndSavesByteForByte) {
    // Each typed value is in followed by the character's bytes alone: 汉 (U+6C49) adds 49 6C in
    // UTF-16 LE, 6C 49 in UTF-16 BE, E6 B1 89 in UTF-8 and BA BA in GBK, and 漢 adds BA 7E in Big5.
    // Saving after typing thus never rewrites what was read, not even the odd trailing byte, the
    // lone surrogates or the Big5 lead byte at the end.
    const struct {
        const char* what;
        std::string in;
        Encoding encoding;
        std::string text;             // the page's characters (its document form)
        std::string typed;            // the file after the character typed at the end and saved
        const char* reopen = nullptr; // an encoding asked for after opening
        // The Big5 cases type 漢 instead, since Big5 cannot hold 汉, as the failed save further down
        // shows.
        QString character = "汉";
    } cases[] = {
        {"UTF-16 LE", "\xFF\xFE\x2D\x4E\x87\x65\x0D\x00\x0A\x00"s, Encoding::Utf16Le, "中文\r\n",
         "\xFF\xFE\x2D\x4E\x87\x65\x0D\x00\x0A\x00\x49\x6C"s},
        {"UTF-16 BE", "\xFE\xFF\x4E\x2D\x00\x41"s, Encoding::Utf16Be, "中A",
         "\xFE\xFF\x4E\x2D\x00\x41\x6C\x49"s},
        {"a surrogate pair", "\xFF\xFE\x3D\xD8\x00\xDE"s, Encoding::Utf16Le, "\xF0\x9F\x98\x80",
         "\xFF\xFE\x3D\xD8\x00\xDE\x49\x6C"s},
        {"unpaired surrogates kept", "\xFF\xFE\x00\xD8\x41\x00\x00\xDC"s, Encoding::Utf16Le,
         "\xED\xA0\x80"
         "A"
         "\xED\xB0\x80",
         "\xFF\xFE\x00\xD8\x41\x00\x00\xDC\x49\x6C"s},
        {"odd length", "\xFF\xFE\x41\x00\x42"s, Encoding::Utf16Le, "A\xF9\x82",
         "\xFF\xFE\x41\x00\x42\x49\x6C"s},
        {"a byte-order mark alone", "\xFE\xFF", Encoding::Utf16Be, "", "\xFE\xFF\x6C\x49"},
        {"binary claiming UTF-16", "\xFF\xFE\x00\x00\xFF\xFF\x00\xDC\x00\xD8\x00\xD8\x07"s, Encoding::Utf16Le,
         std::string(1, '\0') + "\xEF\xBF\xBF\xED\xB0\x80\xED\xA0\x80\xED\xA0\x80\xF8\x87",
         "\xFF\xFE\x00\x00\xFF\xFF\x00\xDC\x00\xD8\x00\xD8\x07\x49\x6C"s},
        {"zero bytes in GBK", "ab\0\xD6\xD0\0\0"s, Encoding::CodePage, "ab\0中\0\0"s,
         "ab\0\xD6\xD0\0\0\xBA\xBA"s},
        {"zero bytes in UTF-8", "\xE4\xB8\xAD\0x"s, Encoding::Utf8, "中\0x"s, "\xE4\xB8\xAD\0x\xE6\xB1\x89"s},
        {"UTF-16 without a mark is not guessed", "A\0B\0"s, Encoding::CodePage, "A\0B\0"s, "A\0B\0\xBA\xBA"s},
        {"Big5", "\xA4\xA4\xA4\xE5\r\n", Encoding::Big5, "中文\r\n", "\xA4\xA4\xA4\xE5\r\n\xBA\x7E", kBig5,
         "漢"},
        {"GBK read as Big5", "\xD6\xD0\xCE\xC4", Encoding::Big5, "笢恅", "\xD6\xD0\xCE\xC4\xBA\x7E", kBig5,
         "漢"},
        {"Big5 bytes of no character that would read as UTF-8", "\xE4\x9F\x9F.\xC2\x85", Encoding::Big5,
         "\xE4\x9F\xFA\x9F.\xC2\xFA\x85", "\xE4\x9F\x9F.\xC2\x85\xBA\x7E", kBig5, "漢"},
        {"Big5 with zero bytes and a lead byte at the end", "a\0\xA4"s, Encoding::Big5, "a\0\xA4"s,
         "a\0\xA4\xBA\x7E"s, kBig5, "漢"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = file("f.txt", c.in);
        openChosen({path});
        // Only the Big5 cases set reopen; the checks below then see the page as read the second
        // time.
        if (c.reopen) reopen(c.reopen);
        const int k = tabs().current();
        EXPECT_EQ(program.store.textOf(k).encoding(), c.encoding);
        EXPECT_EQ(window->encodingPane->text(), platform::encodingName(c.encoding));
        EXPECT_EQ(pageText(), c.text);
        // A freshly opened page must count as unmodified even where its bytes form no character,
        // which holds only if its document form encodes back to exactly those bytes.
        EXPECT_FALSE(document::isPageModified(program.store.textOf(k), path));
        save();
        // Saving the unmodified page writes the bytes that were read, the mark and the bytes of no
        // character included.
        EXPECT_EQ(bytesOf(path), c.in);
        typeAtEnd(c.character);
        EXPECT_TRUE(document::isPageModified(program.store.textOf(k), path));
        save();
        EXPECT_EQ(bytesOf(path), c.typed);
        // Each case closes its page, so the next case opens f.txt into a page of its own.
        window->action("关闭本页(&W)", window->标签选项)->trigger();
    }
}

TEST_F(Encodings, ALargeUtf16FileIsReadOnThreadsAsWhole) {
    // Past the size read alongside the start; a pair split by the reading's pieces stays one.
    std::string in = "\xFF\xFE";
    std::string text;
    // Each round adds 8 bytes to the file: the pair D83D DE00, then 中, then LF, all in UTF-16 LE.
    // It adds their UTF-8 forms to text. After the 2-byte mark the file is 2 + 8n bytes, and the
    // loop stops at n = 393,216, that is 3,145,730 bytes, the first size past 3 << 20.
    while (in.size() < (std::size_t(3) << 20)) {
        in += "\x3D\xD8\x00\xDE\x2D\x4E\x0A\x00"s;
        text += "\xF0\x9F\x98\x80中\n";
    }
    const QString path = file("big.txt", in);
    openChosen({path});
    EXPECT_EQ(program.store.textOf(tabs().current()).encoding(), Encoding::Utf16Le);
    // EXPECT_TRUE reports a mismatch without printing both multi-megabyte strings, as EXPECT_EQ
    // would; the same holds for the byte check after saving.
    EXPECT_TRUE(pageText() == text);
    // Every line ends in LF, so the pane names LF alone.
    EXPECT_EQ(window->lineEndPane->text(), "LF");
    save();
    EXPECT_TRUE(bytesOf(path) == in);
}

TEST_F(Encodings, ZeroBytesCopyAndPasteWithinTheProgramByteForByte) {
    const std::string in = "a\0\xD6\xD0\0b"s;
    openChosen({file("z.txt", in)});
    edit("全选(&A)");
    edit("复制(&C)");
    editBox().SendScintilla(QsciScintillaBase::SCI_DOCUMENTEND);
    edit("粘贴(&V)");
    // pageBytes compares the file form, so both the zero bytes and the GBK bytes of 中 must come
    // through the clipboard unchanged, twice over.
    EXPECT_EQ(pageBytes(tabs().current()), in + in);
}

TEST_F(Encodings, ReopeningReadsTheFileAgainInTheChosenEncoding) {
    const std::string in = "A\0\x2D\x4E"s; // UTF-16 LE without its mark: A中
    const QString path = file("r.txt", in);
    openChosen({path});
    // Without a mark UTF-16 is not guessed, so the page starts in the code page; the rest of the
    // test depends on that.
    ASSERT_EQ(program.store.textOf(tabs().current()).encoding(), Encoding::CodePage);
    reopen("以 UTF-16 LE 重新打开");
    EXPECT_EQ(program.store.textOf(tabs().current()).encoding(), Encoding::Utf16Le);
    EXPECT_EQ(window->encodingPane->text(), "UTF-16 LE");
    EXPECT_EQ(pageText(), "A中");
    save();
    EXPECT_EQ(bytesOf(path), in) << "a file without a mark is written without one";

    // A modified page asks first; No keeps the page as it is.
    typeAtEnd("x");
    answer({platform::Answer::No});
    reopen("以 UTF-16 BE 重新打开");
    // The No leaves both the typed x and the encoding in place, so the UTF-16 BE reading never
    // happens.
    EXPECT_EQ(pageText(), "A中x");
    answer({platform::Answer::Yes});
    // Yes discards the x. All four bytes are ASCII (A, NUL, '-', 'N'), so read as UTF-8 the page's
    // text equals the file's bytes.
    reopen("以 UTF-8 重新打开");
    EXPECT_EQ(program.store.textOf(tabs().current()).encoding(), Encoding::Utf8);
    EXPECT_EQ(pageText(), in);
    // The last message is the question asked before the discarding reopen.
    EXPECT_EQ(ui.messages().back().text, "重新打开将丢弃本页的修改");
    reopen("以 GBK 重新打开");
    EXPECT_EQ(program.store.textOf(tabs().current()).encoding(), Encoding::CodePage);
    // The page is unmodified by now, and the GBK reading gives back the same four bytes.
    EXPECT_EQ(pageBytes(tabs().current()), in);
}

TEST_F(Encodings, ConversionsReencodeTheCharactersAsOneUndoStep) {
    const std::string gbk = "\xD6\xD0\xCE\xC4\r\n"; // 中文
    const std::string utf16le = "\xFF\xFE\x2D\x4E\x87\x65\x0D\x00\x0A\x00"s;
    const std::string utf8 = "\xE4\xB8\xAD\xE6\x96\x87\r\n";
    const std::string emoji = "\xF0\x9F\x98\x80";
    // In the unpaired surrogate case the page holds D800 as the bytes ED A0 80, as in the reading
    // test above. None of the three is a UTF-8 character, so each becomes U+FFFD (EF BF BD) ahead
    // of the A, and the mark is dropped.
    const struct {
        const char* what;
        std::string in;
        const char* to;
        std::vector<platform::Answer> answers; // to the list of what the target cannot hold
        std::string out;                       // the page's bytes after converting
        // The encoding pane after converting; a target with the UTF-8 mark still shows plain
        // UTF-8.
        QString pane;
    } cases[] = {
        {"GBK to UTF-16 LE", gbk, "UTF-16 LE", {}, utf16le, "UTF-16 LE"},
        {"GBK to UTF-16 BE", gbk, "UTF-16 BE", {}, "\xFE\xFF\x4E\x2D\x65\x87\x00\x0D\x00\x0A"s, "UTF-16 BE"},
        {"UTF-16 LE to UTF-8 drops the mark", utf16le, "UTF-8", {}, utf8, "UTF-8"},
        {"UTF-16 LE to GBK", utf16le, "GBK", {}, gbk, "GBK"},
        {"UTF-8 to UTF-8 with its mark", utf8, "UTF-8 (带 BOM)", {}, kBom + utf8, "UTF-8"},
        {"UTF-8 with its mark to UTF-16 BE",
         kBom + utf8,
         "UTF-16 BE",
         {},
         "\xFE\xFF\x4E\x2D\x65\x87\x00\x0D\x00\x0A"s,
         "UTF-16 BE"},
        {"a byte of no character becomes U+FFFD",
         "\x80\xD6\xD0",
         "UTF-8",
         {platform::Answer::Yes},
         "\xEF\xBF\xBD\xE4\xB8\xAD",
         "UTF-8"},
        {"the list can be declined", "\x80\xD6\xD0", "UTF-8", {platform::Answer::No}, "\x80\xD6\xD0", "GBK"},
        {"characters GBK has no code for are listed",
         kBom + emoji + utf8,
         "GBK",
         {platform::Answer::Yes},
         platform::codepage::encode(emoji) + gbk,
         "GBK"},
        {"an unpaired surrogate is a byte of no character",
         "\xFF\xFE\x00\xD8\x41\x00"s,
         "UTF-8",
         {platform::Answer::Yes},
         "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"
         "A",
         "UTF-8"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = file("c.txt", c.in);
        openChosen({path});
        const int k = tabs().current();
        const Encoding before = program.store.textOf(k).encoding();
        const QString paneBefore = window->encodingPane->text();
        // Answers are queued before converting, since the list of characters the target cannot
        // hold is asked during the conversion; cases where every character fits queue none.
        ui.answers.insert(ui.answers.end(), c.answers.begin(), c.answers.end());
        convert(c.to);
        EXPECT_EQ(pageBytes(k), c.out);
        EXPECT_EQ(window->encodingPane->text(), c.pane);
        // The page counts as modified just when the conversion changed its bytes, so the declined
        // case stays unmodified.
        EXPECT_EQ(document::isPageModified(program.store.textOf(k), path), c.out != c.in);
        // One undo must restore the bytes, the encoding and the pane together, which makes the
        // conversion a single undo step.
        edit("撤消(&Z)");
        EXPECT_EQ(pageBytes(k), c.in);
        EXPECT_EQ(program.store.textOf(k).encoding(), before);
        EXPECT_EQ(window->encodingPane->text(), paneBefore);
        window->action("关闭本页(&W)", window->标签选项)->trigger();
    }
}

// 取消 in the progress window stops a conversion between slices and puts the page back.
TEST_F(Encodings, ACancelledConversionLeavesThePageAsItWas) {
    // lines is a million 4-byte lines, 4,000,000 bytes; strayBytes is 2000 pairs, 4000 bytes on a
    // single line.
    std::string lines, strayBytes;
    for (int i = 0; i < 1000000; ++i)
        lines += "\xD6\xD0\r\n"; // about a thousand spans, so more than one slice
    for (int i = 0; i < 2000; ++i)
        strayBytes += "a\x80"; // each a byte of no character, each an edit to U+FFFD
    const struct {
        const char* what;
        std::string in;
        const char* to;
        std::vector<platform::Answer> answers;
    } cases[] = {
        {"line ends", lines, "Unix (LF)", {}},
        {"bytes of no character", strayBytes, "UTF-8", {platform::Answer::Yes}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = file("p.txt", c.in);
        openChosen({path});
        const int k = tabs().current();
        ui.answers.insert(ui.answers.end(), c.answers.begin(), c.answers.end());
        editBox().goToLine(1001);
        bool pressed = false;
        // A zero-time shot runs once the event loop turns, which happens inside convert while the
        // progress window is up; the lambda checks that window and clicks 取消.
        QTimer::singleShot(0, window.get(), [&] {
            auto* progress = window->findChild<QProgressDialog*>("conversionProgress");
            ASSERT_NE(progress, nullptr) << "a progress window while converting";
            EXPECT_TRUE(ui.isAsking()) << "files handed over meanwhile wait for the end";
            EXPECT_FALSE(window->close()) << "the window stays until the job is over";
            for (QPushButton* b : progress->findChildren<QPushButton*>())
                if (b->text() == "取消") pressed = (b->click(), true);
        });
        convert(c.to);
        // pressed fails the test if the shot never ran during the conversion.
        EXPECT_TRUE(pressed);
        EXPECT_EQ(pageBytes(k), c.in);
        // Cancelling leaves the page in the code page it opened in.
        EXPECT_EQ(program.store.textOf(k).encoding(), Encoding::CodePage);
        EXPECT_FALSE(document::isPageModified(program.store.textOf(k), path));
        EXPECT_EQ(window->状态条->currentMessage(), "已取消转换，文本没有改动");
        // The stray-byte file has no line end, so lineCount is 1 and the expected line is
        // min(1001, 1) = 1.
        EXPECT_EQ(editBox().caretPlace().line, std::min(1001L, editBox().lineCount())) << "where it was";
        EXPECT_EQ(window->findChild<QProgressDialog*>("conversionProgress"), nullptr) << "gone with the job";
        // Typing goes on as before: the page is not left read-only.
        typeAtEnd("x");
        EXPECT_EQ(pageBytes(k), c.in + "x");
        ui.answers.push_back(platform::Answer::No); // not saved
        window->action("关闭本页(&W)", window->标签选项)->trigger();
    }
}

// While a job (replacing all) holds the page, no command of the encoding menu changes it: their
// edits would land between the job's slices, at places the job no longer knows.
TEST_F(Encodings, ThePageIsLeftAloneWhileAJobHoldsIt) {
    const std::string in = "a\r\n\xD6\xD0\r\n";
    const QString path = file("busy.txt", in);
    openChosen({path});
    const int k = tabs().current();
    const std::function<void()> commands[] = {[&] { reopen("以 UTF-8 重新打开"); }, [&] { convert("UTF-8"); },
                                              [&] { convert("Unix (LF)"); }};
    for (const auto& command : commands) {
        program.store.textOf(k).setReadOnly(true); // as a job does until it ends
        // The message is cleared first, so the check below sees only the message left by this
        // command.
        window->状态条->clearMessage();
        command();
        EXPECT_EQ(pageBytes(k), in);
        EXPECT_EQ(program.store.textOf(k).encoding(), Encoding::CodePage);
        EXPECT_EQ(window->状态条->currentMessage(), "本页正忙，请稍后再试");
        // The page is writable again, so the next command meets the same start and the conversion
        // after the loop can act.
        program.store.textOf(k).setReadOnly(false);
    }
    convert("Unix (LF)");
    // Both CR LF ends become LF, and the GBK bytes are untouched.
    EXPECT_EQ(pageBytes(k), "a\n\xD6\xD0\n") << "once the job is over";
}

TEST_F(Encodings, LineEndsAreShownConvertedAndTypedAsThePageHasThem) {
    // Three thousand GBK lines ending in turn in CR LF, LF and CR: converted span by span.
    const auto lines = [](const char* crlf, const char* lf, const char* cr) {
        std::string text;
        for (int i = 0; i < 3000; ++i)
            text += std::string("\xD6\xD0") + (i % 3 == 0 ? crlf : i % 3 == 1 ? lf : cr);
        return text;
    };
    const struct {
        const char* what;
        std::string in;
        // The pane after opening: a single kind shows its name, more than one kind shows 混合, and
        // no line end at all shows CRLF.
        QString pane;
        std::string enter;    // what Enter inserts
        std::string lf, crlf; // the page after converting
    } cases[] = {
        {"CRLF", "a\r\nb", "CRLF", "\r\n", "a\nb", "a\r\nb"},
        {"LF", "a\nb\n", "LF", "\n", "a\nb\n", "a\r\nb\r\n"},
        {"CR", "a\rb", "CR", "\r", "a\nb", "a\r\nb"},
        {"mixed, mostly LF", "a\nb\nc\r\nd", "混合", "\n", "a\nb\nc\nd", "a\r\nb\r\nc\r\nd"},
        {"mixed, as many of each", "a\r\nb\n", "混合", "\r\n", "a\nb\n", "a\r\nb\r\n"},
        {"none", "ab", "CRLF", "\r\n", "ab", "ab"},
        {"many lines, each kind", lines("\r\n", "\n", "\r"), "混合", "\r\n", lines("\n", "\n", "\n"),
         lines("\r\n", "\r\n", "\r\n")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        openChosen({file("e.txt", c.in)});
        const int k = tabs().current();
        EXPECT_EQ(window->lineEndPane->text(), c.pane);
        editBox().SendScintilla(QsciScintillaBase::SCI_DOCUMENTSTART);
        // Enter at the very start puts its line end before c.in. The kind inserted is the most
        // common one; ties, as in the one-each and thousand-each cases, and pages with no line end
        // insert CRLF.
        QTest::keyClick(&editBox(), Qt::Key_Return);
        EXPECT_EQ(pageBytes(k), c.enter + c.in);
        // The Enter is undone first, so each conversion starts from c.in.
        edit("撤消(&Z)");
        convert("Unix (LF)");
        EXPECT_EQ(pageBytes(k), c.lf);
        // A page without any line end still shows CRLF after converting to LF, since the converted
        // bytes hold no LF.
        EXPECT_EQ(window->lineEndPane->text(), c.lf.find('\n') == std::string::npos ? "CRLF" : "LF");
        edit("撤消(&Z)");
        EXPECT_EQ(pageBytes(k), c.in) << "one step takes the conversion back";
        convert("Windows (CRLF)");
        EXPECT_EQ(pageBytes(k), c.crlf);
        EXPECT_EQ(window->lineEndPane->text(), "CRLF");
        edit("撤消(&Z)");
        // Undo also gives back the former pane name, 混合 included.
        EXPECT_EQ(window->lineEndPane->text(), c.pane);
        window->action("关闭本页(&W)", window->标签选项)->trigger();
    }
    // The caret stays on its line and column, however far the span that held it began before it.
    openChosen({file("m.txt", lines("\r\n", "\n", "\r"))});
    editBox().goToLine(2501);
    editBox().SendScintilla(QsciScintillaBase::SCI_CHARRIGHT);
    const platform::EditBox::CaretPlace deep{2501, 2};
    ASSERT_EQ(editBox().caretPlace(), deep);
    // Converting to LF shortens each earlier CRLF by one byte, and converting back lengthens each
    // earlier LF or CR by one. The caret's byte offset therefore shifts, while its line and column
    // must not.
    convert("Unix (LF)");
    EXPECT_EQ(editBox().caretPlace(), deep);
    convert("Windows (CRLF)");
    EXPECT_EQ(editBox().caretPlace(), deep);
    // The box keeps the count as text is typed: a CR typed before an LF joins it into CRLF.
    openChosen({file("t.txt", "a\nb")});
    EXPECT_EQ(window->lineEndPane->text(), "LF");
    const auto shown = [&] { return platform::line_ends::name(editBox().lineEnds()); };
    // Position 1 lies between a and its LF, so the CR typed there makes "a\r\nb", whose only line
    // end is CRLF.
    editBox().SendScintilla(QsciScintillaBase::SCI_GOTOPOS, 1UL);
    // Kept, not made again over the whole text (a keystroke on a large page would count it all).
    const auto kept = [&] { return editBox().text().lineEndsCounted(); };
    editBox().replaceSelection("\r");
    EXPECT_TRUE(kept());
    EXPECT_EQ(shown(), "CRLF");
    editBox().SendScintilla(QsciScintillaBase::SCI_DOCUMENTEND);
    // "a\r\nb\n" holds one CRLF and one LF, so the box shows 混合.
    editBox().replaceSelection("\n");
    EXPECT_TRUE(kept());
    EXPECT_EQ(shown(), "混合");
    // Two undos give back "a\nb" and with it LF, while the count stays kept.
    edit("撤消(&Z)");
    edit("撤消(&Z)");
    EXPECT_TRUE(kept());
    EXPECT_EQ(shown(), "LF");
    EXPECT_EQ(window->lineEndPane->text(), "LF");
    // A new page has none yet: Enter inserts CRLF.
    window->action("新建文件(&N)")->trigger();
    type("x\n");
    EXPECT_EQ(pageBytes(tabs().current()), "x\r\n");
}

TEST_F(Encodings, ALargeBig5FileIsReadInPiecesAsWhole) {
    // Raw bytes that would read as UTF-8 (E4 9F 9F) across the pieces a large file is read in.
    std::string in((std::size_t(1) << 20) - 3, 'a');
    in += "\xE4\x9F\x9F.\xA4\xA4";
    in += std::string(std::size_t(1) << 20, 'b');
    // The 'a's fill offsets 0 to 1,048,572 and the three raw bytes take 1,048,573 to 1,048,575,
    // the last three before the 1 MiB mark. The '.' lands at 1,048,576 with 中 after it, for
    // 2,097,155 bytes in all.
    const QString path = file("large.txt", in);
    openChosen({path});
    reopen("以 Big5 重新打开");
    // The whole page equals a decoding of the whole file at once, so no piece boundary changed the
    // reading.
    EXPECT_TRUE(pageText() == platform::big5::decode(in));
    // The raw bytes show in the same form as in the small Big5 case with bytes of no character,
    // followed by '.' and 中.
    EXPECT_NE(pageText().find("\xE4\x9F\xFA\x9F.中"), std::string::npos);
    EXPECT_FALSE(document::isPageModified(program.store.textOf(tabs().current()), path));
    EXPECT_TRUE(pageBytes(tabs().current()) == in);
}

TEST_F(Encodings, ABig5PageIsNotSavedWithCharactersBig5CannotHold) {
    qputenv("temp", folder.path().toLocal8Bit()); // the review file goes into the test's folder
    const QString path = file("b.txt", "\xA4\xA4");
    openChosen({path});
    reopen("以 Big5 重新打开");
    const int k = tabs().current();
    // Big5 holds neither 汉 nor U+1F600, and the failure message names both with their code points.
    typeAtEnd("汉");
    editBox().replaceSelection("\U0001F600");
    // Ok dismisses the failure message.
    answer({platform::Answer::Ok});
    save();
    EXPECT_EQ(ui.messages().back().title, "保存失败");
    EXPECT_EQ(ui.messages().back().text,
              "文件没有保存：" + path +
                  "\r\n下列 2 个字符 Big5 不能表示：\r\n汉 (U+6C49)、\U0001F600 (U+1F600)"
                  "\r\n可在“编码”菜单中把本页转换为 UTF-8 或 GBK 后再保存。");
    EXPECT_EQ(bytesOf(path), "\xA4\xA4");
    // The failed save leaves the file as it was and the page still modified.
    EXPECT_TRUE(document::isPageModified(program.store.textOf(k), path));

    // Yes to saving on close keeps the page open when it cannot be written.
    answer({platform::Answer::Yes, platform::Answer::Ok});
    window->action("关闭本页(&W)", window->标签选项)->trigger();
    ASSERT_EQ(tabs().count(), k + 1);
    EXPECT_EQ(bytesOf(path), "\xA4\xA4");
    // So does saving everything from the review of modified pages on closing them all.
    answer({platform::Answer::Yes, platform::Answer::Ok});
    // Closing all asks for a review of the modified pages. Yes saves, the Big5 save fails again,
    // and the page keeps its path and encoding.
    window->action("全部关闭(&Q)", window->标签选项)->trigger();
    EXPECT_EQ(program.store.pathOf(k), path);
    EXPECT_EQ(program.store.textOf(k).encoding(), Encoding::Big5);
    EXPECT_EQ(bytesOf(path), "\xA4\xA4");
    EXPECT_EQ(ui.messages().back().title, "保存失败");
    // k is made current again so the conversion acts on that page.
    tabs().setCurrent(k);

    // UTF-8 holds every character, so nothing is asked, and the save writes 中汉 and U+1F600 in
    // UTF-8.
    convert("UTF-8");
    save();
    EXPECT_EQ(bytesOf(path), "中汉\U0001F600");
}

TEST_F(Encodings, ABig5PageCopiesItsBytesAndItsCharactersCross) {
    // Within the page every byte comes back; to and from a GBK page the characters cross.
    const std::string in = "\xA4\xA4\xE4\x9F\x9F"; // 中, then bytes of no character
    openChosen({file("b.txt", in)});
    reopen("以 Big5 重新打开");
    const int big5 = tabs().current();
    typeAtEnd("汉");
    const std::string page = pageText();
    edit("全选(&A)");
    edit("复制(&C)");
    // With nothing typed, this only moves the caret to the end, ending the whole-text selection so
    // the paste appends instead of replacing.
    typeAtEnd("");
    edit("粘贴(&V)");
    // Pasted within the Big5 page, every byte comes back, the bytes of no character included.
    EXPECT_EQ(pageText(), page + page);

    window->action("新建文件(&N)")->trigger();
    // The new page is in the code page: 中 gives D6 D0, 汉 gives BA BA, and the three bytes of no
    // character give four U+FFFD.
    edit("粘贴(&V)");
    const std::string replacement = platform::codepage::encode("\uFFFD");
    EXPECT_EQ(pageBytes(tabs().current()),
              "\xD6\xD0" + replacement + replacement + replacement + replacement + "\xBA\xBA")
        << "each byte of no character is U+FFFD; the escaped one shows as two";
    edit("全选(&A)");
    edit("复制(&C)");
    tabs().setCurrent(big5);
    // Selecting all first makes the paste replace the whole Big5 page with the GBK page's
    // characters.
    edit("全选(&A)");
    edit("粘贴(&V)");
    EXPECT_EQ(pageText(), "中\uFFFD\uFFFD\uFFFD\uFFFD汉");
    // Pasting does not change the page's encoding.
    EXPECT_EQ(program.store.textOf(big5).encoding(), Encoding::Big5);
}
