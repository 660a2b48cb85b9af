#include "app/opening.h"

#include "app/main_window.h"
#include "app/page_switching.h"
#include "platform/text/codepage.h"

#include <QDir>
#include <QRegularExpression>

namespace app {

namespace {

const char* const kOpenTitle = "请选择要打开的文本文件，可以同时选择其他文件打开！";

// An empty entry names no file and can have no label: it is left out. So is anything that is
// no regular file (a folder, a named pipe, a device): reading it could hold the program for
// good, and it could never be saved as text. Those are named to the user.
void dropEntriesThatAreNoFiles(Program& p, std::vector<QString>& entries) {
    QStringList refused;
    std::erase_if(entries, [&](const QString& e) {
        if (e.isEmpty()) return true;
        if (platform::files::kindOf(e) != platform::files::Kind::NotRegular) return false;
        refused << platform::files::notRegularMessage(e);
        return true;
    });
    if (refused.isEmpty()) return;
    suspendTopmost(p, 1);
    p.ui->message(p.window,
                  {refused.join("\r\n"), "无法打开", platform::Buttons::Ok, platform::Icon::Warning});
    suspendTopmost(p, 0);
}

void setTabToFile(Program& p, int tab, const QString& path) {
    const QString name = fileNameOf(path);
    p.window->高级选择夹_标签->setLabel(tab, openedLabel(name));
    p.window->高级选择夹_标签->setTip(tab, name);
}

} // namespace

PageText readPageFile(const QString& path) {
    const platform::files::Identity before = platform::files::identityOf(path);
    PageText text = PageText::fromFile(path);
    text.rememberOrigin(before);
    return text;
}

QString fileNameOf(const QString& path) {
    QString trimmed = path;
    if (trimmed.endsWith('/') || trimmed.endsWith(QDir::separator())) trimmed.chop(1);
    const qsizetype cut = std::max(trimmed.lastIndexOf('/'), trimmed.lastIndexOf(QDir::separator()));
    return trimmed.mid(cut + 1);
}

std::string openedLabel(const QString& fileName) {
    return platform::codepage::firstBytes(platform::codepage::fromQString(fileName), 8) + "...";
}

std::vector<QString> droppedLines(const QString& text) {
    // Dropped text from other programs ends its lines in CR LF, LF or CR alike.
    QStringList lines = text.split(QRegularExpression("\r\n|\n|\r"));
    if (!lines.isEmpty() && lines.back().isEmpty()) lines.removeLast();
    return {lines.begin(), lines.end()};
}

void fillFirstPage(Program& p) {
    // Only a first page with neither text nor file is free: an emptied page keeps its file.
    if (!p.store.firstPageText.isEmpty() || !p.store.firstPagePath.isEmpty() || p.filesToOpen.empty()) return;
    const std::size_t n = p.filesToOpen.size();
    const QString path = p.filesToOpen.front();
    PageText text = readPageFile(path);
    if (currentPage(p) == 0) p.window->编辑框_文本显示->showText(text);
    p.store.firstPageText = text;
    p.store.firstPagePath = path;
    p.store.noteChange();
    setTabToFile(p, 0, path);
    if (n == 1) {
        p.filesToOpen.clear();
    } else {
        p.filesToOpenGiven = 1;
        p.firstFileTaken = 1;
    }
}

void openFiles(Program& p) {
    suspendTopmost(p, 1);
    if (p.filesToOpenGiven == 0) {
        const QStringList chosen = showFileDialog(
            p, p.window,
            {platform::FileDialogKind::OpenMany, kOpenTitle, kTextFileFilter, 1, QString(), QString()});
        p.filesToOpen.assign(chosen.begin(), chosen.end());
    }
    dropEntriesThatAreNoFiles(p, p.filesToOpen);
    const std::size_t n = p.filesToOpen.size();
    if (n >= 500) {
        const QString text =
            QString("你欲打开的文件过数为：%1个\r\n可能导致程序无反应，你确定继续吗？").arg(n);
        if (p.ui->message(p.window, {text, "警告！", platform::Buttons::YesNo, platform::Icon::Warning}) ==
            platform::Answer::No) {
            p.filesToOpen.clear();
            p.filesToOpenGiven = 0;
            p.firstFileTaken = 0;
            suspendTopmost(p, 0);
            return;
        }
    }
    const int step = n > 0 ? static_cast<int>(1000 / n) : 0;
    showProgressBar(p, 1);
    const bool firstPageWasFree = p.store.firstPageText.isEmpty() && p.store.firstPagePath.isEmpty();
    fillFirstPage(p);
    const bool filledFirstPage = firstPageWasFree && !p.store.firstPagePath.isEmpty();
    const int tabsBefore = p.window->高级选择夹_标签->count();

    platform::TabStrip& tabs = *p.window->高级选择夹_标签;
    const bool firstTaken = p.firstFileTaken == 1;
    const std::size_t first = firstTaken ? 1 : 0; // 0-based entry to start at
    for (std::size_t i = first; i < p.filesToOpen.size(); ++i) {
        const QString path = p.filesToOpen[i];
        p.store.append(readPageFile(path), path, colourPairText(kBlack, kDarkGreen));
        tabs.appendTab(openedLabel(fileNameOf(path)));
        tabs.setCurrent(tabs.count() - 1);
        tabs.setTip(tabs.current(), fileNameOf(path));
        // With the first file already taken, the loop ends on the last entry before its step.
        if (!(firstTaken && i + 1 == p.filesToOpen.size())) advanceProgress(p, step);
    }

    // A file that only filled the first page while another page was shown would open unseen:
    // the first page is shown instead.
    if (filledFirstPage && tabs.count() == tabsBefore && currentPage(p) != 0) tabs.setCurrent(0);

    p.firstFileTaken = 0;
    p.filesToOpen.clear();
    showProgressBar(p, 0);
    p.filesToOpenGiven = 0;
    refreshStatusBar(p);
    suspendTopmost(p, 0);
}

namespace {

std::vector<QString> commandLineFiles(const Program& p) {
    std::vector<QString> entries;
    for (const QString& argument : p.arguments)
        if (!argument.isEmpty()) entries.push_back(QDir::current().absoluteFilePath(argument));
    return entries;
}

} // namespace

void startReadingCommandLine(Program& p) {
    const std::vector<QString> entries = commandLineFiles(p);
    if (entries.empty()) return;
    p.firstFileIdentity = platform::files::identityOf(entries.front());
    p.firstFileReading = std::make_shared<platform::PageReading>(entries.front());
}

void openCommandLine(Program& p) {
    std::vector<QString> entries = commandLineFiles(p);
    dropEntriesThatAreNoFiles(p, entries);
    if (entries.empty()) {
        p.firstFileReading.reset();
        return;
    }
    p.filesToOpen = entries;
    const bool readAlready = p.firstFileReading && p.firstFileReading->path() == entries.front();
    PageText text = readAlready ? p.firstFileReading->take() : readPageFile(entries.front());
    if (readAlready) text.rememberOrigin(p.firstFileIdentity);
    p.firstFileReading.reset();
    p.window->编辑框_文本显示->showText(text);
    p.store.firstPageText = text;
    p.store.firstPagePath = entries.front();
    p.store.noteChange();
    setTabToFile(p, 0, entries.front());
    p.window->setWindowTitle("汀页本  " + entries.front());
    if (entries.size() == 1) {
        p.filesToOpen.clear();
        refreshStatusBar(p); // it was written before the file was opened
        return;
    }
    p.filesToOpenGiven = 1;
    p.firstFileTaken = 1;
    openFiles(p);
}

void onTextDropped(Program& p, const QString& text) {
    p.filesToOpen = droppedLines(text);
    dropEntriesThatAreNoFiles(p, p.filesToOpen);
    fillFirstPage(p);
    p.filesToOpenGiven = 1;
    openFiles(p);
}

} // namespace app
