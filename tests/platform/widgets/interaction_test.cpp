#include "platform/widgets/interaction.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <gtest/gtest.h>

TEST(Interaction, FilterPairsBecomeQtNameFilters) {
    EXPECT_EQ(platform::qtNameFilters("文本文件(*.txt)|*.txt|配置文件(*.ini)|*.ini|所有文件(*.*)|*.*|"),
              QStringList({"文本文件(*.txt)", "配置文件(*.ini)", "所有文件(*.*)"}));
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
