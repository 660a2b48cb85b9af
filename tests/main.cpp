// One QApplication for every test; widget tests run on the offscreen platform.
#include "platform/text/edit_box.h"

#include <QApplication>
#include <QFont>
#include <QTemporaryDir>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    platform::installPlainAccessibilityForEditBoxes();
    // The recovery folder of every window made by a test is in a folder of the run's own,
    // never in the user's; fixtures that start windows give each test a folder of its own.
    QTemporaryDir state;
    qputenv("XDG_STATE_HOME", state.path().toLocal8Bit());
    QApplication application(argc, argv);
    Q_INIT_RESOURCE(assets);
    QFont::insertSubstitution("微软雅黑", "WenQuanYi Micro Hei");
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
