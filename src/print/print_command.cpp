#include "print/print_command.h"

#include "app/commands.h"
#include "app/main_window.h"
#include "app/page_switching.h"
#include "platform/media/print_job.h"

#include <QCoreApplication>
#include <QPrinter>
#include <algorithm>

namespace print {

std::size_t countLines(std::string_view text) {
    std::size_t lines = 1;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n' || (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n'))) ++lines;
    }
    return lines;
}

void writeText(platform::PrintJob& job, std::string_view text, const std::function<void()>& sheetDone) {
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find_first_of("\r\n", start);
        const std::size_t stop = end == std::string_view::npos ? text.size() : end;
        const int sheetBefore = job.sheetsStarted();
        const std::string_view line = text.substr(start, stop - start);
        // The edit box's form is UTF-8 in either encoding; bytes of no character print as U+FFFD.
        job.writeLine(QString::fromUtf8(line.data(), static_cast<qsizetype>(line.size())));
        if (job.sheetsStarted() != sheetBefore && sheetDone) sheetDone();
        if (end == std::string_view::npos) break;
        start = end + (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1);
    }
}

namespace {

void printBytes(app::Program& p, QPrinter& printer, const std::string& text) {
    platform::PrintJob job(printer);
    if (!job.start()) return;
    // The bar runs over the sheets the lines fill before wrapping, and the window keeps
    // painting between sheets; typing waits for the end of the job.
    const std::size_t sheets = std::max<std::size_t>(1, countLines(text) / job.linesPerSheet() + 1);
    const int step = static_cast<int>(1000 / std::min<std::size_t>(sheets, 1000));
    app::showProgressBar(p, 1);
    writeText(job, text, [&] {
        app::advanceProgress(p, step);
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    });
    job.end();
    app::showProgressBar(p, 0);
}

} // namespace

void printPage(app::Program& p) {
    // What the edit box shows, unsaved edits included, as characters whatever the encoding.
    const std::string text = p.window->编辑框_文本显示->utf8();
    app::suspendTopmost(p, 1);
    if (text.empty()) {
        p.ui->message(p.window,
                      {"未检测到要打印的项目！", "错误", platform::Buttons::Ok, platform::Icon::Information});
        app::suspendTopmost(p, 0);
        return;
    }
    QPrinter printer(QPrinter::HighResolution);
    if (p.ui->printDialog(p.window, printer)) printBytes(p, printer, text);
    app::suspendTopmost(p, 0);
}

void connectPrintCommands(app::Program& p) {
    app::MainWindow& w = *p.window;
    app::onAction(p, w.action("打印文件(&P)"), printPage);
    app::onAction(p, w.action("打印本页(&P)", w.标签选项), printPage);
    app::onButton(p, "图形按钮_打印", printPage);
}

} // namespace print
