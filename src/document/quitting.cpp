#include "document/quitting.h"

#include "app/main_window.h"
#include "app/page_switching.h"
#include "document/closing.h"
#include "document/saving.h"

namespace document {

using namespace app;
using platform::Answer;
using platform::Buttons;
using platform::Icon;

namespace {

const char* const kReviewQuestion =
    "被修改的文件\r\n文本框里的所有文件均为已经修改的文件\r\n是否保存已经修改过的文件？";

// Both ways out start alike: the list of modified pages, with the progress bar running.
std::string reviewModifiedPages(Program& p) {
    suspendTopmost(p, 1);
    showProgressBar(p, 1);
    const int n = static_cast<int>(p.store.extraPages());
    const int step = n > 0 ? 1000 / n : 0;
    setProgress(p, step);
    const std::string list = collectModifiedPages(p, step);
    setProgress(p, 1000);
    return list;
}

Answer ask(Program& p, const QString& text, const QString& title) {
    return p.ui->message(p.window, {text, title, Buttons::YesNo, Icon::Question});
}

// The review's No ends the program without saving, so Escape must not count as No.
Answer askReview(Program& p) {
    return p.ui->message(p.window, {kReviewQuestion, "文件已经被修改！", Buttons::YesNo, Icon::Question,
                                    /*dismissible=*/true});
}

// Back to editing, as after a refused close: the review page stays.
void backToEditing(Program& p) {
    showProgressBar(p, 0);
    suspendTopmost(p, 0);
}

} // namespace

bool onMainWindowClosing(Program& p) {
    // A question or a job's progress window is up (before it shows, a close from the window
    // system still gets through): the program ends after it, when asked again.
    if (p.ui->isAsking()) return false;
    const std::string list = reviewModifiedPages(p);
    if (!list.empty()) {
        addReviewPage(p, "以下文件被修改：\r\n", list);
        const Answer a = askReview(p);
        if (a == Answer::No) return true; // ends without saving
        if (a != Answer::Yes) {
            backToEditing(p);
            return false;
        }
        showProgressBar(p, 0);
        p.skipSaveAllConfirm = 1;
        const SaveAllResult saved = saveAllPages(p);
        suspendTopmost(p, 0);
        // A page left unsaved (a cancelled dialog, a failed write) keeps the program open.
        return saved == SaveAllResult::Saved;
    }
    if (ask(p, "确定退出程序吗？", "汀页本！") == Answer::Yes) return true;
    backToEditing(p);
    return false;
}

void exitProgram(Program& p) {
    if (p.ui->isAsking()) return; // as closing the window, after the question or job is over
    const std::string list = reviewModifiedPages(p);
    if (!list.empty()) {
        addReviewPage(p, "以下文件被修改：\r\n", list);
        const Answer a = askReview(p);
        if (a == Answer::No) {
            p.window->destroyNow();
            return;
        }
        if (a != Answer::Yes) {
            backToEditing(p);
            return;
        }
        showProgressBar(p, 0);
        saveAllPages(p);
        suspendTopmost(p, 0);
        return;
    }
    if (ask(p, "确定退出程序吗？", "汀页本！") == Answer::Yes) {
        p.window->destroyNow();
        return;
    }
    showProgressBar(p, 0);
    suspendTopmost(p, 0);
}

} // namespace document
