#include "platform/widgets/interaction.h"

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

TEST(Interaction, FilterPairsBecomeQtNameFilters) {
    // Every pattern of a pair reaches Qt, in the description's parentheses, where Qt reads them.
    EXPECT_EQ(platform::qtNameFilters("文本文件(*.txt)|*.txt;*.TXT|配置文件(*.ini)|*.ini|所有文件(*.*)|*.*|"),
              QStringList({"文本文件(*.txt *.TXT)", "配置文件(*.ini)", "所有文件(*)"}));
    // A description without its patterns gets them; several patterns are separated by ";".
    EXPECT_EQ(platform::qtNameFilters("MP3|*.mp3;*.MP3|"), QStringList({"MP3 (*.mp3 *.MP3)"}));
    EXPECT_EQ(platform::qtNameFilters(""), QStringList());
    EXPECT_EQ(platform::qtNameFilters("dangling"), QStringList()) << "a description without a pattern is no pair";
}

// Message boxes keep the size they are laid out at, and offer no maximise button.
TEST(Interaction, MessageBoxesHaveAFixedSize) {
    platform::QtInteraction ui;
    bool seen = false;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        seen = true;
        EXPECT_EQ(box->minimumSize(), box->maximumSize());
        EXPECT_EQ(box->minimumSize(), box->size());
        EXPECT_FALSE(box->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
        box->accept();
    });
    ui.message(nullptr, {"一条很长的消息，用来看看消息框的大小\r\n第二行", "标题", platform::Buttons::YesNo,
                         platform::Icon::Question});
    EXPECT_TRUE(seen);
}

TEST(Interaction, TheFilterGivesTheExtensionOfATypedName) {
    const struct {
        const char* filter;
        const char* suffix;
    } cases[] = {
        {"文本文件(*.txt *.TXT)", "txt"}, {"配置文件(*.ini)", "ini"}, {"所有文件(*)", ""},
        {"MP3 (*.mp3 *.MP3)", "mp3"},     {"任意(*.t?t)", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::filterSuffix(QString::fromUtf8(c.filter)), c.suffix) << c.filter;
}

namespace {

// Qt's own save dialog, answered by typing a name (and choosing a filter) as a user would.
class SaveDialog : public ::testing::Test {
  protected:
    class Shown : public platform::QtInteraction {
      public:
        using platform::QtInteraction::showFileDialog;
    };
    QStringList save(const QString& typed, int filterIndex, int chosenFilter = -1) {
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!dialog) {
                ADD_FAILURE() << "no dialog";
                return;
            }
            if (chosenFilter >= 0) {
                auto* types = dialog->findChild<QComboBox*>("fileTypeCombo");
                types->setCurrentIndex(chosenFilter); // what picking from the list raises
                emit types->activated(chosenFilter);
                emit types->textActivated(types->currentText());
            }
            dialog->findChild<QLineEdit*>("fileNameEdit")->setText(typed);
            QMetaObject::invokeMethod(dialog, "accept"); // as its 保存 button does
        });
        return ui.showFileDialog(nullptr, {platform::FileDialogKind::Save, "保存", kFilter, filterIndex,
                                           folder.path(), QString()});
    }
    const QString kFilter = "文本文件(*.txt)|*.txt;*.TXT|配置文件(*.ini)|*.ini;*.INI|所有文件(*.*)|*.*|";
    QTemporaryDir folder;
    Shown ui;
};

} // namespace

// A name typed without an extension gets the chosen filter's; a name with one keeps it.
TEST_F(SaveDialog, ANameWithoutAnExtensionGetsTheFiltersOne) {
    const struct {
        const char* typed;
        int filterIndex;
        int chosenFilter; // chosen in the dialog; -1: left as it opened
        const char* saved;
    } cases[] = {
        {"note", 1, -1, "note.txt"}, {"note.md", 1, -1, "note.md"}, {"setup", 2, -1, "setup.ini"},
        {"README", 3, -1, "README"}, {"note", 3, 0, "note.txt"},    {"note", 1, 2, "note"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        const QStringList chosen = save(c.typed, c.filterIndex, c.chosenFilter);
        EXPECT_EQ(chosen, QStringList{folder.path() + "/" + c.saved});
    }
}
