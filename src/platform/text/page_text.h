#pragma once
// platform/text: the text stack — the code page and other encodings, page texts and the
// editor library's documents, the edit box and its runs, long lines, the clipboard, drops.
// It may use platform/system; nothing here includes platform/media or platform/widgets.
//
// A page's text as the edit box holds it: one editor document per page, so that showing a
// page, typing into it and storing it never copy the whole text.
//
// PageText is a handle: copies share the document, its encoding and where the page was last
// viewed. The bytes it stands for are in its encoding; inside, the document holds them in the
// edit box's form (UTF-8; a code-page text decoded with its invalid bytes kept raw).
#include "platform/system/files.h"
#include "platform/text/encoding.h"
#include "platform/text/line_ends.h"

#include <QString>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace platform {

struct OwnUndoStep; // see page_edits.h

class PageText {
  public:
    PageText(); // a new, empty text
    PageText(const PageText& other);
    PageText& operator=(const PageText& other);
    ~PageText();

    static PageText fromBytes(std::string_view bytes, Encoding encoding = Encoding::CodePage);
    // The file's bytes, zero bytes included, read in chunks; an unreadable file gives the
    // empty text. The encoding is found in the same pass: UTF-16 when the bytes start with its
    // byte-order mark, UTF-8 when they start with its mark or are valid UTF-8 with a
    // multi-byte sequence, else the code page.
    static PageText fromFile(const QString& path);

    Encoding encoding() const { return shared_->encoding; }
    // Whether a UTF-16 page's bytes start with the byte-order mark. The mark is no character
    // of the page: typing at the start of the page never puts anything before it.
    bool utf16Mark() const { return shared_->utf16Mark; }
    // The page's bytes are written in another encoding from now on (its characters stay).
    void setEncoding(Encoding encoding, bool utf16Mark = true) const;

    // The page's line ends: counted when first asked for and again after a change made past
    // the edit box; the edit box keeps the count as the user edits. Counting sets the line end
    // Enter inserts (line_ends::forEnter).
    line_ends::Counts lineEnds() const;
    bool lineEndsCounted() const { return shared_->lineEndsCounted; }
    void adjustLineEnds(const line_ends::Counts& removed, const line_ends::Counts& added) const;
    void forgetLineEnds() const { shared_->lineEndsCounted = false; }

    // Where the page was last seen in the edit box, so that it comes back there.
    struct View {
        long anchor = 0, caret = 0, firstLine = 0, xOffset = 0;
    };
    View& lastView() const { return shared_->view; }

    std::string bytes() const; // the text in its encoding
    // Whether the text in its encoding is exactly these bytes; encodes piece by piece and
    // stops at the first difference, so no second copy of a large text is made.
    bool hasBytes(std::string_view expected) const;
    std::string utf8() const; // the document's own form
    bool isEmpty() const;
    std::size_t documentLength() const;
    bool sameDocument(const PageText& other) const { return doc_ == other.doc_; }

    void* document() const { return doc_; } // for the edit box

    // The document's own bytes, read in place: valid until the document next changes.
    std::string_view documentView() const;
    // The 0-based lines of positions given in order, looked up in the document's line index.
    std::vector<long> linesOf(const std::vector<std::size_t>& positions) const;
    // Where a 0-based line starts; a line past the last gives the end of the text.
    std::size_t startOfLine(long line) const;
    // A read-only text refuses every change, typed or made by the program.
    void setReadOnly(bool readOnly) const;
    // Whether it refuses changes now: a job is making its edits, a slice at a time.
    bool isReadOnly() const;

    // Steps of the undo record that the page keeps itself (see page_edits.h), by the token
    // the library's record names them with.
    long keepOwnUndoStep(std::shared_ptr<const OwnUndoStep> step) const;
    std::shared_ptr<const OwnUndoStep> ownUndoStep(long token) const;

    // Whether the text has a line so long that the edit box shows it in runs (see
    // long_lines.h); set when the text is read and by the edit box when such a line appears.
    bool hasLongLines() const { return shared_->longLines; }
    void markLongLines() const { shared_->longLines = true; }

    // A page decrypted from a file stays an encrypted page for as long as it lives: every
    // write of it is encrypted again, and it is modified only when its text differs from the
    // text last decrypted or written. The password is held in memory only.
    struct Sealing {
        int algorithm = 0;
        QString password;
        std::string plainDigest; // of the bytes last decrypted or written
    };
    Sealing* sealing() const { return shared_->sealing.get(); }
    void seal(Sealing sealing) const { shared_->sealing = std::make_shared<Sealing>(std::move(sealing)); }

    // What the page was last read from or written to: the file as a stat saw it then, and a
    // fingerprint of the text then. A change by another program shows in the first, the
    // user's own in the second.
    struct Origin {
        files::Identity file;
        std::uint64_t fingerprint = 0;
        // A later state of the file already dealt with (the user kept the page over it, or was
        // told it is gone): not acted on again until the file changes once more.
        files::Identity settled;
    };
    Origin* origin() const { return shared_->origin.get(); }
    // The text as it is now came from, or went to, the file that was `file` then. A text
    // read from a file was digested as it was read: its fingerprint is not made again.
    void rememberOrigin(const files::Identity& file) const;
    void rememberOrigin(const files::Identity& file, std::uint64_t fingerprint) const {
        shared_->origin = std::make_shared<Origin>(Origin{file, fingerprint, {}});
        shared_->readDigest.reset();
    }
    // Of the document's own form and the encoding: equal texts in one encoding give equal
    // fingerprints, and an edit changes it (but for a chance of one in 2^64).
    std::uint64_t fingerprint() const;
    // The fingerprint of a large text made on a thread of its own while the caller goes on
    // (writing the text, say). The text must not change until the value is taken.
    class Fingerprinting {
      public:
        explicit Fingerprinting(const PageText& text);
        ~Fingerprinting();
        Fingerprinting(const Fingerprinting&) = delete;
        Fingerprinting& operator=(const Fingerprinting&) = delete;
        std::uint64_t value();

      private:
        std::uint64_t digest_ = 0;
        Encoding encoding_;
        std::thread thread_;
    };

  private:
    friend class PageReading;
    explicit PageText(bool styled);
    // Takes over a document (and the reference the caller held on it).
    PageText(void* adoptedDocument, Encoding encoding);
    // The byte-order mark the page's bytes start with, if any.
    std::string_view markOf() const;
    static std::uint64_t fingerprintOf(std::uint64_t digest, Encoding encoding);
    // Gives a text read with a very long line style bytes and marks that line in runs.
    void prepareLongLines();

    struct Shared {
        Encoding encoding = Encoding::CodePage;
        bool utf16Mark = true;
        View view;
        bool longLines = false;
        bool lineEndsCounted = false;
        line_ends::Counts lineEnds;
        std::shared_ptr<Sealing> sealing;
        std::shared_ptr<Origin> origin;
        // The document's digest (see text_digest.h) as a file was read into it, until an
        // origin takes it.
        std::optional<std::uint64_t> readDigest;
        std::map<long, std::shared_ptr<const OwnUndoStep>> ownUndoSteps;
        long lastToken = 0;
    };
    void* doc_;
    std::shared_ptr<Shared> shared_ = std::make_shared<Shared>();
};

} // namespace platform
