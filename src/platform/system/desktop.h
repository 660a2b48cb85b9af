#pragma once
// Handing an address to the system's default handler, and giving memory back to the system.
#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>

namespace platform::desktop {

// Opens the address (a web page, a mail address, a local file) with the default handler.
// onFailure runs, perhaps later from the event loop, when nothing could open it.
void openAddress(const QUrl& address, std::function<void()> onFailure = {});

// Tests see the addresses instead of starting a browser; the function says whether it opened
// the address. An empty function restores the desktop's handler.
void setAddressOpener(std::function<bool(const QUrl&)> opener);

// Where the program's own page, its README, may be: beside the executable (a build or a
// portable copy), then the documentation folder of an installed copy.
QStringList programReadmePlaces(const QString& programDirectory);
// The first of those places that holds the README; the one beside the executable when none does.
QUrl programReadme(const QString& programDirectory);

// Asks the allocator to return free memory to the system.
void trimMemory();

} // namespace platform::desktop
