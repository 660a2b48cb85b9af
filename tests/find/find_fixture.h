/*
 * Test base that starts the main window with the temp environment variable pointing at the test
 * folder, and reaches the find subsystem through find::finder(program). Its find and replace
 * helpers trigger items of the 编辑(&B) menu and return whatever window finder() then holds. fill
 * writes a whole Fields value into the window's controls, click presses a button, and reported and
 * statusMessage read back what a search said. awaitJob and forgetClosedWindows flush deferred
 * deletions, so a finished job or a closed window is really gone before the next check.
 */
#pragma once
// The main window with its find subsystem: opening the windows through the menu, filling
// their controls, waiting for a replace all to end.
#include "app/page_switching.h"
#include "find/find_window.h"
#include "find/finder.h"
#include "find/replace_job.h"
#include "support/app_fixture.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTest>

namespace testing_support {

class FindFixture : public AppFixture {
  protected:
    // Set before start() so the program started here already sees it. TearDown removes it before
    // the base class tears down.
    void SetUp() override {
        qputenv("temp", folder.path().toLocal8Bit());
        start();
    }
    void TearDown() override {
        qunsetenv("temp");
        AppFixture::TearDown();
    }

    find::Finder& finder() { return find::finder(program); }
    void menu(const char* caption) { window->action(caption, window->menu("编辑(&B)"))->trigger(); }
    find::FindWindow& openFind() {
        menu("查找(&F)...");
        return *finder().window;
    }
    find::FindWindow& openReplace() {
        menu("替换(&R)...");
        return *finder().window;
    }

    // Gives the current page these bytes and shows them.
    void show(const std::string& bytes, platform::Encoding encoding = platform::Encoding::CodePage) {
        program.store.textOf(tabs().current()) = platform::PageText::fromBytes(bytes, encoding);
        app::onPageSwitched(program);
    }
    void select(long anchor, long caret) {
        editBox().SendScintilla(QsciScintillaBase::SCI_SETSEL, anchor, caret);
    }
    std::pair<long, long> selection() { return {editBox().selectionStart(), editBox().selectionEnd()}; }

    // Tests build this with positional braces, so member order matters: {"cat", "", true} turns on
    // matchCase. Only wrapAround defaults to true.
    struct Fields {
        QString needle{};
        QString replacement{};
        bool matchCase = false, wholeWord = false, regex = false, wrapAround = true, upward = false,
             allPages = false;
    };
    // Sets every control each time, so nothing from an earlier case carries over. The direction is
    // chosen by checking one of the two radio buttons.
    static void fill(find::FindWindow& w, const Fields& f) {
        w.编辑框_查找内容->setText(f.needle);
        w.编辑框_替换为->setText(f.replacement);
        w.选择框_区分大小写->setChecked(f.matchCase);
        w.选择框_全字匹配->setChecked(f.wholeWord);
        w.选择框_正则表达式->setChecked(f.regex);
        w.选择框_循环查找->setChecked(f.wrapAround);
        w.选择框_所有页面->setChecked(f.allPages);
        (f.upward ? w.单选框_向上 : w.单选框_向下)->setChecked(true);
    }
    static void click(QPushButton* b) { QTest::mouseClick(b, Qt::LeftButton); }
    // A replace all runs between events; waits for it to end (ten seconds at most).
    void awaitJob() {
        QElapsedTimer timer;
        timer.start();
        while (finder().job && timer.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Returns an empty string when no find window is open.
    QString reported() { return finder().window ? finder().window->标签_结果->text() : QString(); }
    QString statusMessage() { return window->状态条->currentMessage(); }
    static void forgetClosedWindows() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
};

} // namespace testing_support
