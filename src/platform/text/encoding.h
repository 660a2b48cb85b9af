#pragma once
// A page's encoding: the code page (GBK through GB18030) for most pages, UTF-8 for files that
// are UTF-8. Either way the edit box holds the text as UTF-8: a code-page page decoded (its
// invalid bytes kept raw), a UTF-8 page exactly as its bytes are.
#include <QString>
#include <string>
#include <string_view>

namespace platform {

enum class Encoding { CodePage, Utf8 };

// The short name the status bar shows.
QString encodingName(Encoding encoding);

// Decides, chunk by chunk in one pass, whether bytes are UTF-8: valid UTF-8 with at least
// one multi-byte sequence. A sequence cut short by the end of the bytes still counts as UTF-8
// when everything before it was (a file cut short keeps its encoding).
class Utf8Detector {
  public:
    void feed(std::string_view chunk);
    bool invalid() const { return invalid_; }
    // Whether a whole multi-byte sequence has been seen; until then every byte was ASCII.
    bool sawMultiByte() const { return multiByte_; }
    bool isUtf8() const { return !invalid_ && multiByte_; }
    // The bytes of a sequence begun but not finished at the end of what was fed.
    int pendingBytes() const { return needed_ > 0 ? started_ : 0; }

  private:
    int needed_ = 0;                               // continuation bytes still to come
    int started_ = 0;                              // bytes of the unfinished sequence seen so far
    unsigned char lowest_ = 0x80, highest_ = 0xBF; // allowed range of the next continuation
    bool invalid_ = false;
    bool multiByte_ = false;
};

// Bytes that start with the UTF-8 byte-order mark.
bool startsWithUtf8Bom(std::string_view bytes);

// The encoding of bytes held whole, decided as reading a file decides it.
Encoding detectEncoding(std::string_view bytes);

// Bytes in an encoding to the edit box's form, and back.
std::string toDocumentForm(std::string_view bytes, Encoding encoding);
std::string fromDocumentForm(std::string_view document, Encoding encoding);

// The characters of the edit box's form: every byte that is no part of a valid UTF-8
// sequence becomes U+FFFD. What crosses between pages of different encodings.
std::string charactersOnly(std::string_view document);

} // namespace platform
