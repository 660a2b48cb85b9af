// Reading a file into a page: the encoding found in the same pass as the bytes go in, and
// large files filled into a document on threads of their own through the editor library's
// loader while the program goes on.
#include "platform/text/page_reading.h"

#include "platform/system/files.h"
#include "platform/text/document_workbench.h"
#include "platform/text/encoding.h"
#include "platform/text/text_digest.h"

#include <atomic>
#include <condition_variable>
#include <deque>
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

using namespace documents;

namespace {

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

// Small enough that the pieces on their way from the reading thread cost little memory.
constexpr std::size_t kReadChunk = std::size_t(256) << 10;

// Reads a file into the document's form through filler, every byte of it (zero bytes are
// characters like any other: the edit box shows them as markers); gives the encoding it was
// taken in.
Encoding readDocument(const QString& path, Producer& filler) {
    const std::size_t size = files::sizeOf(path);
    bool reservedForDecoding = false;
    auto reserveForDecoding = [&] {
        if (!reservedForDecoding) filler.reserve(size);
        reservedForDecoding = true;
    };
    // The document takes the bytes as they are while they may be UTF-8. ASCII is the same
    // in both encodings, so a file found to be code page after pure ASCII goes on decoding;
    // one that had UTF-8 sequences before turning out otherwise is read again, and so is
    // valid UTF-8 that reads better as GBK, which only its end tells.
    Utf8Detector detector;
    bool bom = false, first = true, decoding = false, again = false;
    Encoding utf16 = Encoding::CodePage; // a UTF-16 byte order once its mark was seen
    std::string held; // the start of a sequence cut by the end of a chunk
    files::readAllChunks(path, kReadChunk, [&](std::string_view c) {
        if (first) {
            bom = startsWithUtf8Bom(c);
            utf16 = utf16ByBom(c);
            if (utf16 != Encoding::CodePage) {
                // Decoded like a code page: Chinese takes half as much room again.
                first = false;
                decoding = true;
                filler.decodeAs(utf16);
                reserveForDecoding();
                c.remove_prefix(2); // the mark is the page's encoding, not a character of it
            }
        }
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
        } else if (detector.sawMultiByte()) {
            again = true;
        } else {
            decoding = true; // only ASCII before it: the rest is read as code page
            reserveForDecoding();
            filler.add(held, false);
        }
    }
    if (again) {
        filler.clear();
        reserveForDecoding();
        files::readAllChunks(path, kReadChunk, [&](std::string_view c) { filler.add(c, false); });
        decoding = true;
    }
    if (decoding) filler.add({}, true);
    if (utf16 != Encoding::CodePage) return utf16;
    return !decoding && (bom || detector.isUtf8()) ? Encoding::Utf8 : Encoding::CodePage;
}

// Files from this size on are read on threads of their own (see PageReading).
constexpr std::size_t kReadAlongsideFrom = std::size_t(2) << 20;

} // namespace

PageText PageText::fromFile(const QString& path) {
    return PageReading(path).take();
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
    Encoding encoding = Encoding::CodePage;
    std::atomic<bool> failed{false}; // set by the filling thread, or before the threads run
    bool readerFailed = false;       // set by the reading thread
    bool taken = false;
    TextDigest digest; // of what the filling thread put into the document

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
    const std::string start = files::readStart(path, kReadChunk);
    Utf8Detector detector;
    detector.feed(start);
    const bool raw =
        utf16ByBom(start) == Encoding::CodePage && (startsWithUtf8Bom(start) || !detector.invalid());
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
                    s.digest.add(bytes);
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
                s.encoding = readDocument(s.path, producer);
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
        PageText text(s.loader->ConvertToDocument(), s.encoding);
        text.shared_->readDigest = s.digest.value();
        text.prepareLongLines();
        return text;
    }
    if (s.loader) s.loader->Release();
    PageText text(s.styled);
    TextDigest digest;
    text.shared_->encoding = Workbench::instance().with(text.doc_, [&](QsciScintillaBase& view) {
        DocumentWriter writer(view);
        Producer producer(Producer::AtOnce, [&](const Step& step) {
            writer.apply(step);
            if (step.kind == Step::Append) digest.add(step.view());
            if (step.kind == Step::Clear) digest = {};
        });
        return readDocument(s.path, producer);
    });
    text.shared_->readDigest = digest.value();
    text.prepareLongLines();
    return text;
}

} // namespace platform
