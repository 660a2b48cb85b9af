// The disk search over a tree of 20,000 folders holding 5,000 MP3 files (warm cache): the
// walk alone with events run at every folder, and the player window's search filling its
// result lists.
//   search_bench [folder]   builds the tree under folder (default: a temporary folder)
#include "app/main_window.h"
#include "player/disk_search.h"
#include "player/player_window.h"
#include "support/bench_common.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>

using namespace bench;
using Clock = std::chrono::steady_clock;

namespace {

// 100 folders of 199 subfolders each: 20,000 folders; an MP3 file and a text file in every
// fourth one.
int buildTree(const QString& root) {
    int folders = 0, mp3 = 0;
    for (int i = 0; i < 100; ++i) {
        const QString top = QString("%1/d%2").arg(root).arg(i);
        for (int j = 0; j < 200; ++j) {
            const QString folder = j == 0 ? top : QString("%1/s%2").arg(top).arg(j);
            QDir().mkpath(folder);
            if (folders++ % 4 == 0) {
                QFile(folder + "/song.mp3").open(QIODevice::WriteOnly);
                QFile(folder + "/notes.txt").open(QIODevice::WriteOnly);
                ++mp3;
            }
        }
    }
    return mp3;
}

} // namespace

int main(int argc, char* argv[]) {
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication application(argc, argv);
    Q_INIT_RESOURCE(assets);
    QTemporaryDir temporary;
    const QString root = argc > 1 ? QString(argv[1]) : temporary.path();
    auto built = Clock::now();
    const int files = buildTree(root);
    std::printf("tree built in %.1f s\n", secondsSince(built));
    std::fflush(stdout);

    int folders = 0, found = 0;
    player::SearchHooks hooks;
    hooks.found = [&](const QString&, const QString&) { ++found; };
    hooks.keepGoing = [&] {
        QCoreApplication::processEvents();
        return ++folders, true;
    };
    std::vector<double> walk;
    for (int run = 0; run < 4; ++run) { // the first run warms the cache and is not counted
        folders = found = 0;
        const auto start = Clock::now();
        player::searchMp3Files(root, hooks);
        if (run > 0) walk.push_back(secondsSince(start));
    }
    std::printf("walk: %d folders, %d of %d MP3 files, events at every folder: median %.3f s\n", folders,
                found, files, median(walk));
    std::fflush(stdout);

    YesInteraction ui;
    app::Program program;
    program.ui = &ui;
    program.programDirectory = QDir::tempPath();
    auto window = std::make_unique<app::MainWindow>(program);
    window->show();
    window->button("图形按钮_MP3播放器")->click();
    player::PlayerWindow* w = player::openPlayerWindow(program);
    w->驱动器框->addItem(root, root);
    w->驱动器框->setCurrentIndex(w->驱动器框->count() - 1);
    w->高级选择夹1->setCurrent(1);
    QApplication::processEvents();
    std::vector<double> search;
    for (int run = 0; run < 3; ++run) {
        const auto start = Clock::now();
        w->图形按钮_搜索->click();
        search.push_back(secondsSince(start));
    }
    std::printf("window search: %d results listed: median %.3f s\n", w->选择列表框_文件列表->count(),
                median(search));
    return 0;
}
