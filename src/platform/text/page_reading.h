#pragma once
// Reading a file into a page's text.
#include "platform/text/page_text.h"

#include <QString>
#include <memory>

namespace platform {

// A file being read into a page on threads of its own, from the moment this is made; take()
// waits for the text. The program can go on starting meanwhile (the first file of its command
// line). Small files are simply read when taken.
class PageReading {
  public:
    explicit PageReading(const QString& path);
    ~PageReading();
    PageReading(const PageReading&) = delete;
    PageReading& operator=(const PageReading&) = delete;

    const QString& path() const;
    // The text, as PageText::fromFile would read it; only once.
    PageText take();

    struct State;

  private:
    std::unique_ptr<State> state_;
};

} // namespace platform
