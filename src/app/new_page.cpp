/*
 * Adds a blank page named after a running counter, makes it the current tab, then refreshes the
 * status bar and resets the window title.
 */
#include "app/new_page.h"

#include "app/main_window.h"
#include "app/page_switching.h"
#include "platform/text/codepage.h"

namespace app {

void addNewPage(Program& p) {
    platform::TabStrip& tabs = *p.window->高级选择夹_标签;
    // The counter starts at 1, so the first call names its page 新建文件[2].
    ++p.newFileCounter;
    const QString name = QString("新建文件[%1]").arg(p.newFileCounter);
    tabs.appendTab(platform::codepage::fromQString(name));
    p.store.append(PageText(), QString(), colourPairText(kBlack, kDarkGreen));
    tabs.setCurrent(tabs.count() - 1);
    tabs.setTip(tabs.current(), name);
    refreshStatusBar(p);
    p.window->setWindowTitle("汀页本");
}

} // namespace app
