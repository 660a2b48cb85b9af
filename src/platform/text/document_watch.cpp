/*
 * Hears a document's edits through a private hidden view that asks only for notices sent before
 * each change, and plays edits back through another hidden view with undo off. DocumentWatch hands
 * each notice to its ChangeTeller, which tells a deletion at once but keeps an insertion pending
 * and reads its bytes later, at the next notice or from a zero-delay timer. A flag shared with
 * that timer makes a timer that fires after the teller is gone do nothing. EditPlayer keeps the
 * length itself, so it can refuse an edit outside the text without asking the view.
 */
#include "platform/text/document_watch.h"

#include "platform/text/document_workbench.h"

#include <QTimer>
#include <Qsci/qsciscintillabase.h>

namespace platform {

using S = QsciScintillaBase;

// The queued timer holds its own copy of this flag, so a settle queued before destruction is
// skipped.
ChangeTeller::~ChangeTeller() {
    *alive_ = false;
}

void ChangeTeller::before(bool insertion, std::size_t at, std::size_t length,
                          const DocumentListener* listener) {
    // Settling first reads an earlier insertion's bytes before this change can shift or remove
    // them.
    settle(); // the text is still as the last insertion left it
    if (!listener) return;
    if (listener->changing) listener->changing(*this);
    if (!insertion) {
        if (listener->deleted) listener->deleted(at, length);
        return;
    }
    pending_ = {at, length, listener->inserted, true};
    // At most one timer is queued; a later insertion reuses it, since the settle above has already
    // told the insertion it was queued for.
    if (settleQueued_) return;
    settleQueued_ = true;
    QTimer::singleShot(0, &view_, [this, alive = alive_] {
        if (!*alive) return;
        settleQueued_ = false;
        settle();
    });
}

std::string_view ChangeTeller::text() const {
    return documents::wholeText(view_);
}

std::size_t ChangeTeller::length() const {
    return static_cast<std::size_t>(view_.SendScintilla(S::SCI_GETLENGTH));
}

std::string_view ChangeTeller::range(std::size_t at, std::size_t length) const {
    if (length == 0) return {};
    const auto* bytes = reinterpret_cast<const char*>(view_.SendScintilla(
        S::SCI_GETRANGEPOINTER, static_cast<unsigned long>(at), static_cast<long>(length)));
    return bytes ? std::string_view(bytes, length) : std::string_view();
}

// The callback is moved out and waiting cleared before it runs, so a change made from inside it
// starts a new pending insertion instead of telling this one twice.
void ChangeTeller::settle() {
    if (!pending_.waiting) return;
    pending_.waiting = false;
    const auto inserted = std::move(pending_.inserted);
    pending_.inserted = nullptr;
    // Right after an insertion the library's gap follows it: reading it moves nothing.
    const auto* bytes = reinterpret_cast<const char*>(view_.SendScintilla(
        S::SCI_GETRANGEPOINTER, static_cast<unsigned long>(pending_.at), static_cast<long>(pending_.length)));
    // A null pointer from the library tells nothing.
    if (inserted && bytes) inserted(pending_.at, std::string_view(bytes, pending_.length));
}

DocumentWatch::DocumentWatch(const PageText& text, Listener listener)
    : view_(std::make_unique<QsciScintillaBase>()), listener_(std::move(listener)),
      teller_(std::make_unique<ChangeTeller>(*view_)) {
    view_->setAttribute(Qt::WA_DontShowOnScreen);
    view_->SendScintilla(S::SCI_SETMODEVENTMASK,
                         static_cast<unsigned long>(S::SC_MOD_BEFOREINSERT | S::SC_MOD_BEFOREDELETE));
    // Attaching the page's own document lets the watch hear edits made through any view of it.
    view_->SendScintilla(S::SCI_SETDOCPOINTER, 0UL, text.document());
    QObject::connect(view_.get(), &QsciScintillaBase::SCN_MODIFIED, view_.get(),
                     [this](int position, int type, const char*, int length, int, int, int, int, int, int) {
                         if (!(type & (S::SC_MOD_BEFOREINSERT | S::SC_MOD_BEFOREDELETE))) return;
                         teller_->before(type & S::SC_MOD_BEFOREINSERT, static_cast<std::size_t>(position),
                                         static_cast<std::size_t>(length), &listener_);
                     });
}

DocumentWatch::~DocumentWatch() {
    // The teller holds a reference to the view, so it goes first.
    teller_.reset();
    view_->SendScintilla(S::SCI_SETDOCPOINTER, 0UL, 0L); // lets go of the document
}

EditPlayer::EditPlayer(const PageText& text)
    : view_(std::make_unique<QsciScintillaBase>()), length_(text.documentLength()) {
    view_->setAttribute(Qt::WA_DontShowOnScreen);
    view_->SendScintilla(S::SCI_SETMODEVENTMASK, 0UL);
    view_->SendScintilla(S::SCI_SETDOCPOINTER, 0UL, text.document());
    // Undo collection stays off while the player holds the document and is turned back on in the
    // destructor.
    view_->SendScintilla(S::SCI_SETUNDOCOLLECTION, 0UL);
}

EditPlayer::~EditPlayer() {
    view_->SendScintilla(S::SCI_SETUNDOCOLLECTION, 1UL);
    view_->SendScintilla(S::SCI_SETDOCPOINTER, 0UL, 0L);
}

bool EditPlayer::insert(std::size_t at, std::string_view bytes) {
    // An insertion at length_ appends; for a length_ of 10, at 10 is accepted and at 11 refused.
    if (at > length_) return false;
    view_->SendScintilla(S::SCI_SETTARGETRANGE, static_cast<unsigned long>(at), static_cast<long>(at));
    view_->SendScintilla(S::SCI_REPLACETARGET, static_cast<unsigned long>(bytes.size()), bytes.data());
    length_ += bytes.size();
    return true;
}

bool EditPlayer::erase(std::size_t at, std::size_t length) {
    // Comparing with length_ - at keeps a huge length from overflowing; with length_ 10 and at 8,
    // lengths up to 2 are accepted.
    if (at > length_ || length > length_ - at) return false;
    view_->SendScintilla(S::SCI_DELETERANGE, static_cast<unsigned long>(at), static_cast<long>(length));
    length_ -= length;
    return true;
}

} // namespace platform
