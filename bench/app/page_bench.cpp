// Timings of the page area on large and many pages. Each mode runs in a process of its own,
// so that peak memory belongs to that mode alone:
//   page_bench floor <MB>     read + decode + hand to a bare edit box (the floor)
//   page_bench open <MB> [file] the program opens the file from its command line
//   page_bench open-utf8 <MB> the same text as UTF-8 (its encoding found while reading)
//   page_bench open-utf16 <MB> the same text as UTF-16 LE with its byte-order mark
//   page_bench convert <MB>   that GBK page converted to UTF-16 LE, to UTF-8, its line ends
//                             to LF, and each undone; then its bytes made as saving makes them
//   page_bench typing <MB>    one keystroke on that page, and on a 1 KB page
//   page_bench switch <MB>    switching from an empty page to that page
//   page_bench many           500 files of 20 KB: open, review at the close box, save all
//   page_bench start          from the process's start until the empty main window is shown
//   page_bench longline <KB>  a file of one line of that many KB of GBK text: open, a keystroke in
//                             its middle, and a repaint of the line (what each caret blink costs)
//   page_bench read <MB> [file] reading a file into a page alone, five times (the harness's 100 MB
//                             file when given)
//   page_bench burst <N> [file] N characters typed one after another at the start of the page
//                             (its first line grows with them), each with its painting; then
//                             the whole view drawn, as scrolling does, and the end of the page
//                             shown for the first time (default: a 1 MB page)
//   page_bench trim <MB>      one memory trim with that page open, and a keystroke right after a
//                             trim (the worst case of the five-a-second timer) against one without
#include "app/main_window.h"
#include "app/opening.h"
#include "document/encoding_commands.h"
#include "document/quitting.h"
#include "document/saving.h"
#include "platform/system/desktop.h"
#include "platform/system/files.h"
#include "platform/text/codepage.h"
#include "platform/text/edit_box.h"
#include "platform/text/encoding.h"
#include "platform/widgets/paint_pacing.h"
#include "support/bench_app.h"
#include "support/bench_common.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QKeyEvent>
#include <QThread>
#include <Qsci/qsciscintillabase.h>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <memory>

using namespace bench;
using Clock = std::chrono::steady_clock;

namespace {

QString bigFile(int mb) {
    static QString path;
    if (path.isEmpty())
        path = writeTempFile(QString("big-%1mb.txt").arg(mb), chineseText(std::size_t(mb) << 20));
    return path;
}

void settle(QWidget& w) {
    platform::paintNow(&w);
    QApplication::processEvents();
}

double floorSeconds(const QString& path) {
    platform::EditBox bare; // what any edit box needs: the bytes, decoded, in the widget
    bare.resize(780, 450);
    bare.show();
    QApplication::processEvents();
    const auto start = Clock::now();
    const std::string bytes = platform::files::readText(path);
    const std::string decoded = platform::codepage::decode(bytes);
    bare.SendScintilla(QsciScintillaBase::SCI_SETTEXT, 0UL, decoded.c_str());
    settle(bare);
    return secondsSince(start);
}

int floorMode(int mb) {
    const QString path = bigFile(mb);
    const double s = floorSeconds(path);
    std::printf("floor: read+decode+show %d MB: %.3f s, peak %ld MiB\n", mb, s, peakMemoryMiB());
    return 0;
}

int openUtf8Mode(int mb) {
    const QString path = writeTempFile(QString("big-%1mb-utf8.txt").arg(mb),
                                       platform::codepage::decode(chineseText(std::size_t(mb) << 20)));
    {
        platform::Utf8Detector detector;
        const std::string bytes = platform::files::readText(path);
        const auto scan = Clock::now();
        detector.feed(bytes);
        std::printf("detection alone over %zu bytes of UTF-8: %.3f s\n", bytes.size(), secondsSince(scan));
    }
    resetPeakMemory();
    const auto start = Clock::now();
    App a(QStringList{path});
    settle(*a.window);
    std::printf("open UTF-8 from the command line (%d MB of GBK text): %.3f s, peak %ld MiB, page is %s\n",
                mb, secondsSince(start), peakMemoryMiB(),
                qPrintable(platform::encodingName(a.program.store.firstPageText.encoding())));
    return 0;
}

int openUtf16Mode(int mb) {
    // The text is made and let go before the peak is measured: it is no part of the opening.
    const QString path = writeTempFile(
        QString("big-%1mb-utf16le.txt").arg(mb),
        "\xFF\xFE" + platform::fromDocumentForm(platform::codepage::decode(chineseText(std::size_t(mb) << 20)),
                                                  platform::Encoding::Utf16Le));
    resetPeakMemory();
    const auto start = Clock::now();
    App a(QStringList{path});
    settle(*a.window);
    std::printf(
        "open UTF-16 LE from the command line (%d MB of GBK text, %lld MB as UTF-16): %.3f s, peak %ld "
        "MiB, page is %s\n",
        mb, static_cast<long long>(platform::files::sizeOf(path) >> 20), secondsSince(start), peakMemoryMiB(),
        qPrintable(platform::encodingName(a.program.store.firstPageText.encoding())));
    return 0;
}

int convertMode(int mb) {
    App a(QStringList{bigFile(mb)});
    settle(*a.window);
    app::Program& p = a.program;
    // The processor time beside the wall time: this machine is often shared.
    const auto timed = [&](const char* what, auto action) {
        const auto start = Clock::now();
        const std::clock_t cpuStart = std::clock();
        action();
        settle(*a.window);
        std::printf("%s (%d MB page): %.3f s (processor %.3f s)\n", what, mb, secondsSince(start),
                    double(std::clock() - cpuStart) / CLOCKS_PER_SEC);
    };
    timed("convert GBK to UTF-16 LE", [&] { document::convertTo(p, platform::Encoding::Utf16Le, true); });
    timed("its bytes as saving makes them (UTF-16 LE)", [&] { (void)p.store.firstPageText.bytes(); });
    timed("undo", [&] { a.window->编辑框_文本显示->undo(); });
    timed("convert GBK to UTF-8", [&] { document::convertTo(p, platform::Encoding::Utf8, false); });
    timed("its bytes as saving makes them (UTF-8)", [&] { (void)p.store.firstPageText.bytes(); });
    timed("undo", [&] { a.window->编辑框_文本显示->undo(); });
    timed("line ends CRLF to LF", [&] { document::convertLineEnds(p, platform::line_ends::Kind::Lf); });
    timed("undo", [&] { a.window->编辑框_文本显示->undo(); });
    std::printf("page is %s, peak %ld MiB\n",
                qPrintable(platform::encodingName(p.store.firstPageText.encoding())), peakMemoryMiB());
    return 0;
}

int openMode(int mb, const char* given) {
    const QString path = given ? QString::fromLocal8Bit(given) : bigFile(mb);
    resetPeakMemory();
    const auto start = Clock::now();
    App a(QStringList{path});
    const double shown = secondsSince(start);
    settle(*a.window);
    const double s = secondsSince(start);
    std::printf("open from the command line %s: %.3f s (window made and shown %.3f s), peak %ld MiB\n",
                qPrintable(path), s, shown, peakMemoryMiB());
    return 0;
}

// One keystroke and its painting: only what it made dirty, or (wholeView) the whole view.
double keystrokeMedian(app::MainWindow& w, int strokes, bool wholeView) {
    platform::EditBox& box = *w.编辑框_文本显示;
    box.setFocus();
    struct PaintCounter : QObject {
        int paints = 0;
        bool eventFilter(QObject*, QEvent* e) override {
            paints += e->type() == QEvent::Paint;
            return false;
        }
    } counter;
    box.viewport()->installEventFilter(&counter);
    std::vector<double> times;
    for (int i = 0; i < strokes; ++i) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, "a");
        QThread::msleep(20); // keys a frame apart: each one is painted at once
        const auto start = Clock::now();
        QApplication::sendEvent(&box, &press);
        QApplication::sendEvent(&box, &release);
        if (wholeView) box.viewport()->update();
        QApplication::processEvents(); // paints what the keystroke made dirty
        times.push_back(secondsSince(start));
    }
    if (counter.paints < strokes)
        std::printf("warning: only %d paints for %d keystrokes\n", counter.paints, strokes);
    return median(times);
}

int trimMode(int mb) {
    App a(QStringList{bigFile(mb)});
    a.window->时钟_优化内存->setPeriod(0); // the bench trims by itself
    std::vector<double> trims;
    for (int i = 0; i < 21; ++i) {
        const auto start = Clock::now();
        platform::desktop::trimMemory();
        trims.push_back(secondsSince(start));
    }
    const double plain = keystrokeMedian(*a.window, 41, false);
    platform::EditBox& box = *a.window->编辑框_文本显示;
    std::vector<double> afterTrim;
    for (int i = 0; i < 41; ++i) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, "a");
        QThread::msleep(20);
        const auto start = Clock::now();
        platform::desktop::trimMemory(); // the timer fired just before the key
        QApplication::sendEvent(&box, &press);
        QApplication::sendEvent(&box, &release);
        QApplication::processEvents();
        afterTrim.push_back(secondsSince(start));
    }
    std::printf(
        "trim with a %d MB page: median %.3f ms, max %.3f ms; keystroke %.3f ms, trim + keystroke %.3f ms\n",
        mb, median(trims) * 1e3, *std::max_element(trims.begin(), trims.end()) * 1e3, plain * 1e3,
        median(afterTrim) * 1e3);
    return 0;
}

int typingMode(int mb) {
    const QString path = bigFile(mb);
    for (bool wholeView : {false, true}) {
        double big = 0, small = 0;
        {
            App a(QStringList{path});
            big = keystrokeMedian(*a.window, 41, wholeView);
        }
        {
            App a(QStringList{writeTempFile("small.txt", chineseText(1024))});
            small = keystrokeMedian(*a.window, 41, wholeView);
        }
        std::printf("typing (%s): median per keystroke %d MB page %.3f ms, 1 KB page %.3f ms (ratio %.2f)\n",
                    wholeView ? "whole view repainted" : "dirty region painted", mb, big * 1e3, small * 1e3,
                    big / small);
    }
    return 0;
}

int burstMode(int strokes, const char* given) {
    const QString path =
        given ? QString::fromLocal8Bit(given) : writeTempFile("burst.txt", chineseText(1 << 20));
    App a(QStringList{path});
    settle(*a.window);
    platform::EditBox& box = *a.window->编辑框_文本显示;
    box.setFocus();
    // Back to back, as fast typing or a held key brings them; the window paints as it goes.
    const auto start = Clock::now();
    for (int i = 0; i < strokes; ++i) {
        const Qt::Key key = static_cast<Qt::Key>(Qt::Key_A + i % 10);
        const QString text(QChar('a' + i % 10));
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
        QApplication::sendEvent(&box, &press);
        QApplication::sendEvent(&box, &release);
        QApplication::processEvents();
    }
    const double burst = secondsSince(start);
    // What scrolling costs: the whole view drawn, without the window's painting around it.
    QImage image(box.viewport()->size(), QImage::Format_RGB32);
    std::vector<double> repaints;
    for (int i = 0; i < 21; ++i) {
        const auto drawStart = Clock::now();
        box.viewport()->render(&image);
        repaints.push_back(secondsSince(drawStart));
    }
    // The end of the page coming into view for the first time (its lines are split into runs).
    const auto jumpStart = Clock::now();
    box.SendScintilla(QsciScintillaBase::SCI_DOCUMENTEND);
    box.viewport()->render(&image);
    const double jump = secondsSince(jumpStart);
    std::printf("burst of %d characters: %.3f ms a keystroke; whole view drawn %.3f ms; to the end of the "
                "page, drawn there %.1f ms\n",
                strokes, burst / strokes * 1e3, median(repaints) * 1e3, jump * 1e3);
    return 0;
}

int readMode(int mb, const char* given) {
    const QString path = given ? QString::fromLocal8Bit(given) : bigFile(mb);
    std::vector<double> times;
    for (int i = 0; i < 5; ++i) {
        const auto start = Clock::now();
        const platform::PageText text = platform::PageText::fromFile(path);
        times.push_back(secondsSince(start));
    }
    std::printf("read %s into a page: median %.3f s (min %.3f), peak %ld MiB\n", qPrintable(path),
                median(times), *std::min_element(times.begin(), times.end()), peakMemoryMiB());
    return 0;
}

int longLineMode(int kb) {
    std::string line = chineseText(std::size_t(kb) << 10);
    line.erase(std::remove_if(line.begin(), line.end(), [](char c) { return c == '\r' || c == '\n'; }),
               line.end());
    const QString path = writeTempFile(QString("long-%1kb.txt").arg(kb), line);
    const auto start = Clock::now();
    App a(QStringList{path});
    settle(*a.window);
    const double open = secondsSince(start);
    platform::EditBox& box = *a.window->编辑框_文本显示;
    box.SendScintilla(QsciScintillaBase::SCI_GOTOPOS,
                      static_cast<unsigned long>(box.SendScintilla(QsciScintillaBase::SCI_GETLENGTH) / 2));
    settle(*a.window);
    const double key = keystrokeMedian(*a.window, 21, false);
    std::vector<double> repaints;
    for (int i = 0; i < 21; ++i) {
        QThread::msleep(20); // a caret blink comes long after the last paint
        const auto t = Clock::now();
        box.viewport()->repaint(0, 0, box.viewport()->width(), 30);
        repaints.push_back(secondsSince(t));
    }
    std::printf(
        "one line of %zu bytes: open %.3f s, keystroke %.2f ms, repaint of the line %.2f ms, peak %ld MiB\n",
        line.size(), open, key * 1e3, median(repaints) * 1e3, peakMemoryMiB());
    return 0;
}

int switchMode(int mb) {
    const QString path = bigFile(mb);
    const double floor = floorSeconds(path);
    const QString empty = writeTempFile("empty.txt", "");
    App a(QStringList{empty, path});
    platform::TabStrip& tabs = *a.window->高级选择夹_标签;
    std::vector<double> times;
    for (int i = 0; i < 9; ++i) {
        tabs.setCurrent(0);
        settle(*a.window);
        const auto start = Clock::now();
        tabs.setCurrent(1);
        settle(*a.window);
        times.push_back(secondsSince(start));
    }
    std::printf("switch: empty page -> %d MB page %.4f s (median), floor %.3f s, ratio %.3f\n", mb,
                median(times), floor, median(times) / floor);
    return 0;
}

int manyMode() {
    QStringList paths;
    for (int i = 0; i < 500; ++i)
        paths << writeTempFile(QString("many-%1.txt").arg(i), chineseText(20 * 1024, 100 + i));
    auto start = Clock::now();
    App a(paths);
    settle(*a.window);
    std::printf("open 500 files of 20 KB from the command line: %.3f s\n", secondsSince(start));

    // The close-box review until its question: the review finds nothing and asks to quit.
    struct TimedNo : YesInteraction {
        Clock::time_point asked{};
        platform::Answer showMessage(QWidget*, const platform::MessageRequest&) override {
            asked = Clock::now();
            return platform::Answer::No;
        }
    } timed;
    a.program.ui = &timed;
    start = Clock::now();
    document::onMainWindowClosing(a.program);
    std::printf("close-box review of 500 unmodified pages until its question: %.3f s\n",
                std::chrono::duration<double>(timed.asked - start).count());

    a.program.ui = &a.ui;
    start = Clock::now();
    document::saveAllPages(a.program);
    std::printf("save all of 500 pages with files: %.3f s\n", secondsSince(start));
    for (const QString& p : paths)
        QFile::remove(p);
    return 0;
}

} // namespace

Clock::time_point processStart;

int startMode() {
    App a(QStringList{});
    settle(*a.window);
    std::printf("start: main window shown %.3f s after the process began\n", secondsSince(processStart));
    return 0;
}

int main(int argc, char** argv) {
    processStart = Clock::now();
    platform::installPlainAccessibilityForEditBoxes();
    QApplication application(argc, argv);
    Q_INIT_RESOURCE(assets);
    const std::string mode = argc > 1 ? argv[1] : "";
    const int mb = argc > 2 ? std::atoi(argv[2]) : 100;
    if (mode == "floor") return floorMode(mb);
    if (mode == "open") return openMode(mb, argc > 3 ? argv[3] : nullptr);
    if (mode == "open-utf8") return openUtf8Mode(mb);
    if (mode == "open-utf16") return openUtf16Mode(mb);
    if (mode == "convert") return convertMode(mb);
    if (mode == "typing") return typingMode(mb);
    if (mode == "switch") return switchMode(mb);
    if (mode == "many") return manyMode();
    if (mode == "start") return startMode();
    if (mode == "trim") return trimMode(mb);
    if (mode == "longline") return longLineMode(mb);
    if (mode == "burst") return burstMode(std::max(mb, 1), argc > 3 ? argv[3] : nullptr);
    if (mode == "read") return readMode(mb, argc > 3 ? argv[3] : nullptr);
    std::fprintf(
        stderr,
        "usage: page_bench floor|open|typing|switch|trim|longline|read <MB> | burst <N> | many | start\n");
    return 2;
}
