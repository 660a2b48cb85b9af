#pragma once
// Finding text in a page's document form (UTF-8 in which the bytes of no character are kept
// raw) through PCRE2, on the document's own bytes. The engine runs in its mode for invalid
// UTF-8: those bytes are barriers no match crosses, so they are found neither as a character
// nor as part of one. Line ends are LF, CR and CR LF alike; ^ and $ match at every line.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace platform::text_search {

struct Options {
    bool matchCase = false;
    bool wholeWord = false; // no letter, digit or underscore right before or after a match
    bool regex = false;     // else the text is found exactly as it is written
    bool operator==(const Options&) const = default;
};

struct Match {
    std::size_t start = 0, end = 0;
    bool operator==(const Match&) const = default;
};

enum class Outcome {
    Found,
    NotFound,
    TooComplex, // the engine's limit stopped a runaway search (e.g. (a+)+$ on a long line)
};

struct Result {
    Outcome outcome = Outcome::NotFound;
    Match match;
};

// What a pattern or replacement text got wrong: a message, and the character (0-based) it
// refers to.
struct Problem {
    std::string message; // UTF-8
    std::size_t at = 0;
};

// The groups of one match; group 0 is the whole match. An unset group reads as empty.
class Groups {
  public:
    Groups(std::string_view text, const std::size_t* offsets, int count)
        : text_(text), offsets_(offsets), count_(count) {}
    Match whole() const { return {offsets_[0], offsets_[1]}; }
    std::string_view group(int i) const;

  private:
    std::string_view text_;
    const std::size_t* offsets_;
    int count_;
};

class Pattern {
  public:
    // A pattern for `needle` (UTF-8). An empty needle or an invalid one gives an unusable
    // pattern; problem() says what was wrong with an invalid one.
    Pattern(std::string_view needle, const Options& options);
    ~Pattern();
    Pattern(Pattern&&) noexcept;
    Pattern& operator=(Pattern&&) noexcept;

    bool usable() const { return code_ != nullptr; }
    const std::optional<Problem>& problem() const { return problem_; }
    int groupCount() const { return groupCount_; }

    // The first match that starts at or after `from` (a character start).
    Result findFrom(std::string_view text, std::size_t from) const;
    // The first match that starts in [from, before).
    Result findIn(std::string_view text, std::size_t from, std::size_t before) const;
    // The last match that starts before `before`, looked for in growing windows ending there.
    Result findBefore(std::string_view text, std::size_t before) const;
    // Where a run through the matches has got to, so that it can go on later (a long job
    // works a slice at a time).
    struct Scan {
        std::size_t from = 0;
        bool afterEmptyMatch = false; // the next match may not be empty at `from`
        bool done = false;
    };
    // Every match from scan.from on, in order and without overlaps; an empty match is followed
    // by a search one character further. `each` returns false to stop; the scan then goes on
    // after that match.
    Outcome forEach(std::string_view text, Scan& scan, const std::function<bool(const Groups&)>& each) const;
    Outcome forEach(std::string_view text, std::size_t from,
                    const std::function<bool(const Groups&)>& each) const;

  private:
    struct Engine;
    // One match attempt from `from`, starting no later than `lastStart`.
    int matchOnce(std::string_view text, std::size_t from, std::size_t lastStart, std::uint32_t flags) const;
    Outcome forEachIn(std::string_view text, Scan& scan, std::size_t lastStart,
                      const std::function<bool(const Groups&)>& each) const;

    void* code_ = nullptr;
    std::unique_ptr<Engine> engine_;
    std::optional<Problem> problem_;
    int groupCount_ = 0;
};

// Where the character after the one at `at` starts; a CR LF counts as one.
std::size_t nextCharacterStart(std::string_view text, std::size_t at);

// The length of the character that starts at `at` (a valid UTF-8 sequence), or 0 when the byte
// there is one of no character.
std::size_t characterLength(std::string_view text, std::size_t at);

// The number of characters in a text; every byte of no character counts as one, as the edit
// box shows it.
std::size_t characterCount(std::string_view text);

} // namespace platform::text_search
