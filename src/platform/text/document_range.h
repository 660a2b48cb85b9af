#pragma once
// A stretch of a page's document read in place, for copying a large text a slice at a time.
#include "platform/text/page_text.h"

#include <string_view>

namespace platform {

// length bytes of the document's own form from at (both within it): valid until the document
// next changes. Moves the library's gap by at most length bytes, where reading the whole text
// would move it to the end.
std::string_view documentRange(const PageText& text, std::size_t at, std::size_t length);

} // namespace platform
