/*
 * Loads the page whose tab is current into the edit box and keeps the status panes in line with
 * it. The tab strip's current index is read each time instead of being kept. The two small
 * routines that every command uses around dialogs and long loops also live here: one suspends
 * always-on-top, the other swaps the status bar for a progress bar running from 0 to 1000.
 */
#include "app/page_switching.h"

#include "app/main_window.h"

namespace app {

int currentPage(Program& p) {
    return p.window->高级选择夹_标签->current();
}

QString tipOf(Program& p, int k) {
    return p.window->高级选择夹_标签->tip(k);
}

void onPageSwitched(Program& p) {
    MainWindow& w = *p.window;
    const int k = currentPage(p);
    // Page 0 takes its colours from the number pair. Other pages parse their colour pair text, and
    // if no pairs are stored the box keeps its colours.
    if (k == 0) {
        w.编辑框_文本显示->setColours(p.store.firstPageColors[0], p.store.firstPageColors[1]);
    } else if (!p.store.pageColors.empty()) {
        const ColourPair c = readColourPair(p.store.pageColors.at(k - 1));
        w.编辑框_文本显示->setColours(c.background, c.text);
    }
    // Settings shows the new colours before the text is loaded. Checking the file on disk comes
    // last, once the page is fully shown.
    if (p.showColoursInSettings) p.showColoursInSettings(p);
    w.编辑框_文本显示->showText(p.store.textOf(k));
    w.setWindowTitle("汀页本  " + p.store.pathOf(k));
    refreshStatusBar(p);
    if (p.checkShownFile) p.checkShownFile(p);
}

void refreshStatusBar(Program& p) {
    MainWindow& w = *p.window;
    const int k = currentPage(p);
    // Tabs count from 0 and the pane counts from 1. With three tabs and the second shown, it reads
    // "总数:3篇 当前:第2篇".
    w.statusPanes[0]->setText(QString("总数:%1篇 当前:第%2篇").arg(w.高级选择夹_标签->count()).arg(k + 1));
    w.statusPanes[1]->setText("标题:" + tipOf(p, k));
    w.statusPanes[2]->setText(k == 0 ? p.store.firstPagePath : "路径：" + p.store.pathOf(k));
    refreshTextPanes(p);
}

void refreshTextPanes(Program& p) {
    MainWindow& w = *p.window;
    const PageText& text = p.store.textOf(currentPage(p));
    const PageText::Sealing* sealing = text.sealing();
    // A sealed page shows its cipher instead of an encoding. Algorithm 1 reads as DES and any
    // other value as RC4.
    const QString encoding = !sealing                  ? platform::encodingName(text.encoding())
                             : sealing->algorithm == 1 ? QString("DES 加密")
                                                       : QString("RC4 加密");
    if (w.encodingPane->text() != encoding) w.encodingPane->setText(encoding);
    // The box's own page: the box keeps its count of line ends as the user types.
    const QString lineEnds = platform::line_ends::name(w.编辑框_文本显示->lineEnds());
    if (w.lineEndPane->text() != lineEnds) w.lineEndPane->setText(lineEnds);
}

void onEditBoxTextChanged(Program& p) {
    // The page's slot holds the edit box's own document, so storing it copies nothing.
    const int k = currentPage(p);
    PageText& slot = p.store.textOf(k);
    // Only a different document is assigned, so the slot is not rewritten on every keystroke.
    if (!slot.sameDocument(p.window->编辑框_文本显示->text())) slot = p.window->编辑框_文本显示->text();
}

void suspendTopmost(Program& p, int flag) {
    MainWindow& w = *p.window;
    // With flag 1 and the window on top, the window drops always-on-top and wasTopmost becomes 1.
    // A later flag-0 call restores it and clears the mark. A flag-0 call when nothing was taken
    // does nothing.
    if (w.isTopmost()) {
        w.setTopmost(false);
        p.wasTopmost = 1;
    }
    if (flag == 0 && p.wasTopmost == 1) {
        w.setTopmost(true);
        p.wasTopmost = 0;
    }
}

void showProgressBar(Program& p, int flag) {
    MainWindow& w = *p.window;
    if (flag != 0) {
        w.状态条->hide();
        w.进度条->show();
        w.进度条->raise();
    } else {
        w.状态条->show();
        w.进度条->hide();
        w.状态条->raise();
        w.进度条->setValue(0);
    }
}

void advanceProgress(Program& p, int step) {
    setProgress(p, p.window->进度条->value() + step);
}

void setProgress(Program& p, int position) {
    // For example, openFiles with 3 files steps by 333 each time and ends at 999.
    p.window->进度条->setValue(std::clamp(position, 0, 1000));
}

} // namespace app
