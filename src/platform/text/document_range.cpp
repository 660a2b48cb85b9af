/*
 * Reads a slice of a page's document by attaching the document to the shared hidden view just long
 * enough to ask for a pointer into its bytes.
 */
#include "platform/text/document_range.h"

#include "platform/text/document_workbench.h"

namespace platform {

std::string_view documentRange(const PageText& text, std::size_t at, std::size_t length) {
    // A zero length returns an empty view without attaching the document.
    if (length == 0) return {};
    return documents::Workbench::instance().with(text.document(), [&](QsciScintillaBase& view) {
        const auto* p = reinterpret_cast<const char*>(view.SendScintilla(
            documents::S::SCI_GETRANGEPOINTER, static_cast<unsigned long>(at), static_cast<long>(length)));
        return p ? std::string_view(p, length) : std::string_view();
    });
}

} // namespace platform
