#pragma once
// The system clipboard for page text. The program's own bytes travel under a private type,
// so that a copy and a paste within the program keep every byte (invalid sequences, mixed
// line ends); other programs get the same text as UTF-8 plain text. The X11 primary
// selection (select, then middle-click) carries the same two forms.
#include "platform/text/encoding.h"

#include <optional>
#include <string>
#include <string_view>

class QMimeData;

namespace platform::clipboard {

inline constexpr const char* kCodePageBytesType = "application/x-tingyeben-gbk";
inline constexpr const char* kUtf8BytesType = "application/x-tingyeben-utf8";
inline constexpr const char* kUtf16LeBytesType = "application/x-tingyeben-utf16le";
inline constexpr const char* kUtf16BeBytesType = "application/x-tingyeben-utf16be";
inline constexpr const char* kBig5FormType = "application/x-tingyeben-big5";

// What a page of an encoding puts on the board for a piece of its edit box's form, and the form
// back: its bytes in the encoding, but for a Big5 page the form itself, since Big5 has no code
// for many characters such a page may hold (typed, or pasted from another page). The functions
// below take and give this payload.
std::string payloadOf(std::string_view document, Encoding encoding);
std::string documentOf(std::string_view payload, Encoding encoding);

enum class Board { Clipboard, Selection };

// A page's bytes in its encoding, in both forms; the plain text is only made when another
// program asks.
QMimeData* mimeDataFor(std::string bytes, Encoding encoding = Encoding::CodePage);

// Replaces what the clipboard holds with a page's bytes in its encoding.
void putText(std::string_view bytes, Encoding encoding = Encoding::CodePage);

// The board's text in the wanted encoding: the program's own bytes when they come from a page
// of that encoding; from a page of another encoding, its characters converted (bytes that
// are no character become U+FFFD); otherwise plain text converted; nothing when it holds no
// text.
std::optional<std::string> text(Board board = Board::Clipboard, Encoding wanted = Encoding::CodePage);

} // namespace platform::clipboard
