/*
 * Hands addresses to the desktop's default handler, finds the program's README, and asks the
 * allocator to give memory back. openAddress first tries an opener that setAddressOpener
 * installed. Without one, it tries an xdg-open process on Unix other than macOS. Only when
 * xdg-open is not found does it use QDesktopServices. onFailure runs at once for the opener and
 * QDesktopServices, but later from the event loop for xdg-open.
 */
#include "platform/system/desktop.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <cstdlib>

#if defined(__GLIBC__)
#include <malloc.h>
#elif defined(Q_OS_WIN)
#include <windows.h>
#endif

namespace platform::desktop {

namespace {

// A function-local static, so the opener exists on first use from any caller; it stays empty until
// setAddressOpener fills it.
std::function<bool(const QUrl&)>& opener() {
    static std::function<bool(const QUrl&)> f;
    return f;
}

#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
// xdg-open says by its exit code whether anything opened the address; the toolkit's own call
// only says it could start xdg-open. The process is nobody's child object, so that a browser
// it starts in the foreground is not ended with the program.
bool openWithXdgOpen(const QUrl& address, std::function<void()> onFailure) {
    const QString program = QStandardPaths::findExecutable("xdg-open");
    // False here sends openAddress on to QDesktopServices; once the process is created, failures
    // reach only onFailure.
    if (program.isEmpty()) return false;
    auto* process = new QProcess;
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    QObject::connect(process, &QProcess::finished,
                     [process, onFailure](int code, QProcess::ExitStatus status) {
                         if ((code != 0 || status != QProcess::NormalExit) && onFailure) onFailure();
                         process->deleteLater();
                     });
    QObject::connect(process, &QProcess::errorOccurred, [process, onFailure](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart) return; // the other errors end in finished()
        if (onFailure) onFailure();
        process->deleteLater();
    });
    process->start(program, {address.isLocalFile() ? address.toLocalFile() : address.toString()});
    return true;
}
#endif

} // namespace

void openAddress(const QUrl& address, std::function<void()> onFailure) {
    if (opener()) {
        if (!opener()(address) && onFailure) onFailure();
        return;
    }
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    if (openWithXdgOpen(address, onFailure)) return;
#endif
    if (!QDesktopServices::openUrl(address) && onFailure) onFailure();
}

void setAddressOpener(std::function<bool(const QUrl&)> f) {
    opener() = std::move(f);
}

QStringList programReadmePlaces(const QString& programDirectory) {
    return {programDirectory + "/README.md",
            QDir::cleanPath(programDirectory + "/" TINGYEBEN_DOC_FROM_PROGRAM "/README.md")};
}

QUrl programReadme(const QString& programDirectory) {
    const QStringList places = programReadmePlaces(programDirectory);
    for (const QString& place : places)
        if (QFileInfo(place).isFile()) return QUrl::fromLocalFile(place);
    // A URL is returned even when no place holds the file, naming the place beside the executable.
    return QUrl::fromLocalFile(places.front());
}

void trimMemory() {
#if defined(__GLIBC__)
    malloc_trim(0);
#elif defined(Q_OS_WIN)
    // Passing -1 for both sizes asks Windows to trim the process's working set.
    SetProcessWorkingSetSize(GetCurrentProcess(), static_cast<SIZE_T>(-1), static_cast<SIZE_T>(-1));
#endif
}

} // namespace platform::desktop
