#pragma once
// A page's encoding: the code page (GBK through GB18030) for most pages, UTF-8 for files that
// are UTF-8, UTF-16 of either byte order for files that start with its byte-order mark, and
// Big5 for a file the user reopens as such (never guessed). Every way the edit box holds the
// text as UTF-8: a code-page page decoded (its invalid bytes kept raw), a UTF-8 page exactly as
// its bytes are, a UTF-16 page as utf16.h says, a Big5 page as big5.h says.
#include <QString>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

// The values are kept in recovery files: new ones go at the end.
enum class Encoding { CodePage, Utf8, Utf16Le, Utf16Be, Big5 };
// Every encoding, for what stores one as a number and must know the numbers that name one.
inline constexpr Encoding kEncodings[] = {Encoding::CodePage, Encoding::Utf8, Encoding::Utf16Le,
                                          Encoding::Utf16Be, Encoding::Big5};

// The short name the status bar shows.
QString encodingName(Encoding encoding);

// Decides, chunk by chunk in one pass, whether bytes are UTF-8: valid UTF-8 with at least
// one multi-byte sequence, unless what they say as UTF-8 is unlikely text while what they say
// as GBK is likely Chinese (short GBK texts are often valid UTF-8 by chance: 鲁迅 is C2 B3 D1 B8,
// "³Ѹ" in UTF-8). A sequence cut short by the end of the bytes still counts as UTF-8 when
// everything before it was (a file cut short keeps its encoding).
class Utf8Detector {
  public:
    void feed(std::string_view chunk);
    bool invalid() const { return invalid_; }
    // Whether a whole multi-byte sequence has been seen; until then every byte was ASCII.
    bool sawMultiByte() const { return multiByte_; }
    // As if the bytes ended here. Valid UTF-8 that is not taken as UTF-8 is read as GBK.
    bool isUtf8() const;
    // The bytes of a sequence begun but not finished at the end of what was fed.
    int pendingBytes() const { return needed_ > 0 ? started_ : 0; }

    // How many multi-byte sequences are weighed at most: the two readings are compared over
    // the bytes up to the end of that many, so a large file costs no more than a small one.
    static constexpr int kWeighed = 4096;

  private:
    // The two readings of bytes that are valid UTF-8 so far.
    //
    // The UTF-8 reading is likely text when each of its characters beyond ASCII is
    // - CJK (ideographs, radicals, CJK symbols and punctuation, kana, bopomofo, hangul, full-width
    //   and half-width forms),
    // - a letter (or a digit of its own script) in a word whose letters share one script: Latin
    //   words of any length (é, café; ASCII letters are Latin); words of other scripts with no
    //   ASCII letter in them, of two letters or more (και, где), or of one standing where a
    //   symbol may (the angle θ),
    // - a combining mark after a letter of such a word or after a CJK character, a modifier
    //   letter beside a letter of its word (Hawaiʻi, ʻAnau),
    // - a symbol, punctuation mark or other number standing, alone or in a run of them, among
    //   ASCII or CJK characters: both neighbours of the run ASCII, CJK or an edge of the text,
    //   one of them printable ASCII or CJK (25°C, © 2024, ¡Hola!, "£»").
    // It is unlikely with anything else: a symbol beside letters beyond ASCII (³Ѹ, Ŀ¼), letters
    // of two scripts in one word, a mark or modifier letter with no letter, C1 controls,
    // private-use or unassigned code points.
    //
    // The GBK reading is likely Chinese when every two-byte character of it lies in the region
    // of GB2312's hanzi and punctuation: both bytes A1–FE, no byte of 80–FF left alone.
    class Readings {
      public:
        void ascii(unsigned char c);
        void highByte(unsigned char c);
        void character(char32_t c); // a whole multi-byte sequence
        // Whether the GBK reading wins, were the bytes to end here.
        bool gbkWins() const;
        // The GBK reading has failed: the UTF-8 reading stands whatever follows.
        bool utf8Stands() const { return !gbk_; }

      private:
        // What stands beside a character: what came before it, or what comes after it.
        enum class Beside : unsigned char { Edge, AsciiLetter, AsciiPrintable, Control, Cjk, Word, Symbol };
        void endWord(Beside after);
        void endSymbol(Beside after);
        // Whether a symbol (or a run of them, or a one-letter word) between before and after
        // stands among ASCII or CJK characters.
        static bool standsAlone(Beside before, Beside after);

        bool utf8_ = true, gbk_ = true;
        bool gbkOdd_ = false; // an odd number of bytes 80–FF since the last ASCII byte
        Beside before_ = Beside::Edge;
        int wordScript_ = 0;                 // QChar::Script of the word's letters; 0 while any fits
        int wordLetters_ = 0;                // letters of the word beyond ASCII
        Beside wordBefore_ = Beside::Edge;   // what came before the word's first character
        Beside symbolBefore_ = Beside::Edge; // what came before the waiting run of symbols
    };

    // Reads bytes from index from on; while Weigh, only until weighing is over (the rest is
    // then read as fast as if there had been none), returning where it stopped.
    template <bool Weigh> std::size_t scan(std::string_view chunk, std::size_t from);
    void weigh();

    int needed_ = 0;                               // continuation bytes still to come
    int started_ = 0;                              // bytes of the unfinished sequence seen so far
    unsigned char lowest_ = 0x80, highest_ = 0xBF; // allowed range of the next continuation
    char32_t code_ = 0;                            // the code point of the sequence being read
    bool invalid_ = false;
    bool multiByte_ = false;
    Readings readings_;
    bool weighing_ = true; // until the GBK reading fails or kWeighed sequences were weighed
    bool gbkWins_ = false; // the outcome once weighing is over
    int weighed_ = 0;
};

// Bytes that start with the UTF-8 byte-order mark.
bool startsWithUtf8Bom(std::string_view bytes);

// The UTF-16 byte order that bytes start with the byte-order mark of, if any (CodePage if
// none).
Encoding utf16ByBom(std::string_view bytes);
bool isUtf16(Encoding encoding);

// The encoding of bytes held whole, decided as reading a file decides it.
Encoding detectEncoding(std::string_view bytes);

// Bytes in an encoding to the edit box's form, and back.
std::string toDocumentForm(std::string_view bytes, Encoding encoding);
std::string fromDocumentForm(std::string_view document, Encoding encoding);
// The same appended to out, piece by piece: with final = false an unfinished sequence at the
// end is left for the next piece; returns how much of document was used.
std::size_t fromDocumentFormAppend(std::string_view document, std::string& out, Encoding encoding,
                                   bool final);

// What re-encoding a document form in target meets that it cannot keep: the runs [start, end)
// of bytes of no character (raw bytes, unpaired surrogates, the odd byte of a UTF-16 file),
// and the characters the target has no code of its own for (GBK: those only GB18030's
// four-byte forms hold; Big5: those it cannot write at all), the first few of them and how
// many there are.
struct Obstacles {
    std::vector<std::pair<std::size_t, std::size_t>> byteRuns;
    std::vector<char32_t> characters; // distinct, at most kListed
    std::size_t characterCount = 0;
    static constexpr std::size_t kListed = 10;
};
Obstacles obstaclesTo(std::string_view document, Encoding target);

// The characters of the edit box's form: every byte that is no part of a valid UTF-8
// sequence becomes U+FFFD. What crosses between pages of different encodings.
std::string charactersOnly(std::string_view document);

} // namespace platform
