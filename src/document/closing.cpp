#include "document/closing.h"

#include "app/main_window.h"
#include "app/page_switching.h"
#include "document/external_changes.h"
#include "document/saving.h"
#include "platform/media/cipher.h"
#include "platform/system/files.h"
#include "platform/text/codepage.h"

namespace document {

using namespace app;
using platform::Answer;
using platform::Buttons;
using platform::Icon;

bool isPageModified(const PageText& text, const QString& path) {
    if (fileWentAway(text, path)) return true;
    if (const PageText::Sealing* sealing = text.sealing())
        return platform::cipher::digest(text.bytes()) != sealing->plainDigest;
    // Whatever another program did to the file since, a page as it was read or written holds
    // nothing of the user's to save.
    if (!path.isEmpty() && !changedSinceOrigin(text)) return false;
    const std::string onDisk = path.isEmpty() ? std::string() : platform::files::readAll(path);
    if (onDisk.empty()) return !text.isEmpty();
    return !text.hasBytes(onDisk);
}

void askSaveBeforeClose(Program& p, int k) {
    if (!isPageModified(p.store.textOf(k), p.store.pathOf(k))) return;
    const QString text =
        "文件: " + tipOf(p, k) + " 已经被修改！\r\n文件路径: " + p.store.pathOf(k) + "\r\n请问是否保存？";
    switch (
        p.ui->message(p.window, {text, "文件已经被修改,是否保存！", Buttons::YesNoCancel, Icon::Question})) {
    case Answer::Yes:
        // Yes promised to keep the text: a cancelled dialog, a refused cut or a failed write
        // leaves the page open, as after Cancel.
        if (!savePageAt(p, k)) p.closeCancelled = 1;
        return;
    case Answer::Cancel:
        p.closeCancelled = 1;
        return;
    default:
        return;
    }
}

namespace {

QString newPageName(Program& p) {
    return QString("新建文件[%1]").arg(p.newFileCounter);
}

// The first page is never removed: closing it makes it an empty new page again.
void resetFirstPage(Program& p) {
    platform::TabStrip& tabs = *p.window->高级选择夹_标签;
    tabs.setLabel(0, platform::codepage::fromQString(newPageName(p)));
    tabs.setTip(0, newPageName(p));
    p.store.firstPageText = PageText();
    p.store.firstPagePath.clear();
    p.store.noteChange();
    p.window->setWindowTitle("汀页本");
    p.store.firstPageColors = {kBlack, kDarkGreen};
}

} // namespace

void closePage(Program& p) {
    // The page asked about is the page closed, whatever turns the tabs meanwhile.
    const int k = currentPage(p);
    suspendTopmost(p, 1);
    askSaveBeforeClose(p, k);
    if (p.closeCancelled == 1) {
        p.closeCancelled = 0;
        suspendTopmost(p, 0);
        return;
    }
    if (k == 0) {
        resetFirstPage(p);
    } else {
        // The store loses the page before the tab does, so that the tab-changed handling
        // that removing the tab may raise finds every page where it belongs.
        p.store.remove(k);
        p.window->高级选择夹_标签->deleteTab(k);
    }
    onPageSwitched(p);
    p.closeCancelled = 0;
    suspendTopmost(p, 0);
}

std::string collectModifiedPages(Program& p, int step) {
    std::string list;
    auto add = [&](int k) {
        if (!isPageModified(p.store.textOf(k), p.store.pathOf(k))) return;
        const QString& path = p.store.pathOf(k);
        list += platform::codepage::fromQString(path.isEmpty() ? tipOf(p, k) : path) + "\r\n";
    };
    add(0);
    for (int i = 1; i <= static_cast<int>(p.store.extraPages()); ++i) {
        advanceProgress(p, step);
        add(i);
    }
    return list;
}

QString reviewPath() {
    return platform::files::temporaryDirectory() + "/修改文件.TXT";
}

namespace {

// The review page made last, untouched since: its file and exactly its text. A page the user
// typed into is never taken, so a refresh cannot throw typing away.
int untouchedReviewPage(Program& p) {
    if (p.reviewText.empty()) return -1;
    for (int k = static_cast<int>(p.store.extraPages()); k >= 1; --k)
        if (p.store.pathOf(k) == reviewPath() && p.store.textOf(k).hasBytes(p.reviewText)) return k;
    return -1;
}

} // namespace

void addReviewPage(Program& p, const QString& header, const std::string& list) {
    using platform::codepage::fromQString;
    const std::string text = fromQString(header) + list + fromQString("是否全部保存？");
    platform::TabStrip& tabs = *p.window->高级选择夹_标签;
    const int k = untouchedReviewPage(p);
    p.reviewText = text;
    if (k >= 1) { // one review page, refreshed
        p.store.textOf(k) = PageText::fromBytes(text);
        if (tabs.current() == k)
            onPageSwitched(p);
        else
            tabs.setCurrent(k);
        return;
    }
    p.store.append(PageText::fromBytes(text), reviewPath(), colourPairText(kBlack, kRed));
    tabs.appendTab(fromQString("被修改的文件"));
    tabs.setCurrent(tabs.count() - 1);
    tabs.setTip(tabs.current(), "以下文件被修改");
}

void closeAllPages(Program& p) {
    suspendTopmost(p, 1);
    const int n = static_cast<int>(p.store.extraPages());
    int step = n > 0 ? 1000 / n : 0;
    showProgressBar(p, 1);
    setProgress(p, step);
    const std::string list = collectModifiedPages(p, step);
    setProgress(p, 1000);
    if (!list.empty()) {
        addReviewPage(p, "以下文件均被修改：\r\n", list);
        // Only an explicit No to saving throws the changes away; a page left unsaved for any
        // other reason keeps everything open, the review page too.
        const SaveAllResult saved = saveAllPages(p);
        if (saved != SaveAllResult::Saved && saved != SaveAllResult::Declined) {
            showProgressBar(p, 0);
            suspendTopmost(p, 0);
            return;
        }
    } else if (p.ui->message(p.window, {"确定关闭全部打开的文件吗？", "是否全部关闭？", Buttons::YesNo,
                                        Icon::Question}) == Answer::No) {
        showProgressBar(p, 0);
        suspendTopmost(p, 0);
        return;
    }
    platform::TabStrip& tabs = *p.window->高级选择夹_标签;
    // After saving all, the bar is already hidden again; the removals still count on it.
    setProgress(p, 0);
    step = 1000 / tabs.count();
    // Tab 0 becomes current before the others go, so no removal raises a page switch
    // onto a page the store no longer has.
    tabs.setCurrent(0);
    while (tabs.count() > 1) {
        tabs.deleteTab(tabs.count() - 1);
        advanceProgress(p, step);
    }
    p.store.clear();
    p.store.firstPageText = PageText();
    p.store.firstPagePath.clear();
    p.store.noteChange();
    p.store.firstPageColors = {kBlack, kDarkGreen};
    p.window->编辑框_文本显示->showText(p.store.firstPageText);
    closePage(p);
    showProgressBar(p, 0);
    suspendTopmost(p, 0);
}

} // namespace document
