#pragma once
// UTF-16 pages in the edit box's form. The document holds UTF-8; what UTF-8 cannot say is
// kept so that the file's bytes come back exactly:
// - an unpaired surrogate becomes the three-byte form UTF-8 would give it (ED A0..BF xx),
//   which the edit box shows as bytes of no character;
// - the odd last byte of a file of odd length b becomes the two bytes F8|(b >> 6), 80|(b & 3F),
//   which no UTF-8 text holds either.
// Encoding writes every other byte that is no valid sequence as that one byte.
#include <string>
#include <string_view>

namespace platform::utf16 {

// Appends the document form of UTF-16 bytes (a byte-order mark becomes U+FEFF like any
// character). With final = false an unfinished unit or surrogate pair at the end is left for
// the next call; returns how many bytes were consumed.
std::size_t decodeAppend(std::string_view bytes, std::string& out, bool bigEndian, bool final = true);

// Appends the UTF-16 bytes of a document form. With final = false an unfinished sequence at
// the end is left for the next call; returns how many bytes were consumed.
std::size_t encodeAppend(std::string_view document, std::string& out, bool bigEndian, bool final = true);

} // namespace platform::utf16
