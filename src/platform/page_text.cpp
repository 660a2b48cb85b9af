#include "platform/page_text.h"

#include "platform/codepage.h"
#include "platform/files.h"
#include "platform/long_lines.h"

#include <Qsci/qsciscintillabase.h>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace platform {

// The editor library's interface for filling a document on another thread, away from every
// view: what SCI_CREATELOADER gives. The library installs no header for it, so it is declared
// here as the library defines it (three virtual functions, in this order). It must not have
// internal linkage: with no implementation in sight, the compiler would take its calls for
// calls of the pure functions themselves.
class DocumentLoader {
  public:
    virtual int Release() = 0;
    virtual int AddData(const char* data, std::ptrdiff_t length) = 0; // 0, or a failure status
    virtual void* ConvertToDocument() = 0;                            // the filled document

  protected:
    ~DocumentLoader() = default;
};

namespace {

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
    }
    void add(std::string_view bytes, bool final) {
        pending_.append(bytes);
        std::string decoded;
        decoded.reserve(pending_.size() + pending_.size() / 2);
        const std::size_t used = codepage::decodeAppend(pending_, decoded, final);
        pending_.erase(0, used);
        if (!decoded.empty()) out_({Step::Append, 0, std::move(decoded)});
    }

  private:
    Delivery delivery_;
    std::function<void(Step)> out_;
    std::string pending_;
};

// Steps from a reading thread to the thread that owns the documents; a few at a time, so
// that reading runs only a little ahead.
class StepQueue {
  public:
    // Thrown to the reading thread once its steps are no longer wanted.
    struct Abandoned {};

    void push(Step step) {
        std::unique_lock<std::mutex> lock(mutex_);
        roomLeft_.wait(lock, [this] { return steps_.size() < 2 || abandoned_; });
        if (abandoned_) throw Abandoned{};
        steps_.push_back(std::move(step));
        arrived_.notify_one();
    }
    // The last step, whatever else happened.
    void finish() {
        std::lock_guard<std::mutex> lock(mutex_);
        steps_.push_back({Step::Done, 0, {}});
        arrived_.notify_one();
    }
    void abandon() {
        std::lock_guard<std::mutex> lock(mutex_);
        abandoned_ = true;
        roomLeft_.notify_one();
    }
    Step pop() {
        std::unique_lock<std::mutex> lock(mutex_);
        arrived_.wait(lock, [this] { return !steps_.empty(); });
        Step step = std::move(steps_.front());
        steps_.pop_front();
        roomLeft_.notify_one();
        return step;
    }

  private:
    std::mutex mutex_;
    std::condition_variable arrived_, roomLeft_;
    std::deque<Step> steps_;
    bool abandoned_ = false;
};

// Texts up to this size always get style bytes, so that a long line pasted later is shown
// in runs too.
constexpr std::size_t kAlwaysStyledUpTo = std::size_t(16) << 20;

bool hasStyleBytes(QsciScintillaBase& view) {
    return (view.SendScintilla(S::SCI_GETDOCUMENTOPTIONS) & S::SC_DOCUMENTOPTION_STYLES_NONE) == 0;
}

std::string_view wholeText(QsciScintillaBase& view) {
    const long length = view.SendScintilla(S::SCI_GETLENGTH);
    const char* p = static_cast<const char*>(view.SendScintillaPtrResult(S::SCI_GETCHARACTERPOINTER));
    return {p, static_cast<std::size_t>(length)};
}

// Marks the very long lines of the attached document in runs.
void styleLongLines(QsciScintillaBase& view, const std::vector<std::pair<std::size_t, std::size_t>>& lines) {
    const std::string_view text = wholeText(view);
    for (const auto& [start, end] : lines) {
        const std::string styles = long_lines::runStyles(text.substr(start, end - start), -1, -1);
        view.SendScintilla(S::SCI_STARTSTYLING, static_cast<unsigned long>(start), 0x7fL);
        view.SendScintilla(S::SCI_SETSTYLINGEX, static_cast<unsigned long>(styles.size()), styles.data());
    }
    view.SendScintilla(S::SCI_STARTSTYLING, static_cast<unsigned long>(text.size()), 0x7fL);
}

} // namespace

PageText::PageText() : PageText(true) {}

PageText::PageText(bool styled) : doc_(Workbench::instance().create(styled)) {}

PageText::PageText(const PageText& other) : doc_(other.doc_), shared_(other.shared_) {
    Workbench::instance().addRef(doc_);
}

PageText& PageText::operator=(const PageText& other) {
    if (doc_ != other.doc_) {
        Workbench::instance().addRef(other.doc_);
        Workbench::instance().release(doc_);
        doc_ = other.doc_;
    }
    shared_ = other.shared_;
    return *this;
}

PageText::~PageText() {
    Workbench::instance().release(doc_);
}

PageText PageText::fromBytes(std::string_view bytes, Encoding encoding) {
    PageText text(bytes.size() <= kAlwaysStyledUpTo);
    text.shared_->encoding = encoding;
    Workbench::instance().with(text.doc_, [&](QsciScintillaBase& view) {
        DocumentWriter writer(view);
        Producer filler(Producer::AtOnce, [&](const Step& step) { writer.apply(step); });
        if (encoding == Encoding::Utf8) {
            filler.reserveRaw(bytes.size());
            filler.addRaw(bytes);
            return;
        }
        filler.reserve(bytes.size());
        const std::size_t chunk = 1 << 20;
        for (std::size_t at = 0; at < bytes.size(); at += chunk)
            filler.add(bytes.substr(at, chunk), at + chunk >= bytes.size());
    });
    text.prepareLongLines();
    return text;
}

namespace {

// Small enough that the pieces on their way from the reading thread cost little memory.
constexpr std::size_t kReadChunk = std::size_t(256) << 10;

// Reads a file into the document's form through filler; says whether it was taken as UTF-8.
bool readDocument(const QString& path, Producer& filler) {
    const std::size_t size = files::sizeOf(path);
    bool reservedForDecoding = false;
    auto reserveForDecoding = [&] {
        if (!reservedForDecoding) filler.reserve(size);
        reservedForDecoding = true;
    };
    // The document takes the bytes as they are while they may be UTF-8. ASCII is the same
    // in both encodings, so a file found to be code page after pure ASCII goes on decoding;
    // one that had UTF-8 sequences before turning out otherwise is read again.
    Utf8Detector detector;
    bool bom = false, first = true, decoding = false, again = false;
    std::string held; // the start of a sequence cut by the end of a chunk
    files::readTextChunks(path, kReadChunk, [&](std::string_view c) {
        if (first) bom = startsWithUtf8Bom(c);
        if (decoding) return filler.add(c, false);
        if (again) return;
        if (!bom) detector.feed(c);
        if (first) {
            // The first chunk tells which room the text will need: its bytes as they are,
            // or decoded code page (about half as large again).
            if (bom || !detector.invalid())
                filler.reserveRaw(size);
            else
                reserveForDecoding();
        }
        std::string joined;
        if (!held.empty()) {
            joined = held + std::string(c);
            c = joined;
        }
        held.clear();
        first = false;
        if (bom || !detector.invalid()) {
            const std::size_t keep = static_cast<std::size_t>(detector.pendingBytes());
            filler.addRaw(c.substr(0, c.size() - keep));
            held = c.substr(c.size() - keep);
        } else if (!detector.sawMultiByte()) {
            decoding = true;
            reserveForDecoding();
            filler.addRawAsciiThenDecode(c);
        } else {
            again = true;
        }
    });
    if (!decoding && !again) {
        if (bom || detector.isUtf8()) {
            filler.addRaw(held); // a UTF-8 file cut short keeps its last bytes as they are
        } else {
            decoding = true; // only ASCII before it: the rest is read as code page
            reserveForDecoding();
            filler.add(held, false);
        }
    }
    if (again) {
        filler.clear();
        reserveForDecoding();
        files::readTextChunks(path, kReadChunk, [&](std::string_view c) { filler.add(c, false); });
        decoding = true;
    }
    if (decoding) filler.add({}, true);
    return !decoding && (bom || detector.isUtf8());
}

// Files from this size on are read on threads of their own (see PageReading).
constexpr std::size_t kReadAlongsideFrom = std::size_t(2) << 20;

} // namespace

PageText PageText::fromFile(const QString& path) {
    return PageReading(path).take();
}

PageText::PageText(void* adoptedDocument, Encoding encoding) : doc_(adoptedDocument) {
    Workbench::instance().adopt(doc_);
    shared_->encoding = encoding;
}

// Large files: one thread reads and decodes, another fills a loader document with what is
// ready; neither touches a view, so the thread that made the reading goes on meanwhile.
struct PageReading::State {
    QString path;
    std::size_t size = 0;
    bool styled = true;
    DocumentLoader* loader = nullptr; // null: read when taken
    StepQueue queue;
    std::thread reader, filler;
    bool utf8 = false;
    std::atomic<bool> failed{false}; // set by the filling thread, or before the threads run
    bool readerFailed = false;       // set by the reading thread
    bool taken = false;

    void join() {
        if (reader.joinable()) reader.join();
        if (filler.joinable()) filler.join();
    }
};

PageReading::PageReading(const QString& path) : state_(std::make_unique<State>()) {
    State& s = *state_;
    s.path = path;
    s.size = files::sizeOf(path);
    s.styled = s.size <= kAlwaysStyledUpTo;
    if (s.size < kReadAlongsideFrom) return;
    // The loader's room is set when it is made: the first piece tells whether the bytes go in
    // as they are or decoded (half as large again), as readDocument decides on the same piece.
    const std::string start = files::readTextStart(path, kReadChunk);
    Utf8Detector detector;
    detector.feed(start);
    const bool raw = startsWithUtf8Bom(start) || !detector.invalid();
    s.loader = static_cast<DocumentLoader*>(
        Workbench::instance().createLoader(raw ? s.size + 16 : s.size + s.size / 2 + 16, s.styled));
    if (!s.loader) return;
    // Any failure on the way (a fresh start the loader cannot follow, no memory, no thread)
    // only means the file is read again when taken.
    try {
        s.filler = std::thread([&s] {
            for (Step step = s.queue.pop(); step.kind != Step::Done; step = s.queue.pop()) {
                if (s.failed) continue;
                if (step.kind == Step::Clear) s.failed = true;
                if (step.kind == Step::Append) {
                    const std::string_view bytes = step.view();
                    if (s.loader->AddData(bytes.data(), static_cast<std::ptrdiff_t>(bytes.size())) != 0)
                        s.failed = true;
                }
                if (s.failed) s.queue.abandon(); // the reader stops at its next piece
            }
        });
    } catch (...) {
        s.failed = true;
        return;
    }
    try {
        s.reader = std::thread([&s] {
            try {
                Producer producer(Producer::Later, [&s](Step step) { s.queue.push(std::move(step)); });
                s.utf8 = readDocument(s.path, producer);
            } catch (...) {
                s.readerFailed = true;
            }
            s.queue.finish();
        });
    } catch (...) {
        s.failed = true;
        s.queue.finish();
    }
}

PageReading::~PageReading() {
    State& s = *state_;
    s.join();
    if (s.loader && !s.taken) s.loader->Release();
}

const QString& PageReading::path() const {
    return state_->path;
}

PageText PageReading::take() {
    State& s = *state_;
    s.join();
    s.taken = true;
    if (s.loader && !s.failed && !s.readerFailed) {
        PageText text(s.loader->ConvertToDocument(), s.utf8 ? Encoding::Utf8 : Encoding::CodePage);
        text.prepareLongLines();
        return text;
    }
    if (s.loader) s.loader->Release();
    PageText text(s.styled);
    const bool utf8 = Workbench::instance().with(text.doc_, [&](QsciScintillaBase& view) {
        DocumentWriter writer(view);
        Producer producer(Producer::AtOnce, [&](const Step& step) { writer.apply(step); });
        return readDocument(s.path, producer);
    });
    text.shared_->encoding = utf8 ? Encoding::Utf8 : Encoding::CodePage;
    text.prepareLongLines();
    return text;
}

void PageText::prepareLongLines() {
    const Workbench& bench = Workbench::instance();
    bool styled = false;
    std::string_view text; // stays where it is while the document lives unchanged
    const auto lines = bench.with(doc_, [&](QsciScintillaBase& view) {
        styled = hasStyleBytes(view);
        text = wholeText(view);
        return long_lines::longLines(text);
    });
    shared_->longLines = !lines.empty();
    if (lines.empty()) return;
    if (!styled) {
        // A large text with a very long line after all: moved into a document with styles,
        // straight from the old document's bytes.
        void* styledDoc = bench.create(true);
        bench.with(styledDoc, [&](QsciScintillaBase& view) {
            DocumentWriter writer(view);
            writer.apply({Step::Reserve, text.size() + 16, {}});
            writer.apply({Step::Append, 0, {}, text});
        });
        bench.release(doc_);
        doc_ = styledDoc;
    }
    bench.with(doc_, [&](QsciScintillaBase& view) { styleLongLines(view, lines); });
}

std::string PageText::utf8() const {
    return Workbench::instance().with(doc_,
                                      [](QsciScintillaBase& view) { return std::string(wholeText(view)); });
}

std::string PageText::bytes() const {
    if (encoding() == Encoding::Utf8) return utf8();
    return Workbench::instance().with(doc_, [](QsciScintillaBase& view) {
        const std::string_view text = wholeText(view);
        std::string out;
        out.reserve(text.size());
        codepage::encodeAppend(text, out);
        return out;
    });
}

bool PageText::hasBytes(std::string_view expected) const {
    return Workbench::instance().with(doc_, [&](QsciScintillaBase& view) {
        std::string_view rest = wholeText(view);
        if (encoding() == Encoding::Utf8) return rest == expected;
        std::string piece;
        std::size_t matched = 0;
        while (!rest.empty()) {
            piece.clear();
            const std::size_t window = std::min<std::size_t>(rest.size(), 1 << 20);
            const bool final = window == rest.size();
            const std::size_t used = codepage::encodeAppend(rest.substr(0, window), piece, final);
            if (expected.substr(matched, piece.size()) != piece) return false;
            matched += piece.size();
            rest.remove_prefix(used);
        }
        return matched == expected.size();
    });
}

std::size_t PageText::documentLength() const {
    return Workbench::instance().with(doc_, [](QsciScintillaBase& view) {
        return static_cast<std::size_t>(view.SendScintilla(S::SCI_GETLENGTH));
    });
}

bool PageText::isEmpty() const {
    return documentLength() == 0;
}

} // namespace platform
