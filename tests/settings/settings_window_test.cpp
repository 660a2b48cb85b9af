// SettingsWindow: page colours, the copy to every page, the interval, the opacity, and the
// settings file written the moment a setting changes.
#include "settings/settings_window.h"
#include "support/app_fixture.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>

using testing_support::AppFixture;

namespace {

std::string g(const char* utf8) {
    return platform::codepage::fromQString(QString::fromUtf8(utf8));
}

class SettingsWindowTest : public AppFixture {
  protected:
    settings::SettingsWindow& sw() { return *settings::settingsWindow(program); }
    std::string settingsBytes() { return bytesOf(folder.path() + "/ConfigQdx.INI"); }
    void newPage() { window->action("新建文件(&N)")->trigger(); }
    void open() { window->action("选      项(&X)")->trigger(); }
    // Chooses a colour in the dialog a picker opens.
    void pick(settings::ColourPicker* picker, long colour) {
        ui.colours.push_back(settings::toQColor(colour));
        picker->click();
    }
};

TEST_F(SettingsWindowTest, LoadedHiddenAtStartAndOnlyHiddenByClosing) {
    start();
    ASSERT_NE(settings::settingsWindow(program), nullptr);
    EXPECT_FALSE(sw().isVisible());
    EXPECT_EQ(sw().windowTitle(), "程序设置");
    EXPECT_EQ(sw().parentWidget(), window.get()); // owned: stays above MainWindow
    EXPECT_EQ(sw().组合框1->currentText(), "30");
    EXPECT_FALSE(sw().选择框_默认记事本->isChecked());
    EXPECT_EQ(sw().滑块条1->value(), 1);

    open();
    EXPECT_TRUE(sw().isVisible());
    sw().组合框1->setEditText("45");
    EXPECT_TRUE(sw().close() == false); // the close is refused ...
    EXPECT_FALSE(sw().isVisible());     // ... and the window hidden
    open();
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&sw(), &esc);
    EXPECT_FALSE(sw().isVisible());
    EXPECT_EQ(settings::settingsWindow(program), &sw());
    EXPECT_EQ(sw().组合框1->currentText(), "45"); // controls keep their state
}

TEST_F(SettingsWindowTest, OpeningShowsTheEditBoxColours) {
    start();
    editBox().setColours(0x112233, 0x445566);
    window->button("图形按钮_设置")->click();
    EXPECT_TRUE(sw().isVisible());
    EXPECT_EQ(sw().颜色选择器->colour(), 0x112233);
    EXPECT_EQ(sw().颜色选择器_前景色->colour(), 0x445566);
}

TEST_F(SettingsWindowTest, EqualColoursAreRefused) {
    start();
    newPage();
    open();
    const std::vector<std::string> before = program.store.pageColors;
    // Background set to the text colour, then text colour set to the background.
    for (bool background : {true, false}) {
        SCOPED_TRACE(background ? "background" : "text colour");
        settings::ColourPicker* changed = background ? sw().颜色选择器 : sw().颜色选择器_前景色;
        settings::ColourPicker* other = background ? sw().颜色选择器_前景色 : sw().颜色选择器;
        answer({platform::Answer::Ok});
        pick(changed, other->colour());
        ASSERT_FALSE(ui.messages().empty());
        EXPECT_EQ(ui.messages().back().text, "如果前景色和背景色相同的话，阅读就没有意义了！");
        EXPECT_EQ(ui.messages().back().title, "错误！");
        EXPECT_EQ(ui.messages().back().icon, platform::Icon::Information);
        EXPECT_EQ(changed->colour(), background ? editBox().background() : editBox().foreground());
        EXPECT_EQ(program.store.pageColors, before);
        EXPECT_NE(editBox().background(), editBox().foreground());
    }
    EXPECT_TRUE(window->isTopmost()); // given back after the message
}

TEST_F(SettingsWindowTest, AColourChangeTouchesOnlyTheCurrentPage) {
    start();
    for (int i = 0; i < 4; ++i)
        newPage(); // tabs 0..4
    tabs().setCurrent(3);
    open();
    const std::vector<std::string> before = program.store.pageColors;
    pick(sw().颜色选择器, 0x00FF00);
    pick(sw().颜色选择器_前景色, 0x0000FF);
    for (std::size_t k = 0; k < before.size(); ++k) {
        if (k == 2)
            EXPECT_EQ(program.store.pageColors[k], g("65280；255")) << "element 3";
        else
            EXPECT_EQ(program.store.pageColors[k], before[k]) << "element " << k + 1;
    }
    EXPECT_EQ(editBox().background(), 0x00FF00);
    EXPECT_EQ(editBox().foreground(), 0x0000FF);
    // The pickers follow the page shown while the window is open.
    tabs().setCurrent(1);
    EXPECT_EQ(sw().颜色选择器->colour(), editBox().background());
    EXPECT_NE(sw().颜色选择器->colour(), 0x00FF00);
    tabs().setCurrent(3);
    EXPECT_EQ(editBox().background(), 0x00FF00);
    EXPECT_EQ(sw().颜色选择器_前景色->colour(), 0x0000FF);

    // The first page keeps its pair in firstPageColors.
    tabs().setCurrent(0);
    pick(sw().颜色选择器, 0x123456);
    EXPECT_EQ(program.store.firstPageColors[0], 0x123456);
    EXPECT_EQ(program.store.pageColors[2], g("65280；255"));
}

TEST_F(SettingsWindowTest, PickersStayWhileHidden) {
    start();
    newPage();
    const long shown = 0x010203;
    open();
    sw().颜色选择器->setColour(shown);
    sw().hide();
    tabs().setCurrent(0);
    EXPECT_EQ(sw().颜色选择器->colour(), shown);
}

TEST_F(SettingsWindowTest, CopyToAllPages) {
    start();
    for (int i = 0; i < 4; ++i)
        newPage(); // five pages
    tabs().setCurrent(2);
    open();
    pick(sw().颜色选择器, 0xABCDEF);
    answer({platform::Answer::Ok});
    sw().选择框_所有->click();
    ASSERT_EQ(ui.messages().size(), 1u);
    EXPECT_EQ(ui.messages()[0].text, "所有窗口使用本页属性完毕！");
    EXPECT_EQ(ui.messages()[0].title, "信息");
    const std::string pair = app::colourPairText(0xABCDEF, editBox().foreground());
    for (const std::string& c : program.store.pageColors)
        EXPECT_EQ(c, pair);
    EXPECT_EQ(program.store.firstPageColors[0], 0xABCDEF);
    EXPECT_EQ(program.store.firstPageColors[1], editBox().foreground());
    // Unchecking does nothing; checking again copies again.
    sw().选择框_所有->click();
    EXPECT_EQ(ui.messages().size(), 1u);
    answer({platform::Answer::Ok});
    sw().选择框_所有->click();
    EXPECT_EQ(ui.messages().size(), 2u);
}

TEST_F(SettingsWindowTest, IntervalTextsSetTheTimerAndAreWritten) {
    start();
    // Each text is put in over a stored 120 minutes. Less than a minute counts as one minute
    // and the longest period is the timer's: the box says so. What is not a number is refused
    // and the box shows what is stored again.
    const struct {
        const char* text;
        int period;
        const char* shown;
    } cases[] = {
        {"1.5", 90000, "1.5"},
        {"abc", 7200000, "120"},
        {"-5", 7200000, "120"},
        {"１０", 600000, "１０"},
        {"0.5分", 7200000, "120"},
        {"0.05", 60000, "1"},
        {"0", 0, "0"},
        {"1", 60000, "1"},
        {" 45 ", 2700000, " 45 "},
        {"5x", 7200000, "120"},
        {"1e3", 7200000, "120"},
        {".5", 60000, "1"},
        {"99999999", 2147483647, "35791.39411667"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        sw().组合框1->setEditText("120");
        sw().组合框1->setEditText(QString::fromUtf8(c.text));
        EXPECT_EQ(window->时钟_自动报时->period(), c.period);
        EXPECT_EQ(window->时钟_自动报时->isRunning(), c.period > 0);
        EXPECT_EQ(settingsBytes(), g("[程序设置]\r\n报时时间=") + std::to_string(c.period) + "\r\n");
        EXPECT_EQ(sw().组合框1->currentText(), QString::fromUtf8(c.shown));
    }
    // Typed key by key, a fraction of a minute ends as one minute.
    sw().组合框1->lineEdit()->clear();
    QTest::keyClicks(sw().组合框1->lineEdit(), "0.05");
    EXPECT_EQ(window->时钟_自动报时->period(), 60000);
    EXPECT_EQ(sw().组合框1->currentText(), "1");
    // Picking from the list, and typing.
    sw().组合框1->setCurrentIndex(7);
    EXPECT_EQ(sw().组合框1->currentText(), "120");
    EXPECT_EQ(window->时钟_自动报时->period(), 7200000);
    sw().组合框1->lineEdit()->clear();
    QTest::keyClicks(sw().组合框1->lineEdit(), "20");
    EXPECT_EQ(window->时钟_自动报时->period(), 1200000);
    // Select all, type 5: five minutes, not the 50 of the list. The list completes only what
    // is typed into the focused box.
    sw().show();
    sw().activateWindow();
    sw().组合框1->lineEdit()->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return sw().组合框1->lineEdit()->hasFocus(); }, 2000));
    sw().组合框1->lineEdit()->selectAll();
    QTest::keyClicks(sw().组合框1->lineEdit(), "5");
    EXPECT_EQ(sw().组合框1->currentText(), "5");
    EXPECT_EQ(window->时钟_自动报时->period(), 300000);
}

// Typed key by key into the focused box, as a user would: a refused key brings the stored
// value back, selected, so the next key starts afresh; an emptied box shows it again once
// editing ends.
TEST_F(SettingsWindowTest, IntervalTypingIsRefusedInPlace) {
    start();
    open();
    QLineEdit& box = *sw().组合框1->lineEdit();
    sw().activateWindow();
    box.setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return box.hasFocus(); }, 2000));
    const struct {
        const char* keys;
        int period;
        const char* shown;
    } cases[] = {
        {"abc", 1800000, "30"}, // every key refused
        {"-5", 300000, "5"},    // the sign refused, the digit typed afresh
        {"7x", 420000, "7"},
        {"12", 720000, "12"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        sw().组合框1->setEditText("30");
        box.selectAll();
        QTest::keyClicks(&box, c.keys);
        EXPECT_EQ(box.text(), c.shown);
        EXPECT_EQ(window->时钟_自动报时->period(), c.period);
    }
    // Emptied: nothing is stored until editing ends, by Enter or by closing the window; then
    // the box shows what is stored.
    for (bool byClosing : {false, true}) {
        SCOPED_TRACE(byClosing ? "closed" : "Enter");
        box.selectAll();
        QTest::keyClick(&box, Qt::Key_Backspace);
        EXPECT_EQ(box.text(), "");
        EXPECT_EQ(window->时钟_自动报时->period(), 720000);
        if (byClosing)
            sw().close();
        else
            QTest::keyClick(&box, Qt::Key_Return);
        EXPECT_EQ(box.text(), "12");
        EXPECT_EQ(settingsBytes(), g("[程序设置]\r\n报时时间=720000\r\n"));
    }
}

TEST_F(SettingsWindowTest, MinutesAreShownWithThirteenDigitsAndNoTrailingZeros) {
    const struct {
        int period;
        const char* shown;
    } cases[] = {
        {1800000, "30"},           {90000, "1.5"}, {0, "0"}, {7200000, "120"}, {100, "0.001666666666667"},
        {60001, "1.000016666667"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(settings::minutesText(c.period), c.shown) << c.period;
}

TEST_F(SettingsWindowTest, SavedIntervalIsShownAtStart) {
    const struct {
        const char* value;
        int period;
        const char* shown;
    } cases[] = {{"90000", 90000, "1.5"}, {"1", 60000, "1"}, {"0", 0, "0"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        writeSettings(g("[程序设置]\r\n报时时间=") + c.value + "\r\n");
        start();
        EXPECT_EQ(sw().组合框1->currentText(), c.shown);
        EXPECT_EQ(window->时钟_自动报时->period(), c.period);
        window.reset();
    }
}

TEST_F(SettingsWindowTest, SliderSetsBothWindowsAndWritesAtOnce) {
    start();
    const struct {
        int position;
        int opacity;
    } cases[] = {{100, 155}, {1, 254}, {50, 205}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.position);
        sw().滑块条1->setValue(c.position);
        EXPECT_NEAR(window->windowOpacity(), c.opacity / 255.0, 0.002);
        EXPECT_NEAR(sw().windowOpacity(), c.opacity / 255.0, 0.002);
        EXPECT_EQ(settingsBytes(), g("[程序设置]\r\n程序透明度=") + std::to_string(c.opacity) + "\r\n");
    }
    // The keyboard moves it too; the right end is as far as it goes.
    sw().滑块条1->setFocus();
    QTest::keyClick(sw().滑块条1, Qt::Key_End);
    EXPECT_EQ(settingsBytes(), g("[程序设置]\r\n程序透明度=155\r\n"));
}

TEST_F(SettingsWindowTest, SavedOpacityAtStart) {
    const struct {
        const char* value;
        int position;
        double opacity; // of the settings window
    } cases[] = {
        // Kept within the slider's range, 155 to 254.
        {"200", 55, 200 / 255.0},  {"0", 100, 155 / 255.0}, {"255", 1, 254 / 255.0},
        {"100", 100, 155 / 255.0}, {"300", 1, 254 / 255.0}, {"abc", 100, 155 / 255.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        writeSettings(g("[程序设置]\r\n程序透明度=") + c.value + "\r\n");
        start();
        EXPECT_EQ(sw().滑块条1->value(), c.position);
        EXPECT_NEAR(sw().windowOpacity(), c.opacity, 0.002);
        window.reset();
    }
}

TEST_F(SettingsWindowTest, NoEnglishText) {
    start();
    QStringList texts{sw().windowTitle()};
    for (auto* l : sw().findChildren<QLabel*>())
        texts << l->text();
    for (auto* b : sw().findChildren<QAbstractButton*>())
        texts << b->text();
    for (int i = 0; i < sw().组合框1->count(); ++i)
        texts << sw().组合框1->itemText(i);
    for (const QString& t : texts)
        for (QChar c : t)
            EXPECT_FALSE((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) << t.toStdString();
}

} // namespace
