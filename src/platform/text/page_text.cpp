// A page's text: its document made from bytes, copied as a handle, and read back as bytes.
#include "platform/text/page_text.h"

#include "platform/text/codepage.h"
#include "platform/text/document_workbench.h"
#include "platform/text/long_lines.h"
#include "platform/text/page_changes.h"
#include "platform/text/text_digest.h"

#include <Qsci/qsciscintillabase.h>
#include <algorithm>
#include <functional>

namespace platform {

using namespace documents;

namespace {

// Marks the very long lines of the attached document in runs.
void styleLongLines(QsciScintillaBase& view, const std::vector<std::pair<std::size_t, std::size_t>>& lines) {
    // The text is read once; each run [start, end) is styled from runStyles of its own slice, and
    // the styling position ends at the end of the text, past every run.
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

// A copy shares the document and the Shared state; addRef keeps the document alive until every
// copy has released it in its destructor.
PageText::PageText(const PageText& other) : doc_(other.doc_), shared_(other.shared_) {
    Workbench::instance().addRef(doc_);
}

// The new document gets its reference before the old one is released. When both already hold the
// same document no count changes, and shared_ is still taken over.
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

// Texts over kAlwaysStyledUpTo get no style bytes. A UTF-16 mark is dropped only when it names the
// given encoding: Utf16Le with bytes starting FF FE sets utf16Mark and skips two bytes, while
// bytes without a mark keep them all.
PageText PageText::fromBytes(std::string_view bytes, Encoding encoding) {
    PageText text(bytes.size() <= kAlwaysStyledUpTo);
    text.shared_->encoding = encoding;
    if (isUtf16(encoding)) {
        text.shared_->utf16Mark = utf16ByBom(bytes) == encoding;
        if (text.shared_->utf16Mark) bytes.remove_prefix(2);
    }
    Workbench::instance().with(text.doc_, [&](QsciScintillaBase& view) {
        DocumentWriter writer(view);
        Producer filler(Producer::AtOnce, [&](const Step& step) { writer.apply(step); });
        if (encoding == Encoding::Utf8) {
            filler.reserveRaw(bytes.size());
            filler.addRaw(bytes);
            return;
        }
        // Other encodings are decoded in 1 MiB pieces, and only the piece that reaches the end is
        // final: 2.5 MiB gives pieces at 0, 1 and 2 MiB, the last one final.
        filler.reserve(bytes.size());
        filler.decodeAs(encoding);
        const std::size_t chunk = 1 << 20;
        for (std::size_t at = 0; at < bytes.size(); at += chunk)
            filler.add(bytes.substr(at, chunk), at + chunk >= bytes.size());
    });
    text.prepareLongLines();
    return text;
}

// page_changes::encoding runs while shared_ still holds the old encoding and mark.
void PageText::setEncoding(Encoding encoding, bool utf16Mark) const {
    page_changes::encoding(*this, encoding, utf16Mark);
    shared_->encoding = encoding;
    shared_->utf16Mark = utf16Mark;
}

// No addRef here: the caller's reference becomes this handle's, and the destructor's release ends
// it. shared_ starts as a fresh Shared.
PageText::PageText(void* adoptedDocument, Encoding encoding) : doc_(adoptedDocument) {
    Workbench::instance().adopt(doc_);
    shared_->encoding = encoding;
}

// Finds the very long lines. An unstyled document that has one is copied byte for byte into a new
// styled document, so the line positions stay valid for styleLongLines.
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
        // Released only after the copy, because text points into the old document.
        bench.release(doc_);
        doc_ = styledDoc;
    }
    bench.with(doc_, [&](QsciScintillaBase& view) { styleLongLines(view, lines); });
}

std::string PageText::utf8() const {
    return Workbench::instance().with(doc_,
                                      [](QsciScintillaBase& view) { return std::string(wholeText(view)); });
}

// Non-UTF-8 text is encoded after the mark. For UTF-16 the reserve is an estimate: 3000 bytes of
// document form reserve 2002, and out grows if that is short.
std::string PageText::bytes() const {
    if (encoding() == Encoding::Utf8) return utf8();
    return Workbench::instance().with(doc_, [&](QsciScintillaBase& view) {
        const std::string_view text = wholeText(view);
        std::string out;
        out.reserve(isUtf16(encoding()) ? text.size() / 3 * 2 + 2 : text.size());
        out += markOf();
        fromDocumentFormAppend(text, out, encoding(), true);
        return out;
    });
}

// Encodes 1 MiB windows in turn and compares each piece where the previous one ended. rest
// advances by what the encoder reports it used, so bytes it leaves at a window's end are encoded
// with the next window.
bool PageText::hasBytes(std::string_view expected) const {
    return Workbench::instance().with(doc_, [&](QsciScintillaBase& view) {
        std::string_view rest = wholeText(view);
        if (encoding() == Encoding::Utf8) return rest == expected;
        const std::string_view mark = markOf();
        if (expected.substr(0, mark.size()) != mark) return false;
        expected.remove_prefix(mark.size());
        std::string piece;
        std::size_t matched = 0;
        while (!rest.empty()) {
            piece.clear();
            const std::size_t window = std::min<std::size_t>(rest.size(), 1 << 20);
            const bool final = window == rest.size();
            const std::size_t used = fromDocumentFormAppend(rest.substr(0, window), piece, encoding(), final);
            if (expected.substr(matched, piece.size()) != piece) return false;
            matched += piece.size();
            rest.remove_prefix(used);
        }
        // Expected bytes past the end of the encoded text make this false, as when expected has
        // one extra trailing byte.
        return matched == expected.size();
    });
}

// Only a UTF-16 page whose mark is kept has one; the pair follows the byte order.
std::string_view PageText::markOf() const {
    if (!isUtf16(encoding()) || !utf16Mark()) return {};
    return encoding() == Encoding::Utf16Le ? "\xFF\xFE" : "\xFE\xFF";
}

std::size_t PageText::documentLength() const {
    return Workbench::instance().with(doc_, [](QsciScintillaBase& view) {
        return static_cast<std::size_t>(view.SendScintilla(S::SCI_GETLENGTH));
    });
}

std::string_view PageText::documentView() const {
    // The pointer stays valid after the document leaves the hidden view: it is the document's.
    return Workbench::instance().with(doc_, [](QsciScintillaBase& view) { return wholeText(view); });
}

std::vector<long> PageText::linesOf(const std::vector<std::size_t>& positions) const {
    return Workbench::instance().with(doc_, [&](QsciScintillaBase& view) {
        std::vector<long> lines;
        lines.reserve(positions.size());
        for (const std::size_t at : positions)
            lines.push_back(view.SendScintilla(S::SCI_LINEFROMPOSITION, static_cast<unsigned long>(at)));
        return lines;
    });
}

// A line at or past the line count gives the text's length, and a negative line gives position 0.
std::size_t PageText::startOfLine(long line) const {
    return Workbench::instance().with(doc_, [&](QsciScintillaBase& view) {
        const long lines = view.SendScintilla(S::SCI_GETLINECOUNT);
        if (line >= lines) return static_cast<std::size_t>(view.SendScintilla(S::SCI_GETLENGTH));
        return static_cast<std::size_t>(
            view.SendScintilla(S::SCI_POSITIONFROMLINE, static_cast<unsigned long>(std::max(0L, line))));
    });
}

// Folds the encoding into the digest, so one document form in two encodings gives two
// fingerprints. The added 1 keeps the product from being zero for an encoding whose value is 0.
std::uint64_t PageText::fingerprintOf(std::uint64_t digest, Encoding encoding) {
    return digest ^ (static_cast<std::uint64_t>(encoding) + 1) * 0x9e3779b97f4a7c15ULL;
}

std::uint64_t PageText::fingerprint() const {
    TextDigest digest;
    digest.add(documentView());
    return fingerprintOf(digest.value(), encoding());
}

// The digest made while reading is used once: exchange clears it, so later calls digest the
// document again.
void PageText::rememberOrigin(const files::Identity& file) const {
    const std::optional<std::uint64_t> read = std::exchange(shared_->readDigest, std::nullopt);
    rememberOrigin(file, read ? fingerprintOf(*read, encoding()) : fingerprint());
}

namespace {

// Below this a fingerprint costs less than starting a thread.
constexpr std::size_t kFingerprintAlongsideFrom = std::size_t(1) << 20;

} // namespace

// Below 1 MiB, or when no thread can be started, the digest is made here before the constructor
// returns.
PageText::Fingerprinting::Fingerprinting(const PageText& text) : encoding_(text.encoding()) {
    // Read here: making the pointer moves the library's gap, which the thread must not see.
    const std::string_view bytes = text.documentView();
    const auto digest = [this, bytes] {
        TextDigest d;
        d.add(bytes);
        digest_ = d.value();
    };
    if (bytes.size() >= kFingerprintAlongsideFrom) try {
            thread_ = std::thread(digest);
            return;
        } catch (...) {
        }
    digest();
}

// Joins, so the thread never outlives digest_, which it writes.
PageText::Fingerprinting::~Fingerprinting() {
    if (thread_.joinable()) thread_.join();
}

// Joins first, so digest_ is final before it is read.
std::uint64_t PageText::Fingerprinting::value() {
    if (thread_.joinable()) thread_.join();
    return fingerprintOf(digest_, encoding_);
}

void PageText::setReadOnly(bool readOnly) const {
    Workbench::instance().with(
        doc_, [&](QsciScintillaBase& view) { view.SendScintilla(S::SCI_SETREADONLY, readOnly ? 1UL : 0UL); });
}

bool PageText::isReadOnly() const {
    return Workbench::instance().with(
        doc_, [&](QsciScintillaBase& view) { return view.SendScintilla(S::SCI_GETREADONLY) != 0; });
}

// Tokens start at 1 and only grow, so no two kept steps share one.
long PageText::keepOwnUndoStep(std::shared_ptr<const OwnUndoStep> step) const {
    const long token = ++shared_->lastToken;
    shared_->ownUndoSteps[token] = std::move(step);
    return token;
}

// An unknown token gives null.
std::shared_ptr<const OwnUndoStep> PageText::ownUndoStep(long token) const {
    const auto it = shared_->ownUndoSteps.find(token);
    return it == shared_->ownUndoSteps.end() ? nullptr : it->second;
}

// Counted from the whole document only the first time, or after forgetLineEnds; adjustLineEnds
// keeps the count in between.
line_ends::Counts PageText::lineEnds() const {
    if (!shared_->lineEndsCounted) {
        shared_->lineEnds = line_ends::count(documentView());
        shared_->lineEndsCounted = true;
    }
    return shared_->lineEnds;
}

void PageText::adjustLineEnds(const line_ends::Counts& removed, const line_ends::Counts& added) const {
    // Added first: a count of a piece may see an end the whole text sees as half of a pair.
    shared_->lineEnds += added;
    shared_->lineEnds -= removed;
}

bool PageText::isEmpty() const {
    return documentLength() == 0;
}

} // namespace platform
