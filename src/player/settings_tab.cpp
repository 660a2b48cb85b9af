// The settings tab: the music folder, the background music and the start-up switch.
#include "app/main_window.h"
#include "app/page_switching.h"
#include "player/player_settings.h"
#include "player/player_window.h"

namespace player {

void PlayerWindow::chooseMusicFolder() {
    const QString shown = 编辑框_音乐文件夹->text();
    const std::optional<QString> chosen =
        p_.ui->folderDialog(this, "请选择你的音乐存放目录。", 编辑框_音乐文件夹->text());
    // A cancel empties the box but keeps the stored folder; a folder the settings file refuses
    // leaves the box as it was.
    编辑框_音乐文件夹->setText(chosen.value_or(QString()));
    if (!编辑框_音乐文件夹->text().isEmpty() &&
        !writeSetting(p_, "默认音乐文件夹", 编辑框_音乐文件夹->text()))
        编辑框_音乐文件夹->setText(shown);
}

void PlayerWindow::chooseBackgroundMusic() {
    app::CommonDialog& dialog = p_.通用对话框_打开文件;
    dialog.kind = platform::FileDialogKind::Open;
    dialog.filter = "音频文件(*.MP3)|*.mp3;*.MP3|所有文件(*.*)|*.*|";
    dialog.filterIndex = 1;
    dialog.title = "请选择你要打开的音频文件。";
    // The music folder when one is chosen, else where every file dialog starts.
    const QStringList chosen = dialog.show(p_, readSetting(p_, "默认音乐文件夹"));
    if (!chosen.isEmpty()) {
        const QString shown = 编辑框_背景音乐->text();
        编辑框_背景音乐->setText(chosen.front());
        if (!编辑框_背景音乐->text().isEmpty() && !writeSetting(p_, "默认背景音乐", 编辑框_背景音乐->text()))
            编辑框_背景音乐->setText(shown); // refused: the box shows what is in force
    }
    // The shared dialog goes back to text files for its other users.
    dialog.filter = app::kTextFileFilter;
    dialog.fileName.clear();
}

void PlayerWindow::onStartupSwitchClicked() {
    app::suspendTopmost(p_, 1);
    const bool ticked = 选择框_启动是播放->isChecked();
    // The box shows what is stored: ticked without a file, or not written, it goes back.
    if (ticked && 编辑框_背景音乐->text().isEmpty()) {
        p_.ui->message(this,
                       {"没有指定MP3文件！", "错误！", platform::Buttons::Ok, platform::Icon::Information});
        选择框_启动是播放->setChecked(false);
    } else if (!writeSetting(p_, "是否自动播放背景音乐", ticked ? "是" : "否")) {
        选择框_启动是播放->setChecked(!ticked);
    }
    app::suspendTopmost(p_, 0);
}

} // namespace player
