// The disk search tab: the walk fills the result list while the window stays usable.
#include "platform/media/audio.h"
#include "player/disk_search.h"
#include "player/player_window.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPointer>

namespace player {

void PlayerWindow::search() {
    // A click on the search button while a search runs does not start a second one inside it.
    if (searching_ || closing_) return;
    searching_ = true;
    图片框_搜索->show();
    图片框_搜索->raise();
    results().clear();
    const QString root = 驱动器框->currentData().toString();
    const QPointer<PlayerWindow> alive(this);
    SearchHooks hooks;
    hooks.found = [this](const QString& name, const QString& path) { results().append(name, path); };
    // Events run at every folder; the result list is repainted at most every 40 ms, which
    // still shows the results as they come but keeps a search of thousands of folders from
    // spending its time painting the list again for every item.
    QElapsedTimer sincePaint;
    sincePaint.start();
    hooks.keepGoing = [&, alive] {
        if (!alive) return false;
        const bool paint = sincePaint.elapsed() >= 40;
        选择列表框_文件列表->setUpdatesEnabled(paint);
        if (paint) sincePaint.restart();
        QCoreApplication::processEvents();
        // The window may have been closed (or destroyed with MainWindow) meanwhile.
        return alive && !alive->closing_;
    };
    searchMp3Files(root, hooks);
    if (!alive) return;
    选择列表框_文件列表->setUpdatesEnabled(true);
    图片框_搜索->hide();
    searching_ = false;
}

void PlayerWindow::addSelectedResult() {
    const QString name = results().selectedName();
    if (name.isEmpty()) return;
    playlist().append(name, results().selectedPath());
}

void PlayerWindow::playSelectedResult() {
    // The play button is left to the timer, which hides it once the file plays.
    // With nothing selected, what played ends and nothing starts.
    const QString path = results().selectedPath();
    if (path.isEmpty()) platform::audio::stopMusic();
    if (path.isEmpty() || !startMusic(path)) return;
    addSelectedResult();
}

} // namespace player
