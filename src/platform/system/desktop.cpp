#include "platform/system/desktop.h"

#include <QDesktopServices>
#include <cstdlib>

#if defined(__GLIBC__)
#include <malloc.h>
#elif defined(Q_OS_WIN)
#include <windows.h>
#endif

namespace platform::desktop {

namespace {

std::function<void(const QUrl&)>& opener() {
    static std::function<void(const QUrl&)> f;
    return f;
}

} // namespace

void openAddress(const QUrl& address) {
    if (opener())
        opener()(address);
    else
        QDesktopServices::openUrl(address);
}

void setAddressOpener(std::function<void(const QUrl&)> f) {
    opener() = std::move(f);
}

QUrl programReadme(const QString& programDirectory) {
    return QUrl::fromLocalFile(programDirectory + "/README.md");
}

void trimMemory() {
#if defined(__GLIBC__)
    malloc_trim(0);
#elif defined(Q_OS_WIN)
    SetProcessWorkingSetSize(GetCurrentProcess(), static_cast<SIZE_T>(-1), static_cast<SIZE_T>(-1));
#endif
}

} // namespace platform::desktop
