// Printing a large page to a PDF file through the program's print command:
//   print_bench [MB]     (10 by default)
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

} // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    Q_INIT_RESOURCE(assets);
    const int mb = argc > 1 ? std::atoi(argv[1]) : 10;
    const QString text = writeTempFile(QString("print-%1mb.txt").arg(mb), chineseText(std::size_t(mb) << 20));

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

    std::printf("print %d MB page to PDF: %.2f s, %d sheets, %.1f MB of PDF, longest unserved %lld ms\n", mb,
                seconds, pagesOf(ui.pdf), QFileInfo(ui.pdf).size() / 1048576.0,
                static_cast<long long>(longestGap));
    QFile::remove(ui.pdf);
    QFile::remove(text);
    return 0;
}
