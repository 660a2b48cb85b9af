#pragma once
// Every insertion and deletion made in one page's document, whichever view makes it (the edit
// box, or the program's own edits of pages not shown), heard as it is made; and the same
// edits played back into a document.
#include "platform/text/page_text.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

class QsciScintillaBase;

namespace platform {

class DocumentWatch {
  public:
    // Positions and lengths are in the document's own form (see page_text.h). changing runs
    // just before every change; a deletion is told before it is made, an insertion once made:
    // at the latest before the next change, or when the program next waits for events.
    struct Listener {
        std::function<void()> changing;
        std::function<void(std::size_t at, std::string_view inserted)> inserted;
        std::function<void(std::size_t at, std::size_t length)> deleted;
    };
    DocumentWatch(const PageText& text, Listener listener);
    ~DocumentWatch();
    DocumentWatch(const DocumentWatch&) = delete;
    DocumentWatch& operator=(const DocumentWatch&) = delete;

    // The document's own bytes, read through this view (so also while a change is being
    // told): valid until the document next changes.
    std::string_view text() const;
    std::size_t length() const;
    // Tells an insertion not yet told.
    void settle();

  private:
    // A view that is never shown, attached to the document only to be told of its changes.
    std::unique_ptr<QsciScintillaBase> view_;
    Listener listener_;
    // The library hands over inserted bytes only in its notice after the insertion, and that
    // notice counts the characters from the start of the text up to the change (for assistive
    // technology), which on a large page costs far more than the change. So only the notices
    // before changes are heard, and an insertion's bytes are read from the document later.
    struct Pending {
        std::size_t at = 0, length = 0;
        bool waiting = false;
    } pending_;
    bool settleQueued_ = false;
};

// Plays recorded edits into a text without undo steps; false (and nothing more played) when
// an edit does not fit the text. The text is held by a view of the player's own while it
// plays: attaching a large text to a view for each edit would cost more than the edit.
class EditPlayer {
  public:
    explicit EditPlayer(const PageText& text);
    ~EditPlayer();
    EditPlayer(const EditPlayer&) = delete;
    EditPlayer& operator=(const EditPlayer&) = delete;
    bool insert(std::size_t at, std::string_view bytes);
    bool erase(std::size_t at, std::size_t length);

  private:
    std::unique_ptr<QsciScintillaBase> view_;
    std::size_t length_;
};

} // namespace platform
