#include "print/print_command.h"

#include "app/commands.h"
#include "app/main_window.h"
#include "app/page_switching.h"
#include "platform/media/print_job.h"
#include "platform/widgets/job_progress.h"

#include <QPrinter>
#include <algorithm>
#include <optional>

namespace print {

bool writeText(platform::PrintJob& job, std::string_view text,
               const std::function<bool(double done)>& sheetDone) {
    std::size_t start = 0;
    std::string_view line;
    if (sheetDone)
        job.beforeNewSheet = [&] {
            const double done = double(start) + job.lineDone() * double(line.size());
            return sheetDone(done / double(std::max<std::size_t>(1, text.size())));
        };
    for (;;) {
        const std::size_t end = text.find_first_of("\r\n", start);
        const std::size_t stop = end == std::string_view::npos ? text.size() : end;
        line = text.substr(start, stop - start);
        // The edit box's form is UTF-8 in either encoding; bytes of no character print as U+FFFD.
        job.writeLine(QString::fromUtf8(line.data(), static_cast<qsizetype>(line.size())));
        if (job.stopped()) break;
        if (end == std::string_view::npos) break;
        start = end + (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1);
    }
    job.beforeNewSheet = nullptr;
    return !job.stopped();
}

namespace {

void printBytes(app::Program& p, QPrinter& printer, const std::string& text) {
    platform::PrintJob job(printer);
    if (!job.start()) return;
    // Between sheets the window paints and the 取消 button can be pressed; the progress window
    // keeps every other window from taking input until the job ends.
    std::optional<platform::JobProgress> progress(std::in_place, p.window, *p.ui, "打印", "正在打印……",
                                                  "printProgress");
    const bool whole = writeText(job, text, [&](double done) {
        progress->setLabel(QString("正在打印第 %1 页……").arg(job.sheetsStarted() + 1));
        return progress->advance(done);
    });
    progress.reset();
    // Cancelled: the sheets already done go to the printer, nothing after them.
    job.end();
    if (!whole)
        p.window->状态条->showMessage(QString("已取消打印，已打印 %1 页").arg(job.sheetsStarted()), 5000);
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
