#pragma once
// The editor library measures a whole line on every change (typing measures the line at the
// caret on every keystroke), piece by piece, and keeps only pieces under 30 bytes in its
// measurement cache. Lines are therefore marked in short runs of alternating styles that all
// look the same; the library measures each run once and finds it in its cache after an edit,
// so a keystroke costs one run, however long the line. Very long lines are split when a text
// is read, the others as they come into view. The text itself is never touched: the runs live
// in the document's style bytes (texts too large to have any keep their lines whole).
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform::long_lines {

// A line of at least this many bytes is shown in runs.
constexpr std::size_t kLongLine = 8192;
// A run is at most this long: under the cache's 30 bytes whatever the last character's size.
constexpr std::size_t kRun = 29;
// The styles the runs use; the edit box gives them all the same look.
constexpr char kRunStyles = 3;

// Style bytes for utf8 in runs of at most kRun bytes that begin at character starts (bytes of
// no character may be split anywhere). The
// first run's style differs from `before` and the last one's from `after` (the styles of the
// neighbouring bytes, or -1), so no run merges with a neighbour.
std::string runStyles(std::string_view utf8, char before, char after);

// Where a text has lines of at least kLongLine bytes (line ends being LF, CR or CR LF), as
// [start, end) byte ranges without their line ends. Looks into one place of every half a long
// line, so a large text of short lines costs almost nothing.
std::vector<std::pair<std::size_t, std::size_t>> longLines(std::string_view text);

} // namespace platform::long_lines
