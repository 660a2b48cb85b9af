// Printing a large page to a PDF file through the program's print command:
//   print_bench [MB]            a page of MB megabytes in short lines (10 by default)
//   print_bench line [CHARS]    a page of one line of CHARS characters (1,000,000 by default)
// Reports the seconds the job took, the sheets printed, and the longest time the event loop
// went unserved (a 10 ms timer that should fire throughout).
#include "app/main_window.h"
#include "support/bench_common.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QPrinter>
#include <QProcess>
#include <QTimer>
#include <cstdio>
#include <memory>

using namespace bench;
using Clock = std::chrono::steady_clock;

namespace {

class PrintToFile : public YesInteraction {
  public:
    QString pdf;

  protected:
    bool showPrintDialog(QWidget*, QPrinter& printer) override {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        return true;
    }
};

int pagesOf(const QString& pdf) {
    QProcess info;
    info.start("pdfinfo", {pdf});
    info.waitForFinished(60000);
    for (const QString& line : QString::fromUtf8(info.readAllStandardOutput()).split('\n'))
        if (line.startsWith("Pages:")) return line.mid(6).trimmed().toInt();
    return -1;
}

// One line of about `characters` characters (Chinese, full-width and ASCII punctuation), no
// line end.
std::string oneLine(std::size_t characters) {
    std::string line;
    std::size_t count = 0;
    for (unsigned seed = 1; count < characters; ++seed) {
        const std::string text = chineseText(1 << 20, seed);
        for (std::size_t i = 0; i < text.size() && count < characters; ++count) {
            if (text[i] == '\r' || text[i] == '\n') {
                ++i;
                --count;
                continue;
            }
            const std::size_t n = static_cast<unsigned char>(text[i]) >= 0x81 ? 2 : 1;
            line.append(text, i, n);
            i += n;
        }
    }
    return line;
}

} // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    Q_INIT_RESOURCE(assets);
    const bool oneLongLine = argc > 1 && std::string(argv[1]) == "line";
    const long size =
        argc > (oneLongLine ? 2 : 1) ? std::atol(argv[oneLongLine ? 2 : 1]) : (oneLongLine ? 1000000 : 10);
    const QString text = oneLongLine ? writeTempFile(QString("print-line-%1.txt").arg(size), oneLine(size))
                                     : writeTempFile(QString("print-%1mb.txt").arg(size),
                                                     chineseText(std::size_t(size) << 20));

    PrintToFile ui;
    ui.pdf = QDir::tempPath() + "/tingyeben-bench-print.pdf";
    app::Program program;
    program.ui = &ui;
    program.programDirectory = QDir::tempPath();
    program.arguments = {text};
    auto window = std::make_unique<app::MainWindow>(program);
    window->show();
    QApplication::processEvents();

    QElapsedTimer sinceTick;
    qint64 longestGap = 0;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout,
                     [&] { longestGap = std::max(longestGap, sinceTick.restart()); });
    tick.start(10);
    sinceTick.start();

    const auto start = Clock::now();
    window->action("打印文件(&P)")->trigger();
    const double seconds = secondsSince(start);
    longestGap = std::max(longestGap, sinceTick.elapsed());
    tick.stop();

    const QString what =
        oneLongLine ? QString("one line of %1 characters").arg(size) : QString("%1 MB page").arg(size);
    std::printf("print %s to PDF: %.2f s, %d sheets, %.1f MB of PDF, longest unserved %lld ms\n",
                what.toUtf8().constData(), seconds, pagesOf(ui.pdf), QFileInfo(ui.pdf).size() / 1048576.0,
                static_cast<long long>(longestGap));
    QFile::remove(ui.pdf);
    QFile::remove(text);
    return 0;
}
