/*
 * Converts between UTF-16 file bytes, in either byte order, and the document form, one piece at a
 * time. decodeAppend and encodeAppend choose a template instance by byte order; each appends to
 * `out` and returns how many input bytes it consumed. Unless `final` is set, an incomplete tail is
 * left unconsumed for the caller to pass again with the next piece: a high surrogate waiting for
 * its low half, an odd byte, or a cut-off UTF-8 sequence. Unpaired surrogates become three-byte
 * sequences and are read back as the same unit. A file's trailing odd byte becomes an F8..FB pair
 * that encodeRun turns back into that byte.
 */
#include "platform/text/utf16.h"

#include <cstdint>

namespace platform::utf16 {

namespace {

using uchar = unsigned char;

inline unsigned unitAt(const uchar* p, bool bigEndian) {
    // The bytes 12 34 read as 0x1234 big-endian and 0x3412 little-endian.
    return bigEndian ? unsigned(p[0]) << 8 | p[1] : unsigned(p[1]) << 8 | p[0];
}

inline void putUnit(char*& o, unsigned u, bool bigEndian) {
    o[bigEndian ? 0 : 1] = char(u >> 8);
    o[bigEndian ? 1 : 0] = char(u & 0xFF);
    o += 2;
}

// Three bytes for a code point of U+0800..U+FFFF, a lone surrogate too.
inline void putThree(char*& o, unsigned u) {
    // The lead byte carries the top four bits, so a lone U+D800 comes out as ED A0 80.
    o[0] = char(0xE0 | u >> 12);
    o[1] = char(0x80 | ((u >> 6) & 0x3F));
    o[2] = char(0x80 | (u & 0x3F));
    o += 3;
}

inline bool isContinuation(uchar c) {
    return (c & 0xC0) == 0x80;
}

template <bool BigEndian> std::size_t decodeRun(std::string_view bytes, std::string& out, bool final) {
    const auto* const begin = reinterpret_cast<const uchar*>(bytes.data());
    const auto* const end = begin + bytes.size();
    const std::size_t used = out.size();
    // Two bytes give at most three; a pair of four bytes gives four; the odd byte two.
    out.resize(used + bytes.size() / 2 * 3 + 4);
    // Writes through a raw pointer into space reserved up front, then cuts the string back to what
    // was written.
    char* o = out.data() + used;
    const uchar* p = begin;
    while (end - p >= 2) {
        const unsigned u = unitAt(p, BigEndian);
        if (u < 0x80) {
            *o++ = char(u);
            p += 2;
        } else if (u < 0x800) {
            // Two bytes hold eleven bits: U+00E9 gives C3 A9.
            o[0] = char(0xC0 | u >> 6);
            o[1] = char(0x80 | (u & 0x3F));
            o += 2;
            p += 2;
        } else if (u < 0xD800 || u > 0xDFFF) {
            putThree(o, u);
            p += 2;
        } else {
            if (u < 0xDC00) {
                if (end - p < 4 && !final) break; // its low half may come in the next piece
                // At the very end of the final piece, a high surrogate has no low half; 0 fails
                // the range test and sends it to the unpaired branch.
                const unsigned low = end - p >= 4 ? unitAt(p + 2, BigEndian) : 0;
                if (low >= 0xDC00 && low <= 0xDFFF) {
                    // Example: D83D then DE00 gives 0x10000 + (0x3D << 10) + 0x200 = U+1F600,
                    // written as F0 9F 98 80.
                    const std::uint32_t cp = 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00);
                    o[0] = char(0xF0 | cp >> 18);
                    o[1] = char(0x80 | ((cp >> 12) & 0x3F));
                    o[2] = char(0x80 | ((cp >> 6) & 0x3F));
                    o[3] = char(0x80 | (cp & 0x3F));
                    o += 4;
                    p += 4;
                    continue;
                }
            }
            // An unpaired high surrogate or a lone low one is written in three bytes, which
            // encodeRun reads back as the same unit.
            putThree(o, u); // unpaired: kept as it was
            p += 2;
        }
    }
    if (final && p < end) {
        // A trailing odd byte is kept as F8..FB plus a continuation byte: 0xAB gives FA AB, and
        // encodeRun's F8..FB branch restores 0xAB.
        o[0] = char(0xF8 | *p >> 6);
        o[1] = char(0x80 | (*p & 0x3F));
        o += 2;
        ++p;
    }
    out.resize(std::size_t(o - out.data()));
    // Bytes not consumed are for the caller to pass again in front of the next piece.
    return std::size_t(p - begin);
}

template <bool BigEndian> std::size_t encodeRun(std::string_view document, std::string& out, bool final) {
    const auto* const begin = reinterpret_cast<const uchar*>(document.data());
    const auto* const end = begin + document.size();
    const std::size_t used = out.size();
    out.resize(used + document.size() * 2 + 4); // one byte gives at most two
    char* o = out.data() + used;
    const uchar* p = begin;
    while (p < end) {
        const uchar b = *p;
        if (b < 0x80) {
            putUnit(o, b, BigEndian);
            ++p;
            continue;
        }
        const std::ptrdiff_t left = end - p;
        if (b >= 0xE0 && b <= 0xEF) { // three bytes; ED A0..BF is an unpaired surrogate kept
            // For E0 the second byte must be A0 or above, which excludes overlong forms. ED A0..BF
            // passes and becomes a surrogate unit, as decodeRun wrote it.
            if (left >= 3 && isContinuation(p[1]) && isContinuation(p[2]) && (b != 0xE0 || p[1] >= 0xA0)) {
                putUnit(o, (b & 0x0Fu) << 12 | (p[1] & 0x3Fu) << 6 | (p[2] & 0x3Fu), BigEndian);
                p += 3;
                continue;
            }
            // Before the final piece, a lead byte alone or a lead plus one continuation at the end
            // is left for the next piece.
            if (!final && (left == 1 || (left == 2 && isContinuation(p[1])))) break;
        } else if (b >= 0xC2 && b <= 0xDF) {
            if (left >= 2 && isContinuation(p[1])) {
                putUnit(o, (b & 0x1Fu) << 6 | (p[1] & 0x3Fu), BigEndian);
                p += 2;
                continue;
            }
            if (!final && left == 1) break;
        } else if (b >= 0xF0 && b <= 0xF4) {
            const bool secondFits = left >= 2 && (b == 0xF0   ? p[1] >= 0x90 && p[1] <= 0xBF
                                                  : b == 0xF4 ? p[1] >= 0x80 && p[1] <= 0x8F
                                                              : isContinuation(p[1]));
            if (left >= 4 && secondFits && isContinuation(p[2]) && isContinuation(p[3])) {
                const std::uint32_t cp =
                    (b & 0x07u) << 18 | (p[1] & 0x3Fu) << 12 | (p[2] & 0x3Fu) << 6 | (p[3] & 0x3Fu);
                // A code point past U+FFFF becomes a surrogate pair: F0 9F 98 80 is U+1F600,
                // written as D83D then DE00.
                putUnit(o, 0xD800 + ((cp - 0x10000) >> 10), BigEndian);
                putUnit(o, 0xDC00 + ((cp - 0x10000) & 0x3FF), BigEndian);
                p += 4;
                continue;
            }
            // Fewer than four bytes are left and they could still begin a valid sequence, so they
            // wait for the next piece unless this one is final.
            if (!final && left < 4 && (left == 1 || secondFits) && (left < 3 || isContinuation(p[2]))) break;
        } else if (b >= 0xF8 && b <= 0xFB) { // the odd byte of a file
            if (left >= 2 && isContinuation(p[1])) {
                *o++ = char((b & 0x03) << 6 | (p[1] & 0x3F));
                p += 2;
                continue;
            }
            if (!final && left == 1) break;
        }
        *o++ = char(b); // a byte of no character, as it is
        ++p;
    }
    out.resize(std::size_t(o - out.data()));
    // A sequence left incomplete at the end of a non-final piece is not counted.
    return std::size_t(p - begin);
}

} // namespace

std::size_t decodeAppend(std::string_view bytes, std::string& out, bool bigEndian, bool final) {
    // The byte order is fixed per call through the template, so the conversion loops never test it
    // per unit.
    return bigEndian ? decodeRun<true>(bytes, out, final) : decodeRun<false>(bytes, out, final);
}

std::size_t encodeAppend(std::string_view document, std::string& out, bool bigEndian, bool final) {
    return bigEndian ? encodeRun<true>(document, out, final) : encodeRun<false>(document, out, final);
}

} // namespace platform::utf16
