#pragma once
// Handing an address to the system's default handler, and giving memory back to the system.
#include <QString>
#include <QUrl>
#include <functional>

namespace platform::desktop {

// Opens the address (a web page, a mail address, a local file) with the default handler.
// No message and no result: a failure is silent.
void openAddress(const QUrl& address);

// Tests see the addresses instead of starting a browser; an empty function restores it.
void setAddressOpener(std::function<void(const QUrl&)> opener);

// The program's own page: the README shipped beside the executable.
QUrl programReadme(const QString& programDirectory);

// Asks the allocator to return free memory to the system.
void trimMemory();

} // namespace platform::desktop
