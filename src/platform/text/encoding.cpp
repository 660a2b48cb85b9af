#include "platform/text/encoding.h"

#include "platform/text/codepage.h"

#include <cstdint>

namespace platform {

QString encodingName(Encoding encoding) {
    return encoding == Encoding::Utf8 ? "UTF-8" : "GBK";
}

void Utf8Detector::feed(std::string_view chunk) {
    for (std::size_t i = 0; i < chunk.size() && !invalid_; ++i) {
        const auto c = static_cast<unsigned char>(chunk[i]);
        if (needed_ > 0) {
            if (c < lowest_ || c > highest_) {
                invalid_ = true;
                break;
            }
            lowest_ = 0x80;
            highest_ = 0xBF;
            ++started_;
            if (--needed_ == 0) multiByte_ = true;
            continue;
        }
        // Most of a Chinese text is three-byte sequences with no special range: take them
        // whole while they last.
        const auto* p = reinterpret_cast<const unsigned char*>(chunk.data());
        if (c >= 0xE1 && c <= 0xEF && c != 0xED && i + 2 < chunk.size() && (p[i + 1] & 0xC0) == 0x80 &&
            (p[i + 2] & 0xC0) == 0x80) {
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
            // Runs of ASCII are the common case: skip them eight at a time.
            while (i + 8 < chunk.size()) {
                std::uint64_t word;
                __builtin_memcpy(&word, chunk.data() + i + 1, 8);
                if (word & 0x8080808080808080ULL) break;
                i += 8;
            }
            continue;
        }
        started_ = 1;
        // The ranges of the second byte rule out overlong forms, surrogates and code points
        // beyond U+10FFFF.
        if (c >= 0xC2 && c <= 0xDF) {
            needed_ = 1;
        } else if (c >= 0xE0 && c <= 0xEF) {
            needed_ = 2;
            if (c == 0xE0) lowest_ = 0xA0;
            if (c == 0xED) highest_ = 0x9F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            needed_ = 3;
            if (c == 0xF0) lowest_ = 0x90;
            if (c == 0xF4) highest_ = 0x8F;
        } else {
            invalid_ = true;
        }
    }
}

bool startsWithUtf8Bom(std::string_view bytes) {
    return bytes.substr(0, 3) == "\xEF\xBB\xBF";
}

std::string toDocumentForm(std::string_view bytes, Encoding encoding) {
    return encoding == Encoding::Utf8 ? std::string(bytes) : codepage::decode(bytes);
}

std::string fromDocumentForm(std::string_view document, Encoding encoding) {
    return encoding == Encoding::Utf8 ? std::string(document) : codepage::encode(document);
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
        if (length > 1) {
            Utf8Detector one;
            one.feed(document.substr(i, length));
            if (i + length > document.size() || one.invalid() || one.pendingBytes() != 0) length = 0;
        }
        if (length == 0) {
            out += "\xEF\xBF\xBD";
            ++i;
        } else {
            out.append(document.substr(i, length));
            i += length;
        }
    }
    return out;
}

Encoding detectEncoding(std::string_view bytes) {
    if (startsWithUtf8Bom(bytes)) return Encoding::Utf8;
    Utf8Detector detector;
    detector.feed(bytes);
    return detector.isUtf8() ? Encoding::Utf8 : Encoding::CodePage;
}

} // namespace platform
