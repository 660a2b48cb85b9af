#pragma once
// Strict UTF-8 as the edit box's form holds it, for the codecs that turn that form back into
// bytes (every byte that is no part of a valid sequence is a byte of no character).
#include <cstdint>

namespace platform::utf8 {

// The sequence at p: its length with its code point in cp, 0 if the byte at p does not start
// a valid sequence, -1 if the bytes up to end are a valid but incomplete start.
inline int parseSequence(const unsigned char* p, const unsigned char* end, std::uint32_t& cp) {
    const unsigned b = p[0];
    int len;
    unsigned lo = 0x80, hi = 0xBF; // allowed range of the second byte
    if (b < 0x80) {
        cp = b;
        return 1;
    } else if (b < 0xC2) {
        return 0;
    } else if (b < 0xE0) {
        len = 2;
        cp = b & 0x1F;
    } else if (b < 0xF0) {
        len = 3;
        cp = b & 0x0F;
        if (b == 0xE0) lo = 0xA0;
        if (b == 0xED) hi = 0x9F;
    } else if (b < 0xF5) {
        len = 4;
        cp = b & 0x07;
        if (b == 0xF0) lo = 0x90;
        if (b == 0xF4) hi = 0x8F;
    } else {
        return 0;
    }
    for (int i = 1; i < len; ++i) {
        if (p + i == end) return -1;
        const unsigned c = p[i];
        if (i == 1 ? (c < lo || c > hi) : (c & 0xC0) != 0x80) return 0;
        cp = cp << 6 | (c & 0x3F);
    }
    return len;
}

} // namespace platform::utf8
