#pragma once
// MainWindow's one file dialog, shared by opening, saving, the font choice, the cipher
// window and the player: each user sets what it needs, the rest stays as the previous user
// left it.
#include "platform/widgets/interaction.h"

namespace app {

struct Program;

// Text files first, then settings files, then everything. Each extension in both cases:
// some dialogs (GTK's) match names case-sensitively.
inline const QString kTextFileFilter =
    "文本文件(*.txt)|*.txt;*.TXT|配置文件(*.ini)|*.ini;*.INI|所有文件(*.*)|*.*|";

struct CommonDialog {
    platform::FileDialogKind kind = platform::FileDialogKind::Open;
    QString title;
    QString filter = kTextFileFilter;
    int filterIndex = 1;
    QString directory; // the folder of the last file chosen in any file dialog
    QString fileName;  // the initial name; after a confirmed dialog the chosen full path

    // Shows the dialog, in startIn when given, else where fileDialogStart says; the chosen
    // full paths, empty when cancelled.
    QStringList show(Program& p, const QString& startIn = {});
};

// The folder a file dialog starts in: the folder of the shown page's file, else the folder of
// the last file chosen in a file dialog, else the home folder.
QString fileDialogStart(Program& p);
// Every file dialog goes through here: it starts in request.directory, or where
// fileDialogStart says when that is empty, and what is chosen sets the last folder.
QStringList showFileDialog(Program& p, QWidget* over, platform::FileDialogRequest request);

} // namespace app
