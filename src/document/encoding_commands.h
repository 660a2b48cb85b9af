#pragma once
// The encoding menu: reading the current page's file again in another encoding, converting the
// page's characters to another encoding, and its line ends to one kind.
#include "app/program.h"
#include "platform/text/encoding.h"
#include "platform/text/line_ends.h"

namespace document {

// Reads the page's file again in encoding (a decrypted page: the file decrypted again). A
// modified page asks first; its changes are lost.
void reopenAs(app::Program& p, platform::Encoding encoding);

// The page's characters from now on written in target, led by a byte-order mark or not. What
// target cannot hold is listed first and the user may cancel; bytes of no character become
// U+FFFD. One step of the page's undo record.
void convertTo(app::Program& p, platform::Encoding target, bool byteOrderMark);

// Every line end of the page made `kind`, as one step of its undo record.
void convertLineEnds(app::Program& p, platform::line_ends::Kind kind);

void connectEncodingCommands(app::Program& p);

// The characters an encoding cannot hold, as the messages list them: "汉 (U+6C49)、..." and
// " 等" when there are more.
QString characterList(const platform::Obstacles& found);

} // namespace document
