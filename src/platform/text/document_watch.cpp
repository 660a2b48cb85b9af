#include "platform/text/document_watch.h"

#include "platform/text/document_workbench.h"

#include <Qsci/qsciscintillabase.h>

namespace platform {

using S = QsciScintillaBase;

DocumentWatch::DocumentWatch(const PageText& text, Listener listener)
    : view_(std::make_unique<QsciScintillaBase>()), listener_(std::move(listener)) {
    view_->setAttribute(Qt::WA_DontShowOnScreen);
    // The library hands over the inserted bytes only in its notice after an insertion; the
    // notices before each change let the listener see the text as it was.
    view_->SendScintilla(
        S::SCI_SETMODEVENTMASK,
        static_cast<unsigned long>(S::SC_MOD_BEFOREINSERT | S::SC_MOD_INSERTTEXT | S::SC_MOD_BEFOREDELETE));
    view_->SendScintilla(S::SCI_SETDOCPOINTER, 0UL, text.document());
    QObject::connect(
        view_.get(), &QsciScintillaBase::SCN_MODIFIED, view_.get(),
        [this](int position, int type, const char* bytes, int length, int, int, int, int, int, int) {
            const auto at = static_cast<std::size_t>(position);
            const auto n = static_cast<std::size_t>(length);
            if ((type & (S::SC_MOD_BEFOREINSERT | S::SC_MOD_BEFOREDELETE)) && listener_.changing)
                listener_.changing();
            if ((type & S::SC_MOD_INSERTTEXT) && listener_.inserted)
                listener_.inserted(at, std::string_view(bytes, bytes ? n : 0));
            else if ((type & S::SC_MOD_BEFOREDELETE) && listener_.deleted)
                listener_.deleted(at, n);
        });
}

DocumentWatch::~DocumentWatch() {
    view_->SendScintilla(S::SCI_SETDOCPOINTER, 0UL, 0L); // lets go of the document
}

std::string_view DocumentWatch::text() const {
    return documents::wholeText(*view_);
}

std::size_t DocumentWatch::length() const {
    return static_cast<std::size_t>(view_->SendScintilla(S::SCI_GETLENGTH));
}

EditPlayer::EditPlayer(const PageText& text) : text_(text), length_(text.documentLength()) {}

EditPlayer::~EditPlayer() = default;

bool EditPlayer::insert(std::size_t at, std::string_view bytes) {
    if (at > length_) return false;
    documents::Workbench::instance().with(text_.document(), [&](QsciScintillaBase& view) {
        view.SendScintilla(S::SCI_SETUNDOCOLLECTION, 0UL);
        view.SendScintilla(S::SCI_SETTARGETRANGE, static_cast<unsigned long>(at), static_cast<long>(at));
        view.SendScintilla(S::SCI_REPLACETARGET, static_cast<unsigned long>(bytes.size()), bytes.data());
        view.SendScintilla(S::SCI_SETUNDOCOLLECTION, 1UL);
    });
    length_ += bytes.size();
    return true;
}

bool EditPlayer::erase(std::size_t at, std::size_t length) {
    if (at > length_ || length > length_ - at) return false;
    documents::Workbench::instance().with(text_.document(), [&](QsciScintillaBase& view) {
        view.SendScintilla(S::SCI_SETUNDOCOLLECTION, 0UL);
        view.SendScintilla(S::SCI_DELETERANGE, static_cast<unsigned long>(at), static_cast<long>(length));
        view.SendScintilla(S::SCI_SETUNDOCOLLECTION, 1UL);
    });
    length_ -= length;
    return true;
}

} // namespace platform
