#pragma once
// The insertions and deletions made in a document, heard as they are made; and the same edits
// played back into a document.
#include "platform/text/page_text.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

class QsciScintillaBase;

namespace platform {

class ChangeTeller;

// What hears a document's changes. Positions and lengths are in the document's own form (see
// page_text.h). changing runs just before every change, with the teller that tells it (through
// which the text is read as it is before the change); a deletion is told before it is made, an
// insertion once made: at the latest before the next change, or when the program next waits
// for events.
struct DocumentListener {
    std::function<void(const ChangeTeller&)> changing;
    std::function<void(std::size_t at, std::string_view inserted)> inserted;
    std::function<void(std::size_t at, std::size_t length)> deleted;
};

// Tells the changes of the document attached to a view, from the view's notices before each
// change (the view asks for those notices itself).
class ChangeTeller {
  public:
    explicit ChangeTeller(QsciScintillaBase& view) : view_(view) {}
    ~ChangeTeller();
    ChangeTeller(const ChangeTeller&) = delete;
    ChangeTeller& operator=(const ChangeTeller&) = delete;

    // A notice before a change; nothing is told of it when there is no listener.
    void before(bool insertion, std::size_t at, std::size_t length, const DocumentListener* listener);
    // Tells an insertion not yet told; call before the view leaves the document.
    void settle();

    // The document's own bytes, read through the view (so also while a change is being
    // told): valid until the document next changes.
    std::string_view text() const;
    std::size_t length() const;
    // length bytes from at (both within the text), read in place: moves the library's gap by
    // at most length bytes, where reading the whole text moves it to the end.
    std::string_view range(std::size_t at, std::size_t length) const;

  private:
    QsciScintillaBase& view_;
    // The library hands over inserted bytes only in its notice after the insertion, and that
    // notice counts the characters from the start of the text up to the change (for assistive
    // technology), which on a large page costs far more than the change. So only the notices
    // before changes are heard, and an insertion's bytes are read from the document later.
    struct Pending {
        std::size_t at = 0, length = 0;
        std::function<void(std::size_t, std::string_view)> inserted;
        bool waiting = false;
    } pending_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    bool settleQueued_ = false;
};

// Every insertion and deletion made in one page's document, whichever view makes it, heard
// through a view of its own that is never shown.
class DocumentWatch {
  public:
    using Listener = DocumentListener;
    DocumentWatch(const PageText& text, Listener listener);
    ~DocumentWatch();
    DocumentWatch(const DocumentWatch&) = delete;
    DocumentWatch& operator=(const DocumentWatch&) = delete;

    std::string_view text() const { return teller_->text(); }
    std::size_t length() const { return teller_->length(); }
    std::string_view range(std::size_t at, std::size_t length) const { return teller_->range(at, length); }
    void settle() { teller_->settle(); }

  private:
    std::unique_ptr<QsciScintillaBase> view_;
    Listener listener_;
    std::unique_ptr<ChangeTeller> teller_;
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
