#include "recovery/recovery_offer.h"

#include "app/main_window.h"
#include "app/opening.h"
#include "app/page_switching.h"
#include "platform/text/codepage.h"
#include "recovery/recorder.h"

#include <QDir>

namespace recovery {

namespace files = platform::recovery_files;
using platform::Answer;

LeftBehind findLeftBehind(const QString& root, const QString& ownFolder) {
    LeftBehind left;
    if (!files::isPrivateFolder(root)) return left;
    const QStringList names =
        QDir(root).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
    for (const QString& name : names) {
        const QString folder = root + "/" + name;
        // A folder being made, one whose program still runs, or one planted by someone else.
        if (name.startsWith("making-") || folder == ownFolder || !files::isPrivateFolder(folder) ||
            files::isLockedByOther(folder))
            continue;
        left.folders << folder;
        for (const FoundPage& found : findPages(folder))
            if (auto text = rebuild(found)) left.pages.push_back({found, *text});
    }
    return left;
}

namespace {

QString nameOf(const PageHeader& header) {
    return header.path.isEmpty() ? header.label : app::fileNameOf(header.path);
}

QString listOf(const LeftBehind& left) {
    QString list;
    for (const auto& page : left.pages)
        list += QString("%1    %2 字节    %3\r\n")
                    .arg(nameOf(page.found.header))
                    .arg(page.text.bytes().size())
                    .arg(page.found.lastEdit.toString("yyyy-MM-dd hh:mm:ss"));
    return list;
}

// Page after page behind the open ones, each with its file path if it had one.
void bringBack(app::Program& p, Recorder& recorder, const LeftBehind& left) {
    platform::TabStrip& tabs = *p.window->高级选择夹_标签;
    const int first = tabs.count();
    for (const auto& page : left.pages) {
        const PageHeader& h = page.found.header;
        const QString name = nameOf(h);
        const std::string label =
            h.path.isEmpty() ? platform::codepage::fromQString(name) : app::openedLabel(name);
        tabs.appendTab(label);
        p.store.append(page.text, h.path, app::colourPairText(app::kBlack, app::kDarkGreen));
        tabs.setTip(tabs.count() - 1, name);
        recorder.recordNow(page.text);
    }
    // The old folders go once the pages are recorded anew in this program's own.
    for (const QString& folder : left.folders)
        recorder.removeFolderAfterWrites(folder);
    // Started without files, the first page brought back is the one shown.
    if (p.arguments.isEmpty() && tabs.count() > first) tabs.setCurrent(first);
    app::refreshStatusBar(p);
}

} // namespace

void offerRecovery(app::Program& p, Recorder& recorder) {
    const LeftBehind left = findLeftBehind(recorder.root(), recorder.folder());
    if (left.pages.empty()) {
        // Programs that ended without anything unsaved leave nothing worth asking about.
        for (const QString& folder : left.folders)
            QDir(folder).removeRecursively();
        return;
    }
    const QString text = "上次程序没有正常结束，以下页面有未保存的修改：\r\n\r\n" + listOf(left);
    const Answer a = p.ui->message(p.window, {text,
                                              "恢复未保存的页面",
                                              platform::Buttons::YesNoCancel,
                                              platform::Icon::Question,
                                              false,
                                              {"恢复", "丢弃", "以后再说"}});
    if (a == Answer::Yes) {
        bringBack(p, recorder, left);
        return;
    }
    if (a != Answer::No) return; // later: everything stays for the next start
    const Answer sure =
        p.ui->message(p.window, {"丢弃后这些页面将无法再恢复，确定丢弃吗？", "丢弃未保存的页面",
                                 platform::Buttons::YesNo, platform::Icon::Warning, /*dismissible=*/true});
    if (sure != Answer::Yes) return;
    for (const QString& folder : left.folders)
        QDir(folder).removeRecursively();
}

} // namespace recovery
