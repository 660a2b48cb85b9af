// The playlist tab, the play controls, the meter's timer and the close question.
#include "app/main_window.h"
#include "app/page_switching.h"
#include "platform/media/audio.h"
#include "platform/system/files.h"
#include "player/player_settings.h"
#include "player/player_window.h"

#include <QFileInfo>
#include <QRandomGenerator>

namespace player {

namespace audio = platform::audio;

bool PlayerWindow::startMusic(const QString& path) {
    QString refusal;
    if (platform::files::kindOf(path) == platform::files::Kind::NotRegular)
        refusal = platform::files::notRegularMessage(path);
    else if (!audio::playMusic(path).ok)
        refusal = "无法播放：" + QFileInfo(path).fileName();
    if (refusal.isEmpty()) return true;
    audio::stopMusic();
    app::suspendTopmost(p_, 1);
    p_.ui->message(this, {refusal, "播放失败", platform::Buttons::Ok, platform::Icon::Warning});
    app::suspendTopmost(p_, 0);
    return false;
}

void PlayerWindow::playSelected() {
    // Play with nothing selected plays the first entry; with an empty list nothing plays.
    playlist().selectFirstIfNone();
    const QString path = playlist().selectedPath();
    if (path.isEmpty()) {
        audio::stopMusic();
        图形按钮_播放->show();
        return;
    }
    // The controls stay stopped when the file cannot be played.
    if (startMusic(path)) 图形按钮_播放->hide();
}

void PlayerWindow::onPlayClicked() {
    if (audio::musicState() == audio::paused) {
        audio::resumeMusic();
        图形按钮_播放->hide();
        return;
    }
    playSelected();
}

void PlayerWindow::onPauseClicked() {
    audio::pauseMusic();
    图形按钮_播放->show();
}

void PlayerWindow::onStopClicked() {
    audio::stopMusic();
    图形按钮_播放->show();
}

void PlayerWindow::addFiles() {
    platform::FileDialogRequest request;
    request.kind = platform::FileDialogKind::OpenMany;
    request.title = "请选择你要打开的MP3文件，支持多选！";
    request.filter = "音频文件(*.mp3)|*.mp3;*.MP3|所有文件(*.*)|*.*|";
    // The music folder when one is chosen, else where every file dialog starts.
    request.directory = readSetting(p_, "默认音乐文件夹");
    for (const QString& path : app::showFileDialog(p_, this, request))
        playlist().append(QFileInfo(path).fileName(), path);
}

void PlayerWindow::setSelectedAsBackground(const ParallelLists& lists) {
    // Nothing selected writes nothing: an empty file would leave the start-up switch without music.
    const QString path = lists.selectedPath();
    if (path.isEmpty()) return;
    if (writeSetting(p_, "默认背景音乐", path)) 编辑框_背景音乐->setText(path); // the settings tab at once
}

void PlayerWindow::onTimer() {
    if (audio::musicState() == audio::playing) {
        if (!图形按钮_播放->isHidden()) 图形按钮_播放->hide();
        if (图形按钮_频率->isHidden()) {
            p_.window->图片框_哆啦A梦播放->show();
            图形按钮_频率->show();
            update(meterGroove());
        }
        图形按钮_频率->showPicture(QRandomGenerator::global()->bounded(LevelMeter::kPictures));
        return;
    }
    // When a file ends by itself the play button stays hidden until pause or stop.
    if (!图形按钮_频率->isHidden()) {
        图形按钮_频率->hide();
        p_.window->图片框_哆啦A梦播放->hide();
        update(meterGroove());
    }
}

void PlayerWindow::askToClose() {
    if (closing_) return;
    app::suspendTopmost(p_, 1);
    const platform::Answer answer =
        p_.ui->message(this, {"你确定要关闭MP3播放器吗？关闭后音乐会停止，你也可以把播放器最小化！",
                              "关闭MP3播放器", platform::Buttons::YesNo, platform::Icon::Information});
    if (answer == platform::Answer::Yes) {
        audio::stopMusic();
        p_.window->图片框_哆啦A梦播放->hide();
        // A search running below this handler sees closing_ at its next folder and ends;
        // the window goes once control is back in the event loop.
        closing_ = true;
        时钟1->setPeriod(0);
        hide();
        deleteLater();
    }
    app::suspendTopmost(p_, 0);
}

} // namespace player
