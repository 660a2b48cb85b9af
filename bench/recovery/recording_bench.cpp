// What recording pages for recovery costs, and what bringing a page back takes.
//   recording_bench typing <MB>   keystrokes on a page of that size read from a file, with the
//                                 recording on and off: time per keystroke (median, longest),
//                                 the first keystroke (which starts the base copy), bytes
//                                 written per keystroke, and how long the base copy took
//   recording_bench paste <MB>    a paste of that size into a new page, then keystrokes after it
//   recording_bench rebase <MB>   after such a paste, the keystroke whose journal outgrew the
//                                 page (a fresh base begins), then each pass of the event loop
//                                 timed until that base is on disk: the longest pause it makes
//   recording_bench recover <MB>  a page of that size with 200 keystrokes recorded: finding and
//                                 rebuilding it at start, as the recovery question needs it
#include "app/main_window.h"
#include "app/opening.h"
#include "platform/system/recovery_files.h"
#include "platform/text/clipboard.h"
#include "platform/text/edit_box.h"
#include "recovery/recovery_offer.h"
#include "support/bench_app.h"
#include "support/bench_common.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <sys/stat.h>

using namespace bench;
using Clock = std::chrono::steady_clock;

namespace {

// Sizes of the files under folder whose names end so.
long long bytesIn(const QString& folder, const QString& ending) {
    long long total = 0;
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        if (it.fileName().endsWith(ending)) total += it.fileInfo().size();
    }
    return total;
}

// Lets the recording thread write what it was given (it syncs within a second).
void waitForWriter() {
    for (int i = 0; i < 15; ++i) {
        QThread::msleep(100);
        QApplication::processEvents();
    }
}

struct Strokes {
    double median = 0, longest = 0;
};

Strokes type(platform::EditBox& box, int strokes) {
    box.setFocus();
    std::vector<double> times;
    for (int i = 0; i < strokes; ++i) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, "a");
        QThread::msleep(20);
        const auto start = Clock::now();
        QApplication::sendEvent(&box, &press);
        QApplication::sendEvent(&box, &release);
        QApplication::processEvents();
        times.push_back(secondsSince(start));
    }
    return {median(times), *std::max_element(times.begin(), times.end())};
}

void typingRun(const QString& path, bool recording, int mb) {
    QTemporaryDir state;
    // A recovery folder others may write is never used: the program then records nothing.
    if (!recording) ::chmod(QFile::encodeName(state.path()).constData(), 0755);
    qputenv("XDG_STATE_HOME", state.path().toLocal8Bit());
    const QString root = state.path() + "/tingyeben/recovery";
    if (!recording) {
        QDir().mkpath(root);
        ::chmod(QFile::encodeName(root).constData(), 0755);
    }
    App a(QStringList{path});
    platform::EditBox& box = *a.window->编辑框_文本显示;
    const Strokes first = type(box, 1);
    const auto copyStart = Clock::now();
    long long base = 0;
    for (int i = 0; recording && i < 600 && base < QFileInfo(path).size(); ++i) {
        QThread::msleep(5);
        base = bytesIn(root, ".base");
    }
    const double copy = secondsSince(copyStart);
    waitForWriter();
    const long long before = bytesIn(root, ".journal");
    const int strokes = 200;
    const Strokes s = type(box, strokes);
    waitForWriter();
    const long long written = bytesIn(root, ".journal") - before;
    std::printf("%d MB page, recording %s: keystroke median %.3f ms, longest %.3f ms, first %.3f ms", mb,
                recording ? "on " : "off", s.median * 1e3, s.longest * 1e3, first.median * 1e3);
    if (recording)
        std::printf("; %.1f bytes written per keystroke; base %lld bytes on disk within %.3f s",
                    double(written) / strokes, base, copy);
    std::printf("\n");
}

int typingMode(int mb) {
    const QString path = writeTempFile(QString("rec-%1mb.txt").arg(mb), chineseText(std::size_t(mb) << 20));
    typingRun(path, false, mb);
    typingRun(path, true, mb);
    return 0;
}

int pasteMode(int mb) {
    QTemporaryDir state;
    qputenv("XDG_STATE_HOME", state.path().toLocal8Bit());
    App a(QStringList{});
    platform::clipboard::putText(chineseText(std::size_t(mb) << 20));
    const auto start = Clock::now();
    a.window->action("粘贴(&V)")->trigger();
    QApplication::processEvents();
    const double paste = secondsSince(start);
    const Strokes s = type(*a.window->编辑框_文本显示, 100);
    waitForWriter();
    std::printf(
        "paste of %d MB into a new page: %.3f ms with its record; then keystrokes median %.3f ms, longest "
        "%.3f ms; on disk %lld bytes of journal, %lld of base\n",
        mb, paste * 1e3, s.median * 1e3, s.longest * 1e3, bytesIn(state.path(), ".journal"),
        bytesIn(state.path(), ".base"));
    return 0;
}

int rebaseMode(int mb) {
    QTemporaryDir state;
    qputenv("XDG_STATE_HOME", state.path().toLocal8Bit());
    App a(QStringList{});
    platform::clipboard::putText(chineseText(std::size_t(mb) << 20));
    a.window->action("粘贴(&V)")->trigger();
    QApplication::processEvents();
    waitForWriter();
    const qint64 pasted = bytesIn(state.path(), ".base");
    platform::EditBox& box = *a.window->编辑框_文本显示;
    box.setFocus();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, "a");
    auto start = Clock::now();
    QApplication::sendEvent(&box, &press);
    QApplication::sendEvent(&box, &release);
    const double key = secondsSince(start);
    double longest = 0;
    const auto began = Clock::now();
    while (bytesIn(state.path(), ".base") <= pasted && secondsSince(began) < 20) {
        start = Clock::now();
        QApplication::processEvents();
        longest = std::max(longest, secondsSince(start));
        QThread::msleep(1);
    }
    std::printf(
        "fresh base of a %d MB page: keystroke %.2f ms, longest pass of the event loop after it %.2f ms, "
        "base on disk after %.0f ms\n",
        mb, key * 1e3, longest * 1e3, secondsSince(began) * 1e3);
    return 0;
}

int recoverMode(int mb) {
    QTemporaryDir state;
    qputenv("XDG_STATE_HOME", state.path().toLocal8Bit());
    const QString path = writeTempFile(QString("rec-%1mb.txt").arg(mb), chineseText(std::size_t(mb) << 20));
    {
        App a(QStringList{path});
        type(*a.window->编辑框_文本显示, 200);
        waitForWriter();
        waitForWriter();
    } // gone without its window closed: the folder stays
    const QString root = platform::recovery_files::recoveryRoot();
    const auto start = Clock::now();
    const recovery::LeftBehind left = recovery::findLeftBehind(root, QString());
    const double found = secondsSince(start);
    const auto read = Clock::now();
    const platform::PageText opened = platform::PageText::fromFile(path);
    const double reading = secondsSince(read);
    std::printf(
        "recovery of a %d MB page with 200 keystrokes: found and rebuilt in %.3f s (%zu page, %zu bytes); "
        "reading its file into a page alone %.3f s\n",
        mb, found, left.pages.size(), left.pages.empty() ? 0 : left.pages.front().text.bytes().size(),
        reading);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    platform::installPlainAccessibilityForEditBoxes();
    QApplication application(argc, argv);
    Q_INIT_RESOURCE(assets);
    const std::string mode = argc > 1 ? argv[1] : "typing";
    const int mb = argc > 2 ? std::atoi(argv[2]) : 1;
    if (mode == "typing") return typingMode(mb);
    if (mode == "paste") return pasteMode(mb);
    if (mode == "recover") return recoverMode(mb);
    if (mode == "rebase") return rebaseMode(mb);
    std::fprintf(stderr, "usage: recording_bench typing|paste|rebase|recover <MB>\n");
    return 2;
}
