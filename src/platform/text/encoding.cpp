#include "platform/text/encoding.h"

#include "platform/text/big5.h"
#include "platform/text/codepage.h"
#include "platform/text/utf16.h"

#include <QChar>
#include <algorithm>
#include <cstdint>

namespace platform {

// Encoding::CodePage, and any value the switch does not name, falls through to the final return.
QString encodingName(Encoding encoding) {
    switch (encoding) {
    case Encoding::Utf8:
        return "UTF-8";
    case Encoding::Utf16Le:
        return "UTF-16 LE";
    case Encoding::Utf16Be:
        return "UTF-16 BE";
    case Encoding::Big5:
        return "Big5";
    case Encoding::CodePage:
        break;
    }
    return "GBK";
}

namespace {

// Ideographs and their extensions, CJK radicals, symbols and punctuation, kana, bopomofo,
// hangul, the vertical, compatibility, small, full-width and half-width forms.
bool isCjk(char32_t c) {
    return (c >= 0x1100 && c <= 0x11FF) || (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xA960 && c <= 0xA97F) ||
           (c >= 0xAC00 && c <= 0xD7FF) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE10 && c <= 0xFE1F) ||
           (c >= 0xFE30 && c <= 0xFE6F) || (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x1AFF0 && c <= 0x1B16F) ||
           (c >= 0x20000 && c <= 0x3FFFF);
}

enum class Kind { Cjk, Letter, Modifier, Mark, Symbol, Never };

// CJK ranges are tested before the Unicode category, so a CJK letter or punctuation mark is
// Kind::Cjk rather than Letter or Symbol. Digits count as letters. Control, private-use,
// unassigned and surrogate code points are Kind::Never, which rules out the UTF-8 reading.
Kind kindOf(char32_t c) {
    if (isCjk(c)) return Kind::Cjk;
    switch (QChar::category(c)) {
    case QChar::Letter_Uppercase:
    case QChar::Letter_Lowercase:
    case QChar::Letter_Titlecase:
    case QChar::Letter_Other:
    case QChar::Number_DecimalDigit:
        return Kind::Letter;
    case QChar::Letter_Modifier:
        return Kind::Modifier;
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
        return Kind::Mark;
    case QChar::Other_Control:
    case QChar::Other_PrivateUse:
    case QChar::Other_NotAssigned:
    case QChar::Other_Surrogate:
        return Kind::Never;
    default:
        return Kind::Symbol;
    }
}

// The script a letter or mark ties its word to; 0 for those that go with any (µ, most marks).
int scriptOf(char32_t c) {
    // Callers only compare the returned value with another script's value or with
    // QChar::Script_Latin.
    const QChar::Script script = QChar::script(c);
    return script == QChar::Script_Common || script == QChar::Script_Inherited ||
                   script == QChar::Script_Unknown
               ? 0
               : script;
}

bool isAsciiLetter(unsigned char c) {
    // OR-ing 0x20 folds upper case onto lower: 'G' (0x47) becomes 0x67, 'g', and is in range,
    // while '@' (0x40) becomes 0x60 and is not.
    return (c | 0x20) >= 'a' && (c | 0x20) <= 'z';
}

} // namespace

// Only the edge bytes of an ASCII run reach this (see scan), so it must depend on nothing but the
// previous state and this byte. It closes a pending non-ASCII word or symbol run against this
// byte's class.
void Utf8Detector::Readings::ascii(unsigned char c) {
    if (gbkOdd_) gbk_ = false; // a lead byte with no second byte of the region
    gbkOdd_ = false;
    if (!utf8_) return;
    // Control covers the bytes below 0x20 and 0x7F.
    const Beside here = isAsciiLetter(c)        ? Beside::AsciiLetter
                        : c >= 0x20 && c < 0x7F ? Beside::AsciiPrintable
                                                : Beside::Control;
    if (before_ == Beside::Word)
        endWord(here);
    else if (before_ == Beside::Symbol)
        endSymbol(here);
    before_ = here;
}

void Utf8Detector::Readings::highByte(unsigned char c) {
    // In the double-byte reading every high byte, lead or trail, must lie in A1..FE. gbkOdd_ flips
    // with each high byte, so it is true between a lead and its trail. The UTF-8 bytes of é, C3
    // A9, pass this check and leave the count even.
    if (c < 0xA1 || c == 0xFF) gbk_ = false;
    gbkOdd_ = !gbkOdd_;
}

// Called once for each decoded multi-byte character while weighing. Each failed rule clears utf8_
// for good, since nothing sets it back.
void Utf8Detector::Readings::character(char32_t c) {
    if (!utf8_) return;
    const Kind kind = kindOf(c);
    if (kind == Kind::Never) {
        utf8_ = false;
        return;
    }
    // A run of symbols is judged only when something else follows it, here a CJK character or the
    // start of a word.
    if (before_ == Beside::Symbol && kind != Kind::Symbol)
        endSymbol(kind == Kind::Cjk ? Beside::Cjk : Beside::Word);
    switch (kind) {
    case Kind::Cjk:
        if (before_ == Beside::Word) endWord(Beside::Cjk);
        before_ = Beside::Cjk;
        break;
    case Kind::Letter:
    case Kind::Modifier:
    case Kind::Mark:
        if (before_ != Beside::Word) {
            if (kind != Kind::Letter && before_ == Beside::Cjk) break; // on a CJK character
            // A combining mark may follow an ASCII letter, opening a word there; anywhere else
            // with no word open it has nothing to combine with.
            if (kind == Kind::Mark && before_ != Beside::AsciiLetter) {
                utf8_ = false; // a combining mark on nothing
                return;
            }
            // Remembers what came before the word so that endWord can check both of its
            // neighbours.
            wordBefore_ = before_;
            wordScript_ = 0;
            wordLetters_ = 0;
            before_ = Beside::Word;
        }
        // Script-neutral characters leave wordScript_ unchanged; two different real scripts in one
        // word rule the reading out.
        if (const int script = scriptOf(c)) {
            if (wordScript_ != 0 && wordScript_ != script) utf8_ = false;
            wordScript_ = script;
        }
        if (kind == Kind::Letter) ++wordLetters_;
        break;
    case Kind::Symbol:
        // A symbol right after a non-ASCII word is rejected below; one after ASCII, CJK or another
        // symbol starts or continues a run.
        if (before_ == Beside::Symbol) break; // one more of a run of symbols, weighed as one
        if (before_ == Beside::Word) {
            utf8_ = false; // beside a letter beyond ASCII
            return;
        }
        symbolBefore_ = before_;
        before_ = Beside::Symbol;
        break;
    case Kind::Never:
        break;
    }
}

// Example: a lone Greek letter between two spaces has AsciiPrintable on both sides and stands
// alone. Between a line break and the end of the text it has Control and Edge, neither visible, so
// it does not.
bool Utf8Detector::Readings::standsAlone(Beside before, Beside after) {
    auto quiet = [](Beside b) { return b != Beside::Word && b != Beside::Symbol; };
    auto visible = [](Beside b) {
        return b == Beside::AsciiLetter || b == Beside::AsciiPrintable || b == Beside::Cjk;
    };
    return quiet(before) && quiet(after) && (visible(before) || visible(after));
}

// Example: "aЖb" opens a Cyrillic word after an ASCII letter and closes it before one. besideAscii
// then holds and the script is not Latin, so the UTF-8 reading fails.
void Utf8Detector::Readings::endWord(Beside after) {
    const bool besideAscii = wordBefore_ == Beside::AsciiLetter || after == Beside::AsciiLetter;
    if (wordLetters_ == 0 && !besideAscii) {
        utf8_ = false; // modifier letters with no letter
    } else if (wordScript_ == 0 || wordScript_ == QChar::Script_Latin) {
        return;
    } else if (besideAscii) {
        utf8_ = false; // ASCII letters make it a Latin word
    } else if (wordLetters_ < 2 && !standsAlone(wordBefore_, after)) {
        utf8_ = false;
    }
}

void Utf8Detector::Readings::endSymbol(Beside after) {
    if (!standsAlone(symbolBefore_, after)) utf8_ = false;
}

// The double-byte reading wins only if its high bytes paired up completely and the UTF-8 reading
// fails once any open word or symbol run is closed at the end of the text.
bool Utf8Detector::Readings::gbkWins() const {
    if (!gbk_ || gbkOdd_) return false;
    // Works on a copy so that a const query can close runs without disturbing the readings that
    // later characters extend.
    Readings atEnd = *this;
    if (atEnd.utf8_ && before_ == Beside::Word) atEnd.endWord(Beside::Edge);
    if (atEnd.utf8_ && before_ == Beside::Symbol) atEnd.endSymbol(Beside::Edge);
    return !atEnd.utf8_;
}

// Weighing stops early once readings_ reports that UTF-8 stands, which decides against GBK.
// Otherwise it stops after kWeighed characters, with the double-byte verdict taken at that point.
void Utf8Detector::weigh() {
    readings_.character(code_);
    if (readings_.utf8Stands()) {
        weighing_ = false;
        gbkWins_ = false;
    } else if (++weighed_ == kWeighed) {
        weighing_ = false;
        gbkWins_ = readings_.gbkWins();
    }
}

// Invalid bytes or pure ASCII never count as UTF-8. While weighing is still going on, the verdict
// is taken from the readings so far.
bool Utf8Detector::isUtf8() const {
    if (invalid_ || !multiByte_) return false;
    return !(weighing_ ? readings_.gbkWins() : gbkWins_);
}

// The weighing scan returns the index where weighing stopped, so the rest of the same chunk goes
// through the faster scan without readings.
void Utf8Detector::feed(std::string_view chunk) {
    std::size_t i = 0;
    if (weighing_) i = scan<true>(chunk, 0);
    if (!weighing_) scan<false>(chunk, i);
}

// needed_, lowest_, highest_ and code_ are kept across calls, so a sequence split between two
// chunks is finished by the next feed. Returns the index it stopped at: just past the byte that
// ended weighing, or at the first invalid byte.
template <bool Weigh> std::size_t Utf8Detector::scan(std::string_view chunk, std::size_t i) {
    const auto* p = reinterpret_cast<const unsigned char*>(chunk.data());
    for (; i < chunk.size() && !invalid_; ++i) {
        const unsigned char c = p[i];
        if (needed_ > 0) {
            // lowest_ and highest_ narrow only the first continuation byte after E0, ED, F0 or F4;
            // they are reset right after for the remaining bytes.
            if (c < lowest_ || c > highest_) {
                invalid_ = true;
                break;
            }
            lowest_ = 0x80;
            highest_ = 0xBF;
            ++started_;
            if constexpr (Weigh) {
                code_ = (code_ << 6) | (c & 0x3F);
                readings_.highByte(c);
            }
            if (--needed_ == 0) {
                multiByte_ = true;
                if constexpr (Weigh) {
                    weigh();
                    if (!weighing_) return i + 1;
                }
            }
            continue;
        }
        // Most of a Chinese text is three-byte sequences with no special range: take them
        // whole while they last.
        if (!Weigh && c >= 0xE1 && c <= 0xEF && c != 0xED && i + 2 < chunk.size() &&
            (p[i + 1] & 0xC0) == 0x80 && (p[i + 2] & 0xC0) == 0x80) {
            // The run test stops two bytes short of the chunk's end, so a sequence cut by the
            // chunk boundary is left to the byte-by-byte path, which carries it over in needed_.
            std::size_t j = i;
            do {
                j += 3;
            } while (j + 2 < chunk.size() && p[j] >= 0xE1 && p[j] <= 0xEF && p[j] != 0xED &&
                     (p[j + 1] & 0xC0) == 0x80 && (p[j + 2] & 0xC0) == 0x80);
            multiByte_ = true;
            i = j - 1; // the loop's step brings i to the byte that ended the run
            continue;
        }
        if (c < 0x80) {
            if constexpr (Weigh) readings_.ascii(c);
            // Runs of ASCII are the common case: skip them eight at a time. The readings need
            // only a run's first and last bytes.
            [[maybe_unused]] const std::size_t from = i;
            // memcpy reads the eight bytes after i, and i + 8 < size keeps them inside the chunk.
            // i stops on the last byte of the last whole ASCII block; any ASCII bytes left over
            // are met one by one by the outer loop.
            while (i + 8 < chunk.size()) {
                std::uint64_t word;
                __builtin_memcpy(&word, chunk.data() + i + 1, 8);
                if (word & 0x8080808080808080ULL) break;
                i += 8;
            }
            // Passing the run's last byte sets before_ as if every byte had been seen; a run of
            // one byte is not passed twice.
            if constexpr (Weigh)
                if (i != from) readings_.ascii(p[i]);
            continue;
        }
        // started_ counts the bytes of the sequence in progress, the lead byte included.
        started_ = 1;
        if constexpr (Weigh) readings_.highByte(c);
        // The ranges of the second byte rule out overlong forms, surrogates and code points
        // beyond U+10FFFF.
        if (c >= 0xC2 && c <= 0xDF) {
            needed_ = 1;
            code_ = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            needed_ = 2;
            code_ = c & 0x0F;
            if (c == 0xE0) lowest_ = 0xA0;
            if (c == 0xED) highest_ = 0x9F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            needed_ = 3;
            code_ = c & 0x07;
            if (c == 0xF0) lowest_ = 0x90;
            if (c == 0xF4) highest_ = 0x8F;
        } else {
            // Stray continuation bytes, C0, C1 and F5..FF cannot begin a sequence.
            invalid_ = true;
        }
    }
    return i;
}

bool startsWithUtf8Bom(std::string_view bytes) {
    return bytes.substr(0, 3) == "\xEF\xBB\xBF";
}

Encoding utf16ByBom(std::string_view bytes) {
    if (bytes.substr(0, 2) == "\xFF\xFE") return Encoding::Utf16Le;
    if (bytes.substr(0, 2) == "\xFE\xFF") return Encoding::Utf16Be;
    return Encoding::CodePage;
}

bool isUtf16(Encoding encoding) {
    return encoding == Encoding::Utf16Le || encoding == Encoding::Utf16Be;
}

// The document form is UTF-8: UTF-8 bytes are returned unchanged and the others are decoded.
std::string toDocumentForm(std::string_view bytes, Encoding encoding) {
    switch (encoding) {
    case Encoding::Utf8:
        return std::string(bytes);
    case Encoding::Utf16Le:
    case Encoding::Utf16Be: {
        std::string out;
        utf16::decodeAppend(bytes, out, encoding == Encoding::Utf16Be);
        return out;
    }
    case Encoding::Big5:
        return big5::decode(bytes);
    case Encoding::CodePage:
        break;
    }
    return codepage::decode(bytes);
}

// The UTF-8 case takes all of document and returns its size; for the other encodings the count
// comes from the converter, with final passed on.
std::size_t fromDocumentFormAppend(std::string_view document, std::string& out, Encoding encoding,
                                   bool final) {
    switch (encoding) {
    case Encoding::Utf8:
        out.append(document);
        return document.size();
    case Encoding::Utf16Le:
    case Encoding::Utf16Be:
        return utf16::encodeAppend(document, out, encoding == Encoding::Utf16Be, final);
    case Encoding::Big5:
        return big5::encodeAppend(document, out, final);
    case Encoding::CodePage:
        break;
    }
    return codepage::encodeAppend(document, out, final);
}

std::string fromDocumentForm(std::string_view document, Encoding encoding) {
    std::string out;
    // Only Big5 and the code page get a reservation of the document's size.
    if (encoding == Encoding::CodePage || encoding == Encoding::Big5) out.reserve(document.size());
    fromDocumentFormAppend(document, out, encoding, true);
    return out;
}

// Walks the UTF-8 document without stopping at bad bytes. Malformed bytes go into byteRuns.
// Characters the target cannot hold are all counted, but only up to Obstacles::kListed distinct
// code points are listed. UTF-8 and UTF-16 targets lack no character.
Obstacles obstaclesTo(std::string_view document, Encoding target) {
    Obstacles found;
    const auto* const p = reinterpret_cast<const unsigned char*>(document.data());
    const std::size_t n = document.size();
    std::size_t i = 0;
    const auto isContinuation = [&](std::size_t at) { return at < n && (p[at] & 0xC0) == 0x80; };
    while (i < n) {
        if (p[i] < 0x80) {
            ++i;
            continue;
        }
        const unsigned char c = p[i];
        std::size_t length = 0;
        char32_t code = 0;
        if (c >= 0xC2 && c <= 0xDF && isContinuation(i + 1)) {
            length = 2;
            code = (c & 0x1Fu) << 6 | (p[i + 1] & 0x3Fu);
        } else if (c >= 0xE0 && c <= 0xEF && isContinuation(i + 1) && isContinuation(i + 2) &&
                   (c != 0xE0 || p[i + 1] >= 0xA0) && (c != 0xED || p[i + 1] <= 0x9F)) {
            length = 3;
            code = (c & 0x0Fu) << 12 | (p[i + 1] & 0x3Fu) << 6 | (p[i + 2] & 0x3Fu);
        } else if (c >= 0xF0 && c <= 0xF4 && isContinuation(i + 1) && isContinuation(i + 2) &&
                   isContinuation(i + 3) && (c != 0xF0 || p[i + 1] >= 0x90) &&
                   (c != 0xF4 || p[i + 1] <= 0x8F)) {
            length = 4;
            code =
                (c & 0x07u) << 18 | (p[i + 1] & 0x3Fu) << 12 | (p[i + 2] & 0x3Fu) << 6 | (p[i + 3] & 0x3Fu);
        }
        if (length == 0) {
            // Adjacent bad bytes merge into one half-open run: bytes at 5 and 6 give (5, 7).
            if (!found.byteRuns.empty() && found.byteRuns.back().second == i)
                ++found.byteRuns.back().second;
            else
                found.byteRuns.emplace_back(i, i + 1);
            ++i;
            continue;
        }
        // U+FEFF is never counted as lacking for the code page.
        const bool lacking = target == Encoding::CodePage ? code != 0xFEFF && codepage::needsFourBytes(code)
                             : target == Encoding::Big5   ? !big5::hasCode(code)
                                                          : false;
        if (lacking) {
            ++found.characterCount;
            if (found.characters.size() < Obstacles::kListed &&
                std::find(found.characters.begin(), found.characters.end(), code) == found.characters.end())
                found.characters.push_back(code);
        }
        i += length;
    }
    return found;
}

std::string charactersOnly(std::string_view document) {
    // Each well-formed sequence is kept (a byte-order mark too); every other byte becomes U+FFFD.
    std::string out;
    out.reserve(document.size());
    std::size_t i = 0;
    while (i < document.size()) {
        const auto c = static_cast<unsigned char>(document[i]);
        std::size_t length = c < 0x80                 ? 1
                             : c >= 0xC2 && c <= 0xDF ? 2
                             : c >= 0xE0 && c <= 0xEF ? 3
                             : c >= 0xF0 && c <= 0xF4 ? 4
                                                      : 0;
        // The lead byte only suggests a length. A fresh detector over exactly those bytes confirms
        // it. substr shortens the slice at the end of the text, which the i + length test catches.
        if (length > 1) {
            Utf8Detector one;
            one.feed(document.substr(i, length));
            if (i + length > document.size() || one.invalid() || one.pendingBytes() != 0) length = 0;
        }
        if (length == 0) {
            out += "\xEF\xBF\xBD";
            // Stepping one byte lets the next byte start a sequence of its own, so a good sequence
            // right after a bad byte is still kept.
            ++i;
        } else {
            out.append(document.substr(i, length));
            i += length;
        }
    }
    return out;
}

Encoding detectEncoding(std::string_view bytes) {
    // UTF-16 is taken only from its byte-order mark. Without one, the zero bytes of ASCII
    // in UTF-16 would be the only sign, and binary files and logs with stray zero bytes show
    // the same; a wrong guess turns a whole page into nonsense, while a missed one leaves the
    // text readable between markers and "以 UTF-16 LE 重新打开" a click away.
    if (const Encoding utf16 = utf16ByBom(bytes); utf16 != Encoding::CodePage) return utf16;
    // Checked only after the UTF-16 marks.
    if (startsWithUtf8Bom(bytes)) return Encoding::Utf8;
    Utf8Detector detector;
    detector.feed(bytes);
    // With neither mark, the code page reads every file the detector rejects; Big5 is never chosen
    // here.
    return detector.isUtf8() ? Encoding::Utf8 : Encoding::CodePage;
}

} // namespace platform
