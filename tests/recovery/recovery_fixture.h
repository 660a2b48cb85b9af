#pragma once
// A program that ran before in the same recovery folder: it is made, edited, then ends
// without the user closing it (as a crash would end it, its folder stays), and the test's own
// window starts after it.
#include "app/main_window.h"
#include "support/app_fixture.h"

#include <QDir>
#include <QTest>
#include <memory>

namespace testing_support {

class EarlierProgram {
  public:
    ScriptedInteraction ui;
    app::Program program;
    std::unique_ptr<app::MainWindow> window;

    // answers: to the questions its start asks.
    EarlierProgram(const QString& folder, const QStringList& arguments = {},
                   const std::vector<platform::Answer>& answers = {}) {
        ui.answers.assign(answers.begin(), answers.end());
        program.ui = &ui;
        program.programDirectory = folder;
        program.arguments = arguments;
        app::startReadingCommandLine(program);
        window = std::make_unique<app::MainWindow>(program);
        window->show();
    }
    platform::EditBox& editBox() { return *window->编辑框_文本显示; }
    // Gone without its window being closed: what it recorded stays, its lock goes.
    void crash() { window.reset(); }
};

class RecoveryFixture : public AppFixture {
  protected:
    QString stateFolder() { return folder.path() + "/state"; }
    QString recoveryFolder() { return stateFolder() + "/tingyeben/recovery"; }
    void SetUp() override { qputenv("XDG_STATE_HOME", stateFolder().toLocal8Bit()); }
    // The folders of programs in the recovery folder.
    QStringList programFolders() {
        return QDir(recoveryFolder()).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    }
    // The files in the recovery folder's program folders.
    QStringList recordedFiles() {
        QStringList all;
        for (const QString& f : programFolders())
            for (const QString& name : QDir(recoveryFolder() + "/" + f).entryList(QDir::Files))
                if (name != "lock") all << f + "/" + name;
        return all;
    }
    // Types into an earlier program's shown page with key events.
    static void typeInto(EarlierProgram& earlier, const QString& text) {
        earlier.editBox().setFocus();
        QTest::keyClicks(&earlier.editBox(), text);
    }
    bool wasAsked(const QString& title) {
        for (const auto& a : ui.asked)
            if (a.kind == Asked::Message && a.message.title == title) return true;
        return false;
    }
};

} // namespace testing_support
