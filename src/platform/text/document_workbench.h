#pragma once
// The documents behind page texts, for the files of this folder only: the hidden editor view
// through which detached documents are made, filled and read, and the steps that fill them
// (bytes as they are, or code-page text decoded on the way).
#include "platform/text/big5.h"
#include "platform/text/codepage.h"
#include "platform/text/encoding.h"
#include "platform/text/utf16.h"

#include <Qsci/qsciscintillabase.h>
#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace platform::documents {

using S = QsciScintillaBase;

// A hidden editor view through which detached documents are filled and read. It lives
// until the process ends: documents may be released during static destruction.
class Workbench {
  public:
    static Workbench& instance() {
        static Workbench* bench = new Workbench;
        return *bench;
    }

    long send(unsigned msg, unsigned long w = 0, long l = 0) const { return view_->SendScintilla(msg, w, l); }

    // A new document; its code page and line ends are its own settings, so they are made
    // here once. Style bytes cost a byte per byte of text and are only needed for very long
    // lines, so a large text goes without them unless it has such a line.
    void* create(bool styled) const {
        void* doc = reinterpret_cast<void*>(view_->SendScintilla(
            S::SCI_CREATEDOCUMENT, 0UL,
            static_cast<long>(styled ? S::SC_DOCUMENTOPTION_DEFAULT : S::SC_DOCUMENTOPTION_STYLES_NONE)));
        adopt(doc);
        return doc;
    }

    // An empty document that a thread may fill, away from every view, with room for `room`
    // bytes (see DocumentLoader).
    void* createLoader(std::size_t room, bool styled) const {
        return reinterpret_cast<void*>(view_->SendScintilla(
            S::SCI_CREATELOADER, static_cast<unsigned long>(room),
            static_cast<long>(styled ? S::SC_DOCUMENTOPTION_DEFAULT : S::SC_DOCUMENTOPTION_STYLES_NONE)));
    }

    // Gives a document the settings every document has (a loader's too), and undo steps
    // recorded from here on.
    void adopt(void* doc) const {
        view_->SendScintilla(S::SCI_SETDOCPOINTER, 0UL, doc);
        view_->SendScintilla(S::SCI_SETCODEPAGE, static_cast<unsigned long>(S::SC_CP_UTF8));
        view_->SendScintilla(S::SCI_SETEOLMODE, static_cast<unsigned long>(S::SC_EOL_CRLF));
        view_->SendScintilla(S::SCI_SETUNDOCOLLECTION, 1UL);
        view_->SendScintilla(S::SCI_EMPTYUNDOBUFFER);
        view_->SendScintilla(S::SCI_SETDOCPOINTER, 0UL, idle_);
    }

    // Runs f with doc attached to the hidden view.
    template <typename F> auto with(void* doc, F f) const {
        view_->SendScintilla(S::SCI_SETDOCPOINTER, 0UL, doc);
        struct Detach {
            const Workbench* w;
            ~Detach() { w->view_->SendScintilla(S::SCI_SETDOCPOINTER, 0UL, w->idle_); }
        } detach{this};
        return f(*view_);
    }

    void addRef(void* doc) const { view_->SendScintilla(S::SCI_ADDREFDOCUMENT, 0UL, doc); }
    void release(void* doc) const { view_->SendScintilla(S::SCI_RELEASEDOCUMENT, 0UL, doc); }

  private:
    Workbench() : view_(new QsciScintillaBase) {
        view_->setAttribute(Qt::WA_DontShowOnScreen);
        view_->SendScintilla(S::SCI_SETCODEPAGE, static_cast<unsigned long>(S::SC_CP_UTF8));
        view_->SendScintilla(S::SCI_SETMODEVENTMASK, 0UL);
        idle_ = reinterpret_cast<void*>(view_->SendScintilla(S::SCI_GETDOCPOINTER));
        view_->SendScintilla(S::SCI_ADDREFDOCUMENT, 0UL, idle_);
    }
    QsciScintillaBase* view_;
    void* idle_ = nullptr;
};

// What a reader hands to the document, in order.
struct Step {
    enum Kind { Reserve, Append, Clear, Done } kind;
    std::size_t room = 0;
    std::string bytes;
    std::string_view borrowed = {}; // appended instead of bytes when the caller still holds them

    std::string_view view() const { return borrowed.empty() ? std::string_view(bytes) : borrowed; }
};

// Appends to the document attached to view, without recording undo steps.
class DocumentWriter {
  public:
    explicit DocumentWriter(QsciScintillaBase& view) : view_(view) {
        view_.SendScintilla(S::SCI_SETUNDOCOLLECTION, 0UL);
    }
    ~DocumentWriter() {
        view_.SendScintilla(S::SCI_SETUNDOCOLLECTION, 1UL);
        view_.SendScintilla(S::SCI_EMPTYUNDOBUFFER);
    }
    void apply(const Step& step) {
        switch (step.kind) {
        case Step::Reserve:
            view_.SendScintilla(S::SCI_ALLOCATE, static_cast<unsigned long>(step.room));
            break;
        case Step::Append: {
            const std::string_view bytes = step.view();
            if (!bytes.empty())
                view_.SendScintilla(S::SCI_APPENDTEXT, static_cast<uintptr_t>(bytes.size()), bytes.data());
            break;
        }
        case Step::Clear:
            view_.SendScintilla(S::SCI_CLEARALL);
            break;
        case Step::Done:
            break;
        }
    }

  private:
    QsciScintillaBase& view_;
};

// Turns bytes into the document's form (decoding code-page text) and hands on the steps
// that build the document; it touches no document itself, so it may run on any thread.
class Producer {
  public:
    // A producer whose steps are applied at once may lend the bytes it is given instead of
    // copying them.
    enum Delivery { AtOnce, Later };
    Producer(Delivery delivery, std::function<void(Step)> out) : delivery_(delivery), out_(std::move(out)) {}
    // Bytes that go in as they are take exactly their own room.
    void reserveRaw(std::size_t bytes) { out_({Step::Reserve, bytes + 16, {}}); }
    // Decoding grows Chinese text by about half; reserving avoids regrowing the buffer.
    void reserve(std::size_t bytes) { out_({Step::Reserve, bytes + bytes / 2 + 16, {}}); }
    // Bytes that go in as they are (a UTF-8 page).
    void addRaw(std::string_view bytes) {
        if (bytes.empty()) return;
        if (delivery_ == AtOnce)
            out_({Step::Append, 0, {}, bytes});
        else
            out_({Step::Append, 0, std::string(bytes)});
    }
    // A chunk whose ASCII start is already known; decoding begins at its first other byte.
    void addRawAsciiThenDecode(std::string_view bytes) {
        std::size_t ascii = 0;
        while (ascii < bytes.size() && static_cast<unsigned char>(bytes[ascii]) < 0x80)
            ++ascii;
        addRaw(bytes.substr(0, ascii));
        add(bytes.substr(ascii), false);
    }
    void clear() {
        out_({Step::Clear, 0, {}});
        pending_.clear();
        big5Tail_.clear();
    }
    // What add() decodes: the code page unless told otherwise (UTF-16, Big5).
    void decodeAs(Encoding encoding) { encoding_ = encoding; }
    void add(std::string_view bytes, bool final) {
        pending_.append(bytes);
        std::string decoded;
        decoded.reserve(pending_.size() + pending_.size() / 2 + 4);
        std::size_t used;
        if (encoding_ == Encoding::Big5) {
            // The Big5 decoder looks at the last bytes it wrote: they lead the piece, then go.
            decoded = big5Tail_;
            used = big5::decodeAppend(pending_, decoded, final);
            const std::size_t before = big5Tail_.size();
            big5Tail_ = decoded.substr(decoded.size() - std::min<std::size_t>(decoded.size(), 3));
            decoded.erase(0, before);
        } else {
            used = isUtf16(encoding_)
                       ? utf16::decodeAppend(pending_, decoded, encoding_ == Encoding::Utf16Be, final)
                       : codepage::decodeAppend(pending_, decoded, final);
        }
        pending_.erase(0, used);
        if (!decoded.empty()) out_({Step::Append, 0, std::move(decoded)});
    }

  private:
    Delivery delivery_;
    std::function<void(Step)> out_;
    std::string pending_;
    Encoding encoding_ = Encoding::CodePage;
    std::string big5Tail_; // the last bytes decoded from Big5
};

// Texts up to this size always get style bytes, so that a long line pasted later is shown
// in runs too.
constexpr std::size_t kAlwaysStyledUpTo = std::size_t(16) << 20;

inline bool hasStyleBytes(QsciScintillaBase& view) {
    return (view.SendScintilla(S::SCI_GETDOCUMENTOPTIONS) & S::SC_DOCUMENTOPTION_STYLES_NONE) == 0;
}

inline std::string_view wholeText(QsciScintillaBase& view) {
    const long length = view.SendScintilla(S::SCI_GETLENGTH);
    const char* p = static_cast<const char*>(view.SendScintillaPtrResult(S::SCI_GETCHARACTERPOINTER));
    return {p, static_cast<std::size_t>(length)};
}

} // namespace platform::documents
