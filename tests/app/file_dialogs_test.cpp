// Where the file dialogs start: the folder of the shown page's file, else the folder last used
// in a file dialog, else the home folder; never the program's folder.
#include "player/player_window.h"
#include "support/app_fixture.h"

#include <QDir>

using testing_support::AppFixture;

namespace {

// SetUp makes home, a and b under the test folder and points HOME at home, so the home case can be
// told apart from the test folder; TearDown puts HOME back and drops temp.
class FileDialogs : public AppFixture {
  protected:
    void SetUp() override {
        home_ = qgetenv("HOME");
        ASSERT_TRUE(QDir(folder.path()).mkpath("home"));
        ASSERT_TRUE(QDir(folder.path()).mkpath("a"));
        ASSERT_TRUE(QDir(folder.path()).mkpath("b"));
        qputenv("HOME", QFile::encodeName(folder.path() + "/home"));
        qputenv("temp", folder.path().toLocal8Bit());
    }
    void TearDown() override {
        qputenv("HOME", home_);
        qunsetenv("temp");
        AppFixture::TearDown();
    }
    QString at(const char* sub) { return folder.path() + "/" + sub; }
    // The folder that the last file dialog was asked to start in.
    QString startedIn() { return ui.asked.back().file.directory; }
    QByteArray home_;
};

} // namespace

// The cases run in order and build on each other. Opening inB starts in a because inA is shown at
// that point, and the next dialog then starts in b, where inB lies.
TEST_F(FileDialogs, StartInTheShownPagesFolderElseTheLastUsedElseHome) {
    start(); // the program's folder is the test's folder, writable: never a start all the same
    const QString inA = file("a/one.txt", "1"), inB = file("b/two.txt", "2");
    const struct {
        const char* what;
        std::function<void()> act;
        QString expected;
    } cases[] = {
        {"nothing used yet: home", [&] { openChosen({inA}); }, at("home")},
        {"the shown page's file", [&] { openChosen({inB}); }, at("a")},
        {"the shown page's file again", [&] { openChosen({}); }, at("b")},
        {"a new page: the last folder used",
         [&] {
             window->action("新建文件(&N)")->trigger();
             // An empty choice chooses nothing, so the new page's save ends there and only the
             // dialog's start folder is checked.
             choose({});
             window->action("保存文件(&S)")->trigger();
         },
         at("b")},
        {"a save chosen elsewhere becomes the last folder",
         [&] {
             choose({at("a") + "/saved.txt"});
             window->action("新建文件(&N)")->trigger();
             type("x");
             window->action("保存文件(&S)")->trigger();
             window->action("新建文件(&N)")->trigger();
             choose({});
             // Saving saved.txt in a made a the last folder, so this new page's save-as starts
             // there.
             window->action("另存文件(&K)")->trigger();
         },
         at("a")},
        {"the player without a music folder: the same rule",
         [&] {
             window->button("图形按钮_MP3播放器")->click();
             choose({});
             player::openPlayerWindow(program)->图形按钮_打开文件->click();
         },
         at("a")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.act();
        EXPECT_EQ(startedIn(), c.expected);
    }
}
