#pragma once
// Replacing what a search finds: the replacement text with its references to the match, and
// the list of replacements that makes "replace all" one change of the document.
#include "platform/text/encoding.h"
#include "platform/text/text_search.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::text_replace {

using text_search::Groups;
using text_search::Outcome;
using text_search::Pattern;
using text_search::Problem;

// A replacement text. In a search for plain text it goes in as written; in a regular
// expression search $1 or ${1} or \1 stands for the match's first group ($0 for the whole
// match, up to 99 groups), and $$, \\, \t, \n and \r for $, \, a tab, LF and CR.
class Template {
  public:
    Template(std::string_view utf8, bool regex, int groupCount);
    // A reference to a group the pattern does not have: the reference as written, and where.
    const std::optional<Problem>& problem() const { return problem_; }
    void appendTo(std::string& out, const Groups& groups) const;

  private:
    struct Piece {
        int group = -1; // -1: the text
        std::string text;
    };
    std::vector<Piece> pieces_;
    std::optional<Problem> problem_;
};

// Replacements in a text, in order and apart: bytes [start, end) become texts[from, to).
struct Edits {
    struct Edit {
        std::size_t start, end, from, to;
    };
    std::vector<Edit> list;
    std::string texts;
    std::size_t matches = 0; // how many matches they replace

    std::string_view textOf(const Edit& e) const {
        return std::string_view(texts).substr(e.from, e.to - e.from);
    }
    // The length of the text once the edits are made.
    std::size_t resultLength(std::size_t before) const;
};

// Adds the edits for the matches from scan.from on, at most `limit` of them (a slice of a long
// job); scan.done once every match is in.
Outcome collectEdits(std::string_view text, const Pattern& pattern, const Template& replacement,
                     Pattern::Scan& scan, Edits& out, std::size_t limit = SIZE_MAX);

// A code-page or Big5 text keeps its bytes of no character raw; deleting what stood between two
// of them could make them read as one character, and be saved as that character's code. Such a
// deletion takes those bytes along and puts back their decoded form, which encodes to the
// very same bytes. Adjacent edits are joined first.
void keepRawBytesApart(std::string_view text, Edits& edits, Encoding encoding = Encoding::CodePage);

// The text with the edits made (for tests and for texts not in an editor document).
std::string applied(std::string_view text, const Edits& edits);

} // namespace platform::text_replace
