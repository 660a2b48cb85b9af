/*
 * Opens every file dialog with a starting folder and remembers the folder of what was chosen, so
 * the next dialog can start there.
 */
#include "app/common_dialog.h"

#include "app/main_window.h"
#include "app/page_switching.h"

#include <QDir>
#include <QFileInfo>

namespace app {

QString fileDialogStart(Program& p) {
    const QString shown = p.store.pathOf(currentPage(p));
    // The file's folder must still exist; a page with no file gives an empty path and is skipped.
    if (!shown.isEmpty() && QFileInfo(QFileInfo(shown).absolutePath()).isDir())
        return QFileInfo(shown).absolutePath();
    const QString& last = p.通用对话框_打开文件.directory;
    if (!last.isEmpty() && QFileInfo(last).isDir()) return last;
    return QDir::homePath();
}

QStringList showFileDialog(Program& p, QWidget* over, platform::FileDialogRequest request) {
    if (request.directory.isEmpty()) request.directory = fileDialogStart(p);
    const QStringList chosen = p.ui->fileDialog(over, request);
    // Only the first chosen file's folder is kept. A cancel keeps the old folder.
    if (!chosen.isEmpty()) p.通用对话框_打开文件.directory = QFileInfo(chosen.front()).absolutePath();
    return chosen;
}

QStringList CommonDialog::show(Program& p, const QString& startIn) {
    const QStringList chosen =
        showFileDialog(p, p.window, {kind, title, filter, filterIndex, startIn, fileName});
    // The next dialog from this CommonDialog then offers the first chosen path as its name.
    if (!chosen.isEmpty()) fileName = chosen.front();
    return chosen;
}

} // namespace app
