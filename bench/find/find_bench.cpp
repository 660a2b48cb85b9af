// Timings of finding, replacing, the caret pane and wrapping on large pages, through the
// program's own commands on a real main window. Each mode runs in a process of its own, so that
// peak memory belongs to that mode alone:
//   find_bench find <file>              find next from the start to a match near the end (a
//                                       needle taken from there), also right after a keystroke
//   find_bench count <file> <word>      count every match of a word, and of \d{4}-\d{2}
//   find_bench replace <file> <word> <with>
//                                       replace all: time, memory beyond the page's own, undo
//                                       and whether it gave back the file's bytes
//   find_bench all-pages <folder>       find in all pages of every file in the folder
//   find_bench caret <file>             a keystroke with its painting and the caret pane, at the
//                                       start of the page and deep in it
//   find_bench wrap <file>              wrapping switched on: until painted, a keystroke, the end
// Without a file a GBK text of 100 MB is made (page_bench's text).
#include "app/main_window.h"
#include "app/opening.h"
#include "find/find_commands.h"
#include "find/find_results.h"
#include "find/finder.h"
#include "find/replace_job.h"
#include "platform/system/files.h"
#include "platform/text/edit_box.h"
#include "platform/widgets/paint_pacing.h"
#include "support/bench_app.h"
#include "support/bench_common.h"

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QThread>
#include <cstdio>
#include <memory>

using namespace bench;
using Clock = std::chrono::steady_clock;
using S = QsciScintillaBase;

namespace {

// The program started as the other timing programs start it, its first paint done.
struct FindApp : bench::App {
    explicit FindApp(const QStringList& arguments) : bench::App(arguments) { settle(); }
    void settle() {
        platform::paintNow(window.get());
        QApplication::processEvents();
    }
    platform::EditBox& box() { return *window->编辑框_文本显示; }
    find::Search& search() { return find::finder(program).search; }
};

QString fileOr100MB(int argc, char** argv, int at) {
    if (argc > at) return QString::fromLocal8Bit(argv[at]);
    return writeTempFile("find-100mb.txt", chineseText(std::size_t(100) << 20));
}

double ms(double seconds) {
    return seconds * 1e3;
}

void typeKey(platform::EditBox& box) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, "a");
    QApplication::sendEvent(&box, &press);
    QApplication::sendEvent(&box, &release);
}

int findMode(const QString& path) {
    FindApp a({path});
    platform::EditBox& box = a.box();
    // A needle from near the end: the start of a line some 300 bytes before it (the harness's
    // lines start with their numbers).
    const std::string_view text = box.wholeText();
    std::size_t at = text.find_last_of('\n', text.size() - 300) + 1;
    a.search() = {};
    a.search().needle = QString::fromUtf8(text.data() + at, 30).left(8);
    std::vector<double> times;
    for (int i = 0; i < 5; ++i) {
        box.showRange(0, 0);
        const auto start = Clock::now();
        find::findInDirection(a.program, false);
        times.push_back(secondsSince(start));
    }
    // Typing at the start leaves the editing gap there: the next search reads past it.
    box.showRange(0, 0);
    typeKey(box);
    box.showRange(0, 0);
    const auto afterKey = Clock::now();
    find::findInDirection(a.program, false);
    const double typed = secondsSince(afterKey);
    std::printf("find next over %.0f MB to a match %zu bytes before the end: first %.1f ms, median %.1f ms, "
                "right after a keystroke at the start %.1f ms (found at %ld)\n",
                text.size() / 1048576.0, text.size() - at, ms(times.front()), ms(median(times)), ms(typed),
                box.selectionStart());
    return 0;
}

int countMode(const QString& path, const QString& word) {
    FindApp a({path});
    // The goal's regex, and one that matches at every line of the harness's file.
    for (const auto& [needle, regex] : {std::pair{word, false}, std::pair{QString("\\d{4}-\\d{2}"), true},
                                        std::pair{QString("第\\d+行"), true}}) {
        a.search() = {};
        a.search().needle = needle;
        a.search().regex = regex;
        std::vector<double> times;
        for (int i = 0; i < 5; ++i) {
            const auto start = Clock::now();
            find::countMatches(a.program);
            times.push_back(secondsSince(start));
        }
        std::printf("count %s%s: median %.1f ms (%s)\n", regex ? "regex " : "", qPrintable(needle),
                    ms(median(times)), qPrintable(a.window->状态条->currentMessage()));
    }
    return 0;
}

int replaceMode(const QString& path, const QString& word, const QString& with) {
    FindApp a({path});
    const std::string original = platform::files::readText(path);
    const platform::PageText page = a.program.store.textOf(0);
    const double own = static_cast<double>(page.documentLength()) / 1048576.0;
    QApplication::processEvents();
    resetPeakMemory();
    const long before = peakMemoryMiB();
    a.search() = {};
    a.search().needle = word;
    a.search().replacement = with;
    a.search().matchCase = true;
    const auto start = Clock::now();
    find::replaceAll(a.program);
    int slices = 0;
    while (find::finder(a.program).job) {
        QApplication::processEvents();
        ++slices;
    }
    const double replaced = secondsSince(start);
    const long peak = peakMemoryMiB();
    a.settle();
    const QString said = a.window->状态条->currentMessage();
    const auto undoStart = Clock::now();
    a.box().undo();
    const double undone = secondsSince(undoStart);
    const bool exact = page.hasBytes(original);
    std::printf(
        "replace all %s -> %s on a page of %.0f MiB: %.2f s in %d slices (%s); memory %ld MiB before, "
        "peak %ld MiB, %.2f x the page's own beyond it; undo %.2f s, bytes %s\n",
        qPrintable(word), qPrintable(with), own, replaced, slices, qPrintable(said), before, peak,
        (peak - before) / own, undone, exact ? "exactly as the file's" : "DIFFERENT");
    return exact ? 0 : 1;
}

int allPagesMode(const QString& folder) {
    QStringList paths;
    for (const QString& name : QDir(folder).entryList({"*.txt"}, QDir::Files, QDir::Name))
        paths << folder + "/" + name;
    FindApp a(paths);
    a.search() = {};
    a.search().needle = "，";
    std::vector<double> times;
    std::size_t total = 0;
    for (int i = 0; i < 5; ++i) {
        const auto start = Clock::now();
        const find::AllPagesResult result = find::searchPages(a.program, *find::finder(a.program).pattern());
        times.push_back(secondsSince(start));
        total = result.total;
    }
    const auto shown = Clock::now();
    find::findInAllPages(a.program);
    a.settle();
    std::printf("find in all %d pages: search median %.1f ms (%zu matches, %zu listed); with the list "
                "window shown %.1f ms\n",
                a.window->高级选择夹_标签->count(), ms(median(times)), total,
                std::min(total, find::kListedMatches), ms(secondsSince(shown)));
    return 0;
}

// One keystroke with its painting (and so the caret pane), keys a frame apart.
double keystroke(FindApp& a, int strokes) {
    std::vector<double> times;
    for (int i = 0; i < strokes; ++i) {
        QThread::msleep(20);
        const auto start = Clock::now();
        typeKey(a.box());
        a.box().viewport()->update();
        QApplication::processEvents();
        times.push_back(secondsSince(start));
    }
    return median(times);
}

int caretMode(const QString& path) {
    FindApp a({path});
    platform::EditBox& box = a.box();
    box.setFocus();
    const double start = keystroke(a, 41);
    const long deep = box.SendScintilla(S::SCI_GETLENGTH) - 100;
    box.SendScintilla(S::SCI_GOTOPOS, static_cast<unsigned long>(deep));
    a.settle();
    const double end = keystroke(a, 41);
    std::printf("keystroke with the caret pane: at the start %.3f ms, %ld bytes in %.3f ms (pane: %s)\n",
                ms(start), deep, ms(end), qPrintable(a.window->caretPane->text()));
    return 0;
}

// The longest the window is kept from its events while the library wraps lines in the
// background, over a second.
double longestBusySpell() {
    double longest = 0;
    const auto until = Clock::now() + std::chrono::seconds(1);
    while (Clock::now() < until) {
        const auto start = Clock::now();
        QApplication::processEvents(QEventLoop::AllEvents, 5);
        longest = std::max(longest, secondsSince(start));
    }
    return longest;
}

int wrapMode(const QString& path) {
    FindApp a({path});
    platform::EditBox& box = a.box();
    box.setFocus();
    auto start = Clock::now();
    a.window->action("自动换行(&W)")->trigger();
    platform::paintNow(a.window.get());
    const double on = secondsSince(start);
    const double busyOn = longestBusySpell();
    box.SendScintilla(S::SCI_GOTOPOS, static_cast<unsigned long>(box.SendScintilla(S::SCI_GETLENGTH) / 2));
    platform::paintNow(a.window.get());
    const double key = keystroke(a, 21);
    start = Clock::now();
    box.SendScintilla(S::SCI_DOCUMENTEND); // as Ctrl+End: lines not yet wrapped are wrapped first
    platform::paintNow(a.window.get());
    const double end = secondsSince(start);
    const double busyEnd = longestBusySpell();
    std::printf(
        "wrapping %s: switched on and painted %.1f ms, keystroke in the middle %.2f ms, to the end "
        "and painted %.1f ms; longest spell without events while wrapping goes on %.1f ms, then %.1f ms; "
        "peak %ld MiB\n",
        qPrintable(path), ms(on), ms(key), ms(end), ms(busyOn), ms(busyEnd), peakMemoryMiB());
    a.window->action("自动换行(&W)")->trigger(); // the setting goes back off
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    platform::installPlainAccessibilityForEditBoxes();
    QApplication application(argc, argv);
    Q_INIT_RESOURCE(assets);
    const std::string mode = argc > 1 ? argv[1] : "";
    const auto arg = [&](int i, const char* otherwise) {
        return argc > i ? QString::fromLocal8Bit(argv[i]) : QString::fromUtf8(otherwise);
    };
    if (mode == "find") return findMode(fileOr100MB(argc, argv, 2));
    if (mode == "count") return countMode(fileOr100MB(argc, argv, 2), arg(3, "，"));
    if (mode == "replace") return replaceMode(fileOr100MB(argc, argv, 2), arg(3, "，"), arg(4, "、"));
    if (mode == "all-pages") return allPagesMode(arg(2, "/tmp/peer-bench-data/s3"));
    if (mode == "caret") return caretMode(fileOr100MB(argc, argv, 2));
    if (mode == "wrap") return wrapMode(fileOr100MB(argc, argv, 2));
    std::fprintf(stderr, "usage: find_bench find|count|replace|all-pages|caret|wrap [file or folder] ...\n");
    return 2;
}
