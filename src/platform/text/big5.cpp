/*
 * Converts Big5 bytes to the edit box's UTF-8 form and back through the generated tables:
 * twoByteToUtf8 maps a lead and trail pair to packed UTF-8 bytes, and bmpToBytes maps a character
 * to its one- or two-byte code. Decoding copies ASCII runs, maps 80 and FF through their own
 * entries, and keeps any byte that starts no code raw through putRaw, which escapes a continuation
 * byte that wouldJoin says would merge with the raw bytes before it. Encoding reverses each of
 * these steps. Both work piece by piece and return how much input they used.
 */
#include "platform/text/big5.h"
#include "platform/text/utf8_sequence.h"

#include "big5_tables.inc"

#include <cstdint>
#include <cstring>

namespace platform::big5 {

namespace {

using uchar = unsigned char;

std::uint32_t pairEntry(unsigned lead, unsigned trail) {
    // Unsigned wraparound lets one comparison check both bounds: a lead below 0x81 such as 0x80
    // wraps to a huge value and gives 0, meaning no code.
    if (lead - 0x81u >= 126 || trail - 0x40u >= unsigned(tables::kTrailColumns)) return 0;
    return tables::twoByteToUtf8[(lead - 0x81) * tables::kTrailColumns + (trail - 0x40)];
}

// The top byte holds the count and the low bytes hold the UTF-8 bytes, lowest first: 0x03ADB8E4
// writes E4 B8 AD.
void putPacked(std::string& out, std::uint32_t e) {
    const int n = int(e >> 24);
    for (int i = 0; i < n; ++i)
        out += char(e >> (8 * i));
}

// Two bytes below 0x800, else three. Example: 0x20AC gives E2 82 AC.
void putUtf8(std::string& out, std::uint32_t cp) {
    if (cp < 0x800) {
        out += char(0xC0 | cp >> 6);
    } else {
        out += char(0xE0 | cp >> 12);
        out += char(0x80 | ((cp >> 6) & 0x3F));
        cp &= 0x3F;
    }
    out += char(0x80 | (cp & 0x3F));
}

// putRaw only ever writes FA here, since b >> 6 is 2 for every byte from 80 to BF.
bool isEscapeLead(unsigned b) {
    return b >= 0xF8 && b <= 0xFB;
}

// Whether the continuation byte c, kept raw after what out holds, would be read back as part
// of something else: the end of a UTF-8 sequence begun by raw bytes before it, or the second
// byte of an escaped form. Decoded characters end complete, so only raw bytes can begin such
// a sequence.
bool wouldJoin(const std::string& out, uchar c) {
    const std::size_t n = out.size();
    if (n == 0) return false;
    if (isEscapeLead(uchar(out[n - 1]))) return true;
    // Tries the last one to three bytes plus c as one sequence. Example: out ending E4 B8 with c =
    // AD parses as three bytes, so it joins.
    for (std::size_t k = 1; k <= 3 && k <= n; ++k) {
        uchar tail[4];
        std::memcpy(tail, out.data() + n - k, k);
        tail[k] = c;
        std::uint32_t cp;
        if (utf8::parseSequence(tail, tail + k + 1, cp) == int(k + 1)) return true;
    }
    return false;
}

// Bytes outside 80..BF are kept as they are. Example: AD after a raw E4 B8 becomes FA AD.
void putRaw(std::string& out, uchar b) {
    if (b >= 0x80 && b <= 0xBF && wouldJoin(out, b)) {
        out += char(0xF8 | b >> 6);
        out += char(0x80 | (b & 0x3F));
    } else {
        out += char(b);
    }
}

} // namespace

std::size_t decodeAppend(std::string_view bytes, std::string& out, bool final) {
    const auto* const begin = reinterpret_cast<const uchar*>(bytes.data());
    const auto* const end = begin + bytes.size();
    const uchar* p = begin;
    out.reserve(out.size() + bytes.size() + bytes.size() / 2 + 8);
    while (p < end) {
        const uchar b = *p;
        if (b < 0x80) {
            const uchar* q = p + 1;
            while (q < end && *q < 0x80)
                ++q;
            out.append(reinterpret_cast<const char*>(p), std::size_t(q - p));
            p = q;
            continue;
        }
        // A table value of 0 means the byte has no character, so it stays raw.
        if (b == 0x80 || b == 0xFF) {
            const std::uint16_t cp = b == 0x80 ? tables::kByte80 : tables::kByteFF;
            if (cp != 0)
                putUtf8(out, cp);
            else
                putRaw(out, b);
            ++p;
            continue;
        }
        if (end - p < 2) {
            // A lead at the end of a non-final piece is not consumed; the returned count stops
            // before it.
            if (!final) break;
            putRaw(out, b);
            ++p;
            continue;
        }
        if (const std::uint32_t e = pairEntry(b, p[1])) {
            putPacked(out, e);
            p += 2;
            continue;
        }
        // A lead that starts no code stays raw; its neighbour is read on its own.
        putRaw(out, b);
        ++p;
    }
    return std::size_t(p - begin);
}

std::string decode(std::string_view bytes) {
    std::string out;
    decodeAppend(bytes, out, true);
    return out;
}

std::size_t encodeAppend(std::string_view document, std::string& out, bool final) {
    const auto* const begin = reinterpret_cast<const uchar*>(document.data());
    const auto* const end = begin + document.size();
    const uchar* p = begin;
    out.reserve(out.size() + document.size());
    while (p < end) {
        if (*p < 0x80) {
            const uchar* q = p + 1;
            while (q < end && *q < 0x80)
                ++q;
            out.append(reinterpret_cast<const char*>(p), std::size_t(q - p));
            p = q;
            continue;
        }
        std::uint32_t cp;
        const int len = utf8::parseSequence(p, end, cp);
        if (len > 0) {
            // Codes above 0xFF are written lead byte first; single-byte codes such as those for 80
            // and FF take one byte.
            const std::uint16_t code = cp < 0x10000 ? tables::bmpToBytes[cp] : 0;
            if (code > 0xFF) {
                out += char(code >> 8);
                out += char(code & 0xFF);
            } else if (code != 0) {
                out += char(code);
            } else {
                out.append(reinterpret_cast<const char*>(p), std::size_t(len)); // no code: see the header
            }
            p += len;
            continue;
        }
        // A negative length stops a non-final piece at this point, so the sequence is read again
        // with the next piece.
        if (len < 0 && !final) break;
        if (isEscapeLead(*p)) {
            if (end - p < 2 && !final) break;
            // Example: FA AD gives (2 << 6) | 0x2D, which is the byte AD again. An escape lead
            // without a continuation falls through and is copied raw.
            if (end - p >= 2 && (p[1] & 0xC0) == 0x80) {
                out += char((*p & 0x03) << 6 | (p[1] & 0x3F));
                p += 2;
                continue;
            }
        }
        out += char(*p++); // raw
    }
    return std::size_t(p - begin);
}

std::string encode(std::string_view document) {
    std::string out;
    encodeAppend(document, out, true);
    return out;
}

bool hasCode(char32_t c) {
    return c < 0x10000 && tables::bmpToBytes[c] != 0;
}

} // namespace platform::big5
