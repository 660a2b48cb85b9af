// The list of every match in every page: what each line shows, how a line leads to its match,
// and the limit on what is listed.
#include "find/find_fixture.h"
#include "find/find_results.h"

#include <QTest>

using testing_support::FindFixture;

namespace {

// Opens the find window, fills it, presses the all-pages button and returns the results window
// held by finder().
class FindResults : public FindFixture {
  protected:
    find::FindResultsWindow& searchAll(const Fields& fields) {
        find::FindWindow& w = openFind();
        fill(w, fields);
        click(w.按钮_在所有页面中查找);
        auto* results = qobject_cast<find::FindResultsWindow*>(finder().resultsWindow.data());
        EXPECT_NE(results, nullptr);
        return *results;
    }
    // show writes to the current tab, so this fills the page that the new-file action made
    // current.
    void newPage(const std::string& bytes, platform::Encoding encoding = platform::Encoding::CodePage) {
        window->action("新建文件(&N)")->trigger();
        show(bytes, encoding);
    }
    // Reads the display text of one cell. Column 0 holds the page's tip, column 1 the line number,
    // and column 2 the shown line.
    static QString cell(find::FindResultsWindow& r, int row, int column) {
        return r.model->data(r.model->index(row, column), Qt::DisplayRole).toString();
    }
};

} // namespace

TEST_F(FindResults, ListsEveryMatchOfEveryPageOneALine) {
    show("cat\r\nno\r\na cat\x80"
         "and a CAT");
    newPage("\xe4\xb8\xad\rx cat\n", platform::Encoding::Utf8);
    newPage("nothing");
    find::FindResultsWindow& r = searchAll({"cat"});
    EXPECT_EQ(r.windowTitle(), "查找结果");
    EXPECT_EQ(r.parentWidget(), window.get());
    EXPECT_EQ(r.windowType(), Qt::Dialog);
    EXPECT_EQ(r.标签_摘要->text(), "“cat”共 4 处");
    EXPECT_EQ(reported(), "共找到 4 处");
    const struct {
        int page;
        const char* line;
        const char* before;
        const char* matched;
        const char* after;
    } rows[] = {
        {0, "1", "", "cat", ""},
        {0, "3", "a ", "cat", "x80and a CAT"},
        {0, "3", "a catx80and a ", "CAT", ""},
        {1, "2", "x ", "cat", ""},
    };
    ASSERT_EQ(r.model->rowCount(), 4);
    for (int i = 0; i < 4; ++i) {
        const find::Hit& hit = r.model->hit(i);
        EXPECT_EQ(cell(r, i, 0), app::tipOf(program, rows[i].page)) << i;
        EXPECT_EQ(cell(r, i, 1), rows[i].line) << i;
        EXPECT_EQ(hit.before, rows[i].before) << i;
        EXPECT_EQ(hit.matched, rows[i].matched) << i;
        EXPECT_EQ(hit.after, rows[i].after) << i;
        // The third column must be the three parts of the hit joined in order.
        EXPECT_EQ(cell(r, i, 2), hit.before + hit.matched + hit.after) << i;
    }
}

// Row 0 leads to page 0 with 4-7 selected. Row 1 leads to page 1 with 5-8 selected, where "two"
// and CR LF take positions 0-4.
TEST_F(FindResults, ADoubleClickOrEnterShowsThePageWithTheMatchSelected) {
    show("one cat");
    newPage("two\r\ncats");
    newPage("three");
    find::FindResultsWindow& r = searchAll({"cat"});
    ASSERT_EQ(r.model->rowCount(), 2);
    QTreeView& list = *r.列表_结果;
    const QRect row0 = list.visualRect(r.model->index(0, 2));
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, row0.center());
    QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, row0.center());
    EXPECT_EQ(tabs().current(), 0);
    EXPECT_EQ(selection(), std::make_pair(4L, 7L));
    list.setCurrentIndex(r.model->index(1, 0));
    QTest::keyClick(&list, Qt::Key_Return);
    EXPECT_EQ(tabs().current(), 1);
    EXPECT_EQ(selection(), std::make_pair(5L, 8L));
    // A page closed since: said so, nothing else happens.
    answer({platform::Answer::No}); // not saved
    window->action("关闭本页(&W)", window->标签选项)->trigger();
    list.setCurrentIndex(r.model->index(1, 0));
    QTest::keyClick(&list, Qt::Key_Return);
    EXPECT_EQ(statusMessage(), "这一处所在的页面已经关闭");
}

TEST_F(FindResults, TheFirstTenThousandMatchesAreListedAndTheRestCounted) {
    std::string text;
    for (int i = 0; i < 10'050; ++i)
        text += "x\n";
    show(text);
    find::FindResultsWindow& r = searchAll({"x"});
    EXPECT_EQ(r.model->rowCount(), 10'000);
    EXPECT_EQ(r.model->hit(9'999).line, 10'000);
    EXPECT_EQ(r.标签_摘要->text(), "“x”共 10050 处，列出前 10000 处，其余 50 处未列出");
}

// shownText writes each byte of no character as x followed by uppercase hex, including both bytes
// of an incomplete sequence. A tab becomes a space, a zero byte becomes U+2400, and each line end
// (CR LF counting as one) becomes U+21B5.
TEST_F(FindResults, LinesAreShownAsTheEditBoxShowsThem) {
    const struct {
        std::string text;
        QString shown;
    } cases[] = {
        {"a\x80"
         "b\xff",
         "ax80bxFF"},
        {"\xe4\xb8\xad\t!", "中 !"},
        {std::string("a\0b", 3), "a\u2400b"},
        {"a\r\nb\rc\nd", "a\u21b5b\u21b5c\u21b5d"},
        {"\xe4\xb8", "xE4xB8"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(find::shownText(c.text), c.shown) << c.text;
    // A long line is shown around the match, never whole.
    show(std::string(100'000, 'a') + "needle" + std::string(100'000, 'b'));
    find::FindResultsWindow& r = searchAll({"needle"});
    ASSERT_EQ(r.model->rowCount(), 1);
    EXPECT_EQ(r.model->hit(0).before, QString(160, 'a'));
    EXPECT_EQ(r.model->hit(0).after, QString(160, 'b'));
}
