// UTF-8 files as pages of their own encoding beside the code-page pages.
#include "platform/text/clipboard.h"
#include "support/app_fixture.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

using platform::Encoding;
using testing_support::AppFixture;

namespace {

class Utf8Pages : public testing_support::DocumentFixture {
  protected:
    void menu(const char* caption) { window->action(caption, window->menu("编辑(&B)"))->trigger(); }
    void save() { window->action("保存文件(&S)")->trigger(); }
};

const std::string kUtf8 =
    "\xef\xbb\xbf\xe4\xb8\xad\xe6\x96\x87\r\nline\n\x80"; // BOM, 中文, mixed ends, a stray byte
const std::string kGbk = "\xd6\xd0\xce\xc4\r\n";          // 中文

} // namespace

TEST_F(Utf8Pages, EachPageShowsItsCharactersAndSavesInItsOwnEncoding) {
    const QString u = file("u.txt", kUtf8), g = file("g.txt", kGbk);
    openChosen({u, g});
    EXPECT_EQ(window->encodingPane->text(), "GBK");
    tabs().setCurrent(0);
    EXPECT_EQ(window->encodingPane->text(), "UTF-8");
    EXPECT_EQ(pane(1), "标题:u.txt") << "the three panes keep their texts";
    EXPECT_TRUE(QString::fromUtf8(editBox().utf8().c_str()).contains("中文"));

    // Unedited, both files come back byte for byte; typed Chinese is written in each encoding.
    save();
    EXPECT_EQ(bytesOf(u), kUtf8);
    type("汉");
    save();
    EXPECT_EQ(bytesOf(u), "\xe6\xb1\x89" + kUtf8);
    tabs().setCurrent(1);
    type("汉");
    save();
    EXPECT_EQ(bytesOf(g), "\xba\xba" + kGbk);
}

TEST_F(Utf8Pages, PastingBetweenEncodingsCarriesTheCharacters) {
    // 中 and a byte of no character in each; the byte-order mark makes the first one UTF-8.
    const std::string bom = "\xef\xbb\xbf";
    openChosen({file("u.txt", bom + "\xe4\xb8\xad\x80"), file("g.txt", "\xd6\xd0\x80")});
    ASSERT_EQ(program.store.textOf(0).encoding(), Encoding::Utf8);
    const struct {
        const char* what;
        int from, to;
        std::string pasted; // what the target page's bytes gain at its start
    } cases[] = {
        {"UTF-8 to GBK", 0, 1, gbk(QChar(0xFEFF) + QString("中") + QChar(0xFFFD))},
        {"GBK to UTF-8", 1, 0,
         bom + "\xe4\xb8\xad\xef\xbf\xbd"
               "\xe4\xb8\xad\xef\xbf\xbd"},
        {"UTF-8 to UTF-8 keeps every byte", 0, 0,
         bom +
             "\xe4\xb8\xad\xef\xbf\xbd"
             "\xe4\xb8\xad\xef\xbf\xbd" +
             bom + "\xe4\xb8\xad\x80"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        tabs().setCurrent(c.from);
        const std::string source = pageBytes(c.from);
        menu("全选(&A)");
        menu("复制(&C)");
        tabs().setCurrent(c.to);
        const std::string before = pageBytes(c.to);
        editBox().SendScintilla(QsciScintillaBase::SCI_SETEMPTYSELECTION, 0UL);
        menu("粘贴(&V)");
        const std::string after = pageBytes(c.to);
        ASSERT_GE(after.size(), before.size());
        const std::string gained = after.substr(0, after.size() - before.size());
        EXPECT_EQ(gained, c.pasted);
        EXPECT_EQ(after.substr(gained.size()), before);
    }
}

TEST_F(Utf8Pages, ShortTextsValidInBothEncodingsOpenInTheOneTheyWereSavedIn) {
    // 鲁迅 in GBK is also valid UTF-8 ("³Ѹ"); café in UTF-8 is also two bytes of GB2312.
    const std::string note = gbk("鲁迅\r\n"), word = "caf\xc3\xa9\r\n";
    const QString n = file("n.txt", note), w = file("w.txt", word);
    openChosen({n, w});
    EXPECT_EQ(window->encodingPane->text(), "UTF-8");
    EXPECT_EQ(editBox().utf8(), word);
    tabs().setCurrent(0);
    EXPECT_EQ(window->encodingPane->text(), "GBK");
    EXPECT_EQ(editBox().utf8(), "鲁迅\r\n");

    save();
    EXPECT_EQ(bytesOf(n), note) << "back byte for byte";
    type("汉");
    save();
    EXPECT_EQ(bytesOf(n), "\xba\xba" + note) << "typing goes on in GBK";
}
