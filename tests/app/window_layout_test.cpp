// The secondary windows' controls lie whole inside the boxes drawn for them, the swatches show
// the keyboard focus, and no menu item shares its accelerator with another of its menu.
#include "about/about_window.h"
#include "player/player_window.h"
#include "settings/colour_picker.h"
#include "settings/settings_window.h"
#include "support/app_fixture.h"

#include <QRegularExpression>
#include <QSlider>
#include <QTest>
#include <set>

using testing_support::AppFixture;

namespace {

class WindowLayout : public AppFixture {
  protected:
    void SetUp() override { start(); }
    QWidget* secondary(const char* name) {
        return window->findChild<QWidget*>(name, Qt::FindDirectChildrenOnly);
    }
};

TEST_F(WindowLayout, ControlsLieWholeInsideTheirBoxes) {
    window->action("选      项(&X)")->trigger();
    window->button("图形按钮_帮助")->click();
    QWidget* settingsWindow = secondary("SettingsWindow");
    QWidget* help = secondary("HelpWindow");
    about::AboutWindow* about = about::aboutWindow(program);
    ASSERT_TRUE(settingsWindow && help && about);
    // The About picture's text box: its dark inside runs from 239 to 509 across and ends at 311.
    const QRect aboutBox(239, 88, 271, 224);
    const struct {
        const char* name;
        QWidget* control;
        QRect box;
    } cases[] = {
        {"opacity slider", settingsWindow->findChild<QSlider*>("滑块条1"),
         settingsWindow->rect().adjusted(1, 0, -1, 0)},
        {"help note", help->findChild<QWidget*>("标签19"), help->rect().adjusted(4, 0, -4, 0)},
        {"About text", about->标签1, aboutBox},
        {"About first link", about->超级链接框1, aboutBox},
        {"About second link", about->超级链接框2, aboutBox},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(c.control, nullptr);
        EXPECT_TRUE(c.box.contains(c.control->geometry()))
            << c.control->geometry().x() << "," << c.control->geometry().y() << " " << c.control->width()
            << "x" << c.control->height();
    }
    // Each link is as tall as the contact line it ends.
    EXPECT_EQ(about->超级链接框1->height(), about->超级链接框2->height());
    EXPECT_GE(about->超级链接框2->height(), about->超级链接框2->fontMetrics().height());
}

TEST_F(WindowLayout, ColourSwatchesShowTheKeyboardFocus) {
    window->action("选      项(&X)")->trigger();
    auto* s = static_cast<settings::SettingsWindow*>(secondary("SettingsWindow"));
    ASSERT_NE(s, nullptr);
    for (settings::ColourPicker* swatch : {s->颜色选择器, s->颜色选择器_前景色}) {
        SCOPED_TRACE(swatch->objectName().toStdString());
        s->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(s));
        swatch->clearFocus();
        const QImage without = swatch->grab().toImage();
        swatch->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(swatch->hasFocus());
        EXPECT_NE(swatch->grab().toImage(), without);
    }
}

// The meter's groove is drawn only while the meter is in it.
TEST_F(WindowLayout, ThePlayersEmptyMeterGrooveIsNotShown) {
    player::showPlayerWindow(program);
    player::PlayerWindow* w = player::openPlayerWindow(program);
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->图形按钮_频率->isHidden());
    const QImage shown = w->grab().toImage();
    const QRect groove = w->图形按钮_频率->geometry().adjusted(-2, -2, 2, 2);
    const QColor panel = shown.pixelColor(groove.left() - 2, groove.center().y());
    for (int x = groove.left(); x <= groove.right(); ++x)
        for (int y = groove.top(); y <= groove.bottom(); ++y)
            ASSERT_EQ(shown.pixelColor(x, y), panel) << x << "," << y;
}

// Qt cycles between items that share an accelerator instead of choosing one.
TEST_F(WindowLayout, TheTabMenuGivesEachAcceleratorToOneItem) {
    std::set<QString> keys;
    for (QAction* a : window->标签选项->actions()) {
        const QRegularExpressionMatch m = QRegularExpression("&(.)").match(a->text());
        if (!m.hasMatch()) continue;
        EXPECT_TRUE(keys.insert(m.captured(1).toUpper()).second) << a->text().toStdString();
    }
}

} // namespace
