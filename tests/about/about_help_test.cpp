// AboutWindow and HelpWindow: their layout, their texts, the toolbar pictures HelpWindow
// repeats, and how both are shown and hidden.
#include "about/about_window.h"
#include "about/help_window.h"
#include "app/frame.h"
#include "support/app_fixture.h"

#include <QKeyEvent>
#include <QTest>

using testing_support::AppFixture;

namespace {

// aw() dereferences without a check, so tests assert the window exists first. hw() returns nullptr
// while no HelpWindow exists.
class AboutHelp : public AppFixture {
  protected:
    about::AboutWindow& aw() { return *about::aboutWindow(program); }
    about::HelpWindow* hw() {
        return window->findChild<about::HelpWindow*>("HelpWindow", Qt::FindDirectChildrenOnly);
    }
};

// Removes each allowed substring first, then looks for any ASCII letter; for example "MP3播放器" with
// {"MP3"} allowed gives false.
bool hasLatinLetter(const QString& text, const QStringList& allowed = {}) {
    QString rest = text;
    for (const QString& a : allowed)
        rest.remove(a);
    return std::any_of(rest.begin(), rest.end(),
                       [](QChar c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); });
}

TEST_F(AboutHelp, AboutWindowIsLoadedHiddenAndCutToItsPicture) {
    start();
    ASSERT_NE(about::aboutWindow(program), nullptr);
    EXPECT_FALSE(aw().isVisible());
    EXPECT_EQ(aw().windowTitle(), "关于—柯岚专用版记事本");
    EXPECT_TRUE(aw().windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_EQ(aw().size(), QSize(520, 330));
    EXPECT_EQ(aw().parentWidget(), window.get());
    const QRegion outline = aw().mask();
    // Points in the picture's magenta corners lie outside the mask, while the text panel and the
    // top-left tab lie inside.
    EXPECT_FALSE(outline.contains(QPoint(515, 5))); // magenta in the picture: outside
    EXPECT_FALSE(outline.contains(QPoint(380, 10)));
    EXPECT_TRUE(outline.contains(QPoint(260, 200))); // the text panel
    EXPECT_TRUE(outline.contains(QPoint(100, 15)));  // the tab at the top left
    const struct {
        QWidget* w;
        QRect place;
    } controls[] = {
        {aw().图形按钮1, {248, 45, 200, 40}},    {aw().图形按钮_关闭, {478, 50, 35, 35}},
        {aw().标签1, {245, 90, 262, 216}},       {aw().超级链接框1, {275, 282, 56, 12}},
        {aw().超级链接框2, {299, 294, 147, 12}},
    };
    // Each control's object name goes into the failure message, so a misplaced control is named.
    for (const auto& c : controls)
        EXPECT_EQ(c.w->geometry(), c.place) << c.w->objectName().toStdString();
}

TEST_F(AboutHelp, AboutText) {
    const QString text = about::aboutText();
    EXPECT_TRUE(text.startsWith("  首先欢迎使用本汀页本。\n"));
    const QStringList paragraphs = text.split('\n');
    // Because the text ends with a line break, split leaves an empty last element, which the loop
    // below skips.
    ASSERT_EQ(paragraphs.last(), ""); // every paragraph ends with a line break
    for (qsizetype i = 0; i + 1 < paragraphs.size(); ++i) {
        EXPECT_TRUE(paragraphs[i].startsWith("  ")) << paragraphs[i].toStdString();
        EXPECT_FALSE(hasLatinLetter(paragraphs[i])) << paragraphs[i].toStdString();
    }
    for (const char* topic : {"标签页", "记事本", "报时", "内存优化", "隐私", "插件", "问题"})
        EXPECT_TRUE(text.contains(topic)) << topic;
}

TEST_F(AboutHelp, AboutIsShownWhereItIsAndHiddenByItsButton) {
    start();
    const QPoint placed = aw().pos();
    // Triggered from the help menu and then from the tray menu, it still leaves exactly one
    // AboutWindow.
    window->action("关            于(&I)", window->menu("帮助(&H)"))->trigger();
    window->action("关            于(&I)", window->托盘菜单)->trigger();
    EXPECT_TRUE(aw().isVisible());
    EXPECT_EQ(window->findChildren<about::AboutWindow*>().size(), 1);
    aw().move(placed + QPoint(50, 50));
    window->action("关            于(&I)", window->menu("帮助(&H)"))->trigger();
    // Showing it again from the menu leaves it where the user moved it.
    EXPECT_EQ(aw().pos(), placed + QPoint(50, 50));
    aw().图形按钮_关闭->click();
    EXPECT_FALSE(aw().isVisible());
    // Hiding it keeps the same object, so aboutWindow still returns it.
    EXPECT_EQ(about::aboutWindow(program), &aw());
    // Escape hides it too, as it does every secondary window.
    window->button("图形按钮_关于")->click();
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&aw(), &esc);
    EXPECT_FALSE(aw().isVisible());
    EXPECT_EQ(about::aboutWindow(program), &aw());
    // The toolbar button centres it first.
    window->button("图形按钮_关于")->click();
    EXPECT_TRUE(aw().isVisible());
    // The toolbar button, unlike the menu, places its frame at the position centred over the main
    // window's frame.
    EXPECT_EQ(aw().frameGeometry().topLeft(),
              app::centredPosition(aw().frameGeometry(), window->frameGeometry()));
    // The links open the program's own page.
    EXPECT_TRUE(
        aw().超级链接框1->text().contains(QUrl::fromLocalFile(folder.path() + "/README.md").toString()));
}

TEST_F(AboutHelp, HelpRowsAndNote) {
    start();
    window->button("图形按钮_帮助")->click();
    about::HelpWindow* help = hw();
    ASSERT_TRUE(help);
    EXPECT_TRUE(help->isVisible());
    EXPECT_EQ(help->windowTitle(), "程序帮助");
    const char* texts[] = {"新建文本文件",
                           "打开文件,支持批量打开",
                           "保存当前编辑文件",
                           "剪切已选中的文本",
                           "复制已选中的文本",
                           "粘贴剪切板中的文本",
                           "MP3播放器",
                           "撤消操作",
                           "复制本页所有文字到剪切板",
                           "打印当前页",
                           "打开程序选项",
                           "打开程序帮助",
                           "打开关于窗口",
                           "关闭当前页",
                           "到最前页，右击以5页的速度向前翻动",
                           "到最后页, 右击以5页的速度向后翻动",
                           "打开日历",
                           "语言报时"};
    for (int i = 0; i < 18; ++i) {
        // The trace carries the 1-based row number, matching the widgets' names.
        SCOPED_TRACE(i + 1);
        // Eighteen rows in two columns of nine, 30 pixels apart. For example, i = 10 gives left
        // 191 and top 30.
        const int left = i < 9 ? 0 : 191;
        const int top = (i % 9) * 30;
        const auto* b = help->findChild<platform::PictureButton*>(QString("图形按钮%1").arg(i + 1));
        const auto* l = help->findChild<QLabel*>(QString("标签%1").arg(i + 1));
        ASSERT_TRUE(b && l);
        EXPECT_EQ(b->geometry(), QRect(left, top, 30, 30));
        // Labels start 33 pixels right of their button and are 158 wide, except rows 15 and 16,
        // which hold the long texts and are 200 wide.
        EXPECT_EQ(l->geometry(), QRect(left + 33, top, i == 14 || i == 15 ? 200 : 158, 30));
        EXPECT_EQ(l->text(), texts[i]);
        // The toolbar's own pictures, normal and hot.
        const auto* toolbar = window->button(about::kHelpRows[static_cast<std::size_t>(i)].toolbarButton);
        EXPECT_EQ(b->picture(), toolbar->picture());
        EXPECT_EQ(b->hotPicture(), toolbar->hotPicture());
        EXPECT_FALSE(b->picture().isEmpty());
        EXPECT_NE(b->picture(), b->hotPicture());
    }
    // Row 7 repeats the MP3 player button's picture.
    EXPECT_EQ(help->findChild<platform::PictureButton*>("图形按钮7")->picture(),
              window->button("图形按钮_MP3播放器")->picture());
    const QLabel* note = help->findChild<QLabel*>("标签19");
    ASSERT_TRUE(note);
    EXPECT_EQ(note->geometry(), QRect(6, 270, 424, 82));
    EXPECT_EQ(
        QString(about::kHelpNote),
        "\r\n  "
        "程序只支持打开编码格式为ANSI的文本文件，其他的编码格式会乱码！\r\n本程序支持设置为默认的文本打开"
        "程序，支持拖入打开文件。由于文本的大小不同，打开的速度也不同，但是一次尽量不要打开太多，最好不要超过"
        "200-"
        "500个，过多的话就会造成程序卡死。\r\n  "
        "但是，我会尽量优化程序打开文件的方式，以减少程序的内存占用！");
    // The label shows the note with its "\r\n" line breaks turned into "\n".
    EXPECT_EQ(note->text(), QString(about::kHelpNote).replace("\r\n", "\n"));
    for (const QLabel* l : help->findChildren<QLabel*>())
        EXPECT_FALSE(hasLatinLetter(l->text(), {"MP3", "ANSI"})) << l->text().toStdString();
}

TEST_F(AboutHelp, HelpIsOneWindowDestroyedWhenClosed) {
    start();
    window->action("程  序  帮  助(&H)")->trigger();
    about::HelpWindow* first = hw();
    ASSERT_TRUE(first);
    window->button("图形按钮_帮助")->click();
    EXPECT_EQ(hw(), first);
    EXPECT_EQ(window->findChildren<about::HelpWindow*>().size(), 1);
    QPointer<about::HelpWindow> watched = first;
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(first, &esc);
    // Escape schedules the deletion, and processing the deferred deletes carries it out, so the
    // QPointer becomes null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(watched.isNull());
    window->button("图形按钮_帮助")->click(); // created afresh
    ASSERT_TRUE(hw());
    EXPECT_TRUE(hw()->isVisible());
    // Clicking a help button does nothing.
    hw()->findChild<platform::PictureButton*>("图形按钮1")->click();
    // The help window's buttons are pictures only; clicking one leaves the single starting page.
    EXPECT_EQ(tabs().count(), 1);
}

} // namespace
