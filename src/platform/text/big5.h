#pragma once
// Big5 pages, read and written as Windows does (code page 950: its two-byte codes, and the
// single bytes 80 and FF as characters of their own). The tables are generated from ICU by
// tools/gen_big5_tables.cpp; codes that do not come back as the same bytes are left out.
//
// The edit box holds UTF-8 in which a byte that starts no Big5 code is kept raw, so that a file
// keeps its bytes. Big5 leaves many pairs undefined, and a lead byte kept raw is often a UTF-8
// lead or continuation byte (the undefined pair E4 B8 followed by a lead AD kept raw reads as
// E4 B8 AD, "中"), so raw bytes alone could come back as a character. The decoder therefore
// writes a raw continuation byte (80..BF) in an escaped form where, kept as it is, it would
// complete a UTF-8 sequence with the raw bytes before it or follow a raw F8..FB: the two bytes
// F8|(b >> 6), 80|(b & 3F), which no UTF-8 holds (the odd last byte of a UTF-16 file is kept
// the same way). The encoder reads strict UTF-8 as characters, the escaped form as its byte and
// every other byte as itself, so encode(decode(bytes)) == bytes for every byte string. The edit
// box shows a byte of no character as itself where it can; an escaped byte shows as two.
//
// A character Big5 has no code for is written as its UTF-8 bytes (never as "?"): saving asks
// before it comes to that, and equal texts still give equal bytes.
#include <string>
#include <string_view>

namespace platform::big5 {

// Big5 bytes to the edit box's form, appended to out. What out holds already is taken as the
// form of the bytes before (decoding piece by piece needs its last three bytes). With final =
// false a lead byte at the end is left for the next piece; returns how many bytes were used.
std::size_t decodeAppend(std::string_view bytes, std::string& out, bool final = true);
std::string decode(std::string_view bytes);

// The edit box's form back to Big5 bytes, appended to out. With final = false an unfinished
// sequence at the end is left for the next piece; returns how much of document was used.
std::size_t encodeAppend(std::string_view document, std::string& out, bool final = true);
std::string encode(std::string_view document);

// Whether Big5 has a code for a character (not ASCII).
bool hasCode(char32_t c);

} // namespace platform::big5
