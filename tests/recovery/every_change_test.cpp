// A page is recorded from its first change, whichever way it is changed: typed into the shown
// page or one opened by a drop, undone, replaced in pages not shown, converted. Each way is made in a program
// that then ends without being closed; the next start brings back exactly the pages it had
// unsaved, byte for byte.
#include "document/closing.h"
#include "find/find_window.h"
#include "find/finder.h"
#include "find/replace_job.h"
#include "recovery/recovery_fixture.h"

#include <QCoreApplication>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QMimeData>
#include <algorithm>

using platform::Answer;
using testing_support::EarlierProgram;
using testing_support::RecoveryFixture;

namespace {

// Each helper makes its change through the window's own actions, keys or events, so recording is
// tested through the same paths a user takes.
class EveryChange : public RecoveryFixture {
  protected:
    static void convert(EarlierProgram& e, const char* caption) {
        e.window->action(caption, e.window->menu("转换为"))->trigger();
    }
    static void show(EarlierProgram& e, int k) { e.window->高级选择夹_标签->setCurrent(k); }
    static void undo(EarlierProgram& e) { e.window->action("撤消(&Z)")->trigger(); }
    // Redo is sent as the Ctrl+Y key to the edit box rather than through a menu action.
    static void redo(EarlierProgram& e) { QTest::keyClick(&e.editBox(), Qt::Key_Y, Qt::ControlModifier); }
    // Replaces every "beta" by "BETA", in every page or the shown one only.
    static void replaceAll(EarlierProgram& e, bool allPages) {
        // Opens the replace window from the edit menu; finder(e.program) then gives that window.
        e.window->action("替换(&R)...", e.window->menu("编辑(&B)"))->trigger();
        find::FindWindow& w = *find::finder(e.program).window;
        w.编辑框_查找内容->setText("beta");
        w.编辑框_替换为->setText("BETA");
        // Case-sensitive matching, so only lowercase "beta" is replaced.
        w.选择框_区分大小写->setChecked(true);
        w.选择框_所有页面->setChecked(allPages);
        // Replacing in every page asks for confirmation first, so a Yes is queued for it.
        if (allPages) e.ui.answers.push_back(Answer::Yes);
        QTest::mouseClick(w.按钮_全部替换, Qt::LeftButton);
        // The replace runs as a job. Events are processed until finder's job is gone, or for at
        // most 10 seconds, so the change is complete before the case looks at the pages.
        QElapsedTimer timer;
        timer.start();
        while (find::finder(e.program).job && timer.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    // Both events go to the viewport at the same point, enter before drop. The text is the path
    // returned by file(), and the "opened by a drop" case expects that path to be opened.
    static void dropText(EarlierProgram& e, const QString& text) {
        QMimeData data;
        data.setText(text);
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(e.editBox().viewport(), &enter);
        QDropEvent drop(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(e.editBox().viewport(), &drop);
    }
};

} // namespace

TEST_F(EveryChange, EachWayOfChangingAPageIsBroughtBack) {
    // Page 0 is shown when the program starts; page 1 is never shown unless a case shows it.
    const std::string first = "alpha beta\r\n", second = "beta \xD6\xD0\xCE\xC4\r\ngamma\r\n";
    // The dropped file holds "beta", so the replace cases have one more page to match.
    const QString dropped = file("dropped.txt", "beta\n");
    const struct {
        const char* name;
        std::function<void(EarlierProgram&)> change;
    } cases[] = {
        {"typed into the shown page", [](EarlierProgram& e) { typeInto(e, "x"); }},
        {"typed into a page shown later",
         [](EarlierProgram& e) {
             show(e, 1);
             typeInto(e, "y");
         }},
        {"typed, undone, redone, undone, typed again",
         [](EarlierProgram& e) {
             typeInto(e, "ab");
             QTest::keyClick(&e.editBox(), Qt::Key_Return);
             undo(e);
             redo(e);
             undo(e);
             typeInto(e, "cd");
         }},
        {"opened by a drop, then typed into",
         [dropped](EarlierProgram& e) {
             dropText(e, dropped);
             typeInto(e, "d");
         }},
        {"replaced in every page, the one not shown too", [](EarlierProgram& e) { replaceAll(e, true); }},
        {"replaced in the shown page, undone and redone",
         [](EarlierProgram& e) {
             replaceAll(e, false);
             undo(e);
             redo(e);
         }},
        {"replaced in a page not shown after typing into it",
         [](EarlierProgram& e) {
             show(e, 1);
             typeInto(e, "z");
             show(e, 0);
             replaceAll(e, true);
         }},
        {"reopened in another encoding and typed into at once",
         [](EarlierProgram& e) {
             e.window->action("以 UTF-8 重新打开", e.window->menu("编码(&E)"))->trigger();
             typeInto(e, "u");
         }},
        {"converted to UTF-8 with its mark right after typing",
         [](EarlierProgram& e) {
             show(e, 1);
             typeInto(e, "w");
             convert(e, "UTF-8 (带 BOM)");
         }},
        {"line ends converted, then undone and typed into",
         [](EarlierProgram& e) {
             show(e, 1);
             convert(e, "Unix (LF)");
             undo(e);
             typeInto(e, "v");
         }},
    };
    // Each case writes a.txt and b.txt afresh, so changes from the case before cannot carry over.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString a = file("a.txt", first), b = file("b.txt", second);
        std::vector<std::string> unsaved;
        {
            EarlierProgram earlier(folder.path(), {a, b});
            // Opening two files gives page 0 plus one extra page.
            ASSERT_EQ(earlier.program.store.extraPages(), 1u);
            c.change(earlier);
            // Records the bytes of every modified page, 0 through extraPages. These are exactly
            // what the next start must bring back.
            for (int k = 0; k <= static_cast<int>(earlier.program.store.extraPages()); ++k)
                if (document::isPageModified(earlier.program.store.textOf(k),
                                             earlier.program.store.pathOf(k)))
                    unsaved.push_back(earlier.program.store.textOf(k).bytes());
            // crash() ends the program without closing it, so only what recording wrote is left
            // behind.
            earlier.crash();
        }
        // A case that left nothing modified would make the comparison below pass vacuously.
        ASSERT_FALSE(unsaved.empty());
        // Recording must never write to the opened files themselves.
        ASSERT_EQ(bytesOf(a), first);
        ASSERT_EQ(bytesOf(b), second);

        // Yes answers the recovery question. Recovered pages follow page 0, so they are read from
        // 1 through extraPages.
        EarlierProgram next(folder.path(), {}, {Answer::Yes});
        std::vector<std::string> back;
        for (int k = 1; k <= static_cast<int>(next.program.store.extraPages()); ++k)
            back.push_back(next.program.store.textOf(k).bytes());
        // Both lists are sorted, because the order in which pages come back is not checked.
        std::sort(unsaved.begin(), unsaved.end());
        std::sort(back.begin(), back.end());
        EXPECT_EQ(back, unsaved);
        next.crash();
        // Clears recorded pages so that the next case's start finds only its own.
        QDir(recoveryFolder()).removeRecursively(); // nothing is left for the next case
    }
}
