// The program's own page: the homepage items and About's two links open the README beside
// the program or in an installed copy's documentation folder, and say so when they cannot.
#include "about/about_window.h"
#include "platform/system/desktop.h"
#include "support/app_fixture.h"

#include <QDir>

using testing_support::AppFixture;

namespace {

class ProgramReadme : public AppFixture {
  protected:
    // The program runs from prefix/bin, as an installed copy does.
    void SetUp() override {
        ASSERT_TRUE(QDir(folder.path()).mkpath("bin"));
        ASSERT_TRUE(QDir(folder.path()).mkpath("share/doc/tingyeben"));
        programFolder = folder.path() + "/bin";
    }
    void TearDown() override {
        platform::desktop::setAddressOpener({});
        AppFixture::TearDown();
    }
    QString beside() const { return folder.path() + "/bin/README.md"; }
    QString installed() const { return folder.path() + "/share/doc/tingyeben/README.md"; }
    void place(const QString& path, bool there) {
        if (there)
            file(QDir(folder.path()).relativeFilePath(path), "# 汀页本\n");
        else
            QFile::remove(path);
    }
    // Every way to the page: the two homepage items and About's two links.
    void openEveryWay() {
        window->action("访问作者主页(&F)")->trigger();
        window->action("访问作者主页(&H)", window->托盘菜单)->trigger();
        about::AboutWindow& about = *about::aboutWindow(program);
        emit about.超级链接框1->linkActivated("readme");
        emit about.超级链接框2->linkActivated("readme");
    }
};

TEST_F(ProgramReadme, OpenedWhereItIsOrReported) {
    start();
    std::vector<QUrl> opened;
    bool handled = true;
    platform::desktop::setAddressOpener([&](const QUrl& url) {
        opened.push_back(url);
        return handled;
    });
    const struct {
        const char* what;
        bool besideIt, installedThere, handlerOpens;
        const char* opens; // "beside", "installed" or nothing
        const char* said;  // the start of the box's text, or nothing
    } cases[] = {
        {"a build or portable copy", true, false, true, "beside", nullptr},
        {"an installed copy", false, true, true, "installed", nullptr},
        {"both: the copy beside the program", true, true, true, "beside", nullptr},
        {"no README anywhere", false, false, true, nullptr, "找不到说明文件 README.md，找过：\r\n"},
        {"nothing opens it", false, true, false, "installed", "没有能打开说明文件的程序：\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        place(beside(), c.besideIt);
        place(installed(), c.installedThere);
        handled = c.handlerOpens;
        opened.clear();
        ui.asked.clear();
        if (c.said)
            answer({platform::Answer::Ok, platform::Answer::Ok, platform::Answer::Ok, platform::Answer::Ok});
        openEveryWay();
        const QString where = c.opens ? (QString(c.opens) == "beside" ? beside() : installed()) : QString();
        EXPECT_EQ(opened, std::vector<QUrl>(c.opens ? 4 : 0, QUrl::fromLocalFile(where)));
        const auto said = ui.messages();
        ASSERT_EQ(said.size(), c.said ? 4u : 0u);
        for (const auto& m : said) {
            EXPECT_TRUE(m.text.startsWith(QString::fromUtf8(c.said))) << m.text.toStdString();
            EXPECT_EQ(m.title, "无法打开");
            EXPECT_EQ(m.icon, platform::Icon::Warning);
            // The box names the places looked in, or the file nothing opened.
            const QStringList named = c.opens ? QStringList{where} : QStringList{beside(), installed()};
            for (const QString& path : named)
                EXPECT_TRUE(m.text.contains(QDir::cleanPath(path))) << m.text.toStdString();
        }
    }
}

} // namespace
