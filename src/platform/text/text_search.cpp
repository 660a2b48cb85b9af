#include "platform/text/text_search.h"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <utility>

namespace platform::text_search {

namespace {

pcre2_code* asCode(void* code) {
    return static_cast<pcre2_code*>(code);
}

bool continuationByte(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

std::string engineMessage(int code) {
    PCRE2_UCHAR buffer[256];
    const int length = pcre2_get_error_message(code, buffer, sizeof buffer);
    return length > 0 ? std::string(reinterpret_cast<const char*>(buffer), static_cast<std::size_t>(length))
                      : std::string("error ") + std::to_string(code);
}

// The needle as a pattern that finds it literally: ASCII punctuation escaped, the rest as is.
std::string escaped(std::string_view needle) {
    std::string out;
    out.reserve(needle.size() * 2);
    for (const char c : needle) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x80 && u > 0x20 && !std::isalnum(u)) out += '\\';
        out += c;
    }
    return out;
}

// A whole word: no letter, digit or underscore of any script around it.
constexpr const char* kNotAWordCharacterBefore = "(?<![\\p{L}\\p{N}_])";
constexpr const char* kNotAWordCharacterAfter = "(?![\\p{L}\\p{N}_])";

} // namespace

// The state a match needs: its data block, the limits, and a stack for the compiled code.
struct Pattern::Engine {
    pcre2_match_data* data = nullptr;
    pcre2_match_context* context = nullptr;
    pcre2_jit_stack* stack = nullptr;
    ~Engine() {
        pcre2_match_data_free(data);
        pcre2_match_context_free(context);
        pcre2_jit_stack_free(stack);
    }
};

std::string_view Groups::group(int i) const {
    if (i < 0 || i >= count_) return {};
    const std::size_t start = offsets_[2 * i], end = offsets_[2 * i + 1];
    if (start == PCRE2_UNSET || end < start) return {};
    return text_.substr(start, end - start);
}

Pattern::Pattern(std::string_view needle, const Options& options) {
    if (needle.empty()) return;
    pcre2_compile_context* compileContext = pcre2_compile_context_create(nullptr);
    pcre2_set_newline(compileContext, PCRE2_NEWLINE_ANYCRLF);
    // Unicode case folding comes with the UTF mode. The Unicode meaning of \d, \w and \s
    // (PCRE2_UCP) is left out: it makes the engine look at every character of a Chinese text
    // for a pattern such as \d{4}, fifty times slower.
    // ^ matches at every line the edit box shows, the empty one after a final line end too.
    std::uint32_t flags =
        PCRE2_UTF | PCRE2_MATCH_INVALID_UTF | PCRE2_MULTILINE | PCRE2_ALT_CIRCUMFLEX | PCRE2_USE_OFFSET_LIMIT;
    if (!options.matchCase) flags |= PCRE2_CASELESS;
    auto compile = [&](std::string_view source) {
        int error = 0;
        PCRE2_SIZE offset = 0;
        pcre2_code* code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(source.data()), source.size(), flags,
                                         &error, &offset, compileContext);
        if (!code) {
            offset = std::min<PCRE2_SIZE>(offset, needle.size());
            problem_ = Problem{engineMessage(error), characterCount(needle.substr(0, offset))};
        }
        return code;
    };
    // Plain text goes in escaped rather than as the engine's literal mode, which refuses the
    // line options. The user's own pattern is compiled alone first: its errors are reported
    // where they are, and a stray ")" cannot pair with the brackets put around it.
    const std::string body = options.regex ? std::string(needle) : escaped(needle);
    pcre2_code* code = compile(body);
    if (code && options.wholeWord) {
        pcre2_code_free(code);
        code = compile(std::string(kNotAWordCharacterBefore) + "(?:" + body + ")" + kNotAWordCharacterAfter);
    }
    pcre2_compile_context_free(compileContext);
    if (!code) return;
    pcre2_jit_compile(code, PCRE2_JIT_COMPLETE); // without JIT the interpreter runs instead
    std::uint32_t captures = 0;
    pcre2_pattern_info(code, PCRE2_INFO_CAPTURECOUNT, &captures);
    groupCount_ = static_cast<int>(captures);
    code_ = code;
    engine_ = std::make_unique<Engine>();
    engine_->data = pcre2_match_data_create_from_pattern(code, nullptr);
    engine_->context = pcre2_match_context_create(nullptr);
    // Deep patterns need more than the default 32 KB of stack; runaway ones meet the match
    // limit long before this is used up.
    engine_->stack = pcre2_jit_stack_create(32 * 1024, 4 * 1024 * 1024, nullptr);
    if (engine_->stack) pcre2_jit_stack_assign(engine_->context, nullptr, engine_->stack);
}

Pattern::~Pattern() {
    pcre2_code_free(asCode(code_));
}

Pattern::Pattern(Pattern&& other) noexcept
    : code_(std::exchange(other.code_, nullptr)), engine_(std::move(other.engine_)),
      problem_(std::move(other.problem_)), groupCount_(other.groupCount_) {}

Pattern& Pattern::operator=(Pattern&& other) noexcept {
    if (this != &other) {
        pcre2_code_free(asCode(code_));
        code_ = std::exchange(other.code_, nullptr);
        engine_ = std::move(other.engine_);
        problem_ = std::move(other.problem_);
        groupCount_ = other.groupCount_;
    }
    return *this;
}

int Pattern::matchOnce(std::string_view text, std::size_t from, std::size_t lastStart,
                       std::uint32_t flags) const {
    pcre2_set_offset_limit(engine_->context, lastStart);
    return pcre2_match(asCode(code_), reinterpret_cast<PCRE2_SPTR>(text.data()), text.size(), from, flags,
                       engine_->data, engine_->context);
}

Outcome Pattern::forEachIn(std::string_view text, Scan& scan, std::size_t lastStart,
                           const std::function<bool(const Groups&)>& each) const {
    if (!usable()) {
        scan.done = true;
        return Outcome::NotFound;
    }
    const PCRE2_SIZE* offsets = pcre2_get_ovector_pointer(engine_->data);
    bool found = false;
    while (!scan.done) {
        if (scan.from > text.size() || scan.from > lastStart) {
            scan.done = true;
            break;
        }
        // After an empty match the search goes on from the same place, where only a longer
        // match may start. (The engine moves on past a CR LF as a whole. Its anchored mode is
        // not used: with invalid UTF-8 it can return a match further on.)
        const int rc =
            matchOnce(text, scan.from, lastStart, scan.afterEmptyMatch ? PCRE2_NOTEMPTY_ATSTART : 0);
        if (rc == PCRE2_ERROR_NOMATCH) {
            scan.done = true;
            break;
        }
        if (rc < 0) {
            scan.done = true;
            return Outcome::TooComplex;
        }
        found = true;
        const bool empty = offsets[0] == offsets[1];
        scan.from = offsets[1];
        scan.afterEmptyMatch = empty;
        if (empty && scan.from >= text.size()) scan.done = true;
        if (!each(Groups(text, offsets, rc))) break;
    }
    return found ? Outcome::Found : Outcome::NotFound;
}

Outcome Pattern::forEach(std::string_view text, Scan& scan,
                         const std::function<bool(const Groups&)>& each) const {
    return forEachIn(text, scan, PCRE2_UNSET, each);
}

Outcome Pattern::forEach(std::string_view text, std::size_t from,
                         const std::function<bool(const Groups&)>& each) const {
    Scan scan{from};
    return forEach(text, scan, each);
}

Result Pattern::findIn(std::string_view text, std::size_t from, std::size_t before) const {
    Result result;
    if (!usable() || before == 0 || from >= before) return result;
    if (from > text.size()) return result;
    const int rc = matchOnce(text, from, before - 1, 0);
    if (rc == PCRE2_ERROR_NOMATCH) return result;
    if (rc < 0) return {Outcome::TooComplex, {}};
    const PCRE2_SIZE* offsets = pcre2_get_ovector_pointer(engine_->data);
    return {Outcome::Found, {offsets[0], offsets[1]}};
}

Result Pattern::findFrom(std::string_view text, std::size_t from) const {
    return findIn(text, from, text.size() + 1);
}

Result Pattern::findBefore(std::string_view text, std::size_t before) const {
    if (!usable() || before == 0) return {};
    before = std::min(before, text.size() + 1);
    std::size_t window = 64 * 1024;
    for (;;) {
        std::size_t from = before > window ? before - window : 0;
        while (from > 0 && continuationByte(text[from]))
            --from;
        if (from > 0 && text[from] == '\n' && text[from - 1] == '\r') --from;
        Result last;
        Scan scan{from};
        const Outcome outcome = forEachIn(text, scan, before - 1, [&](const Groups& groups) {
            last = {Outcome::Found, groups.whole()};
            return true;
        });
        if (outcome == Outcome::TooComplex) return {Outcome::TooComplex, {}};
        if (last.outcome == Outcome::Found || from == 0) return last;
        window *= 8;
    }
}

std::size_t nextCharacterStart(std::string_view text, std::size_t at) {
    if (at >= text.size()) return text.size();
    if (text[at] == '\r' && at + 1 < text.size() && text[at + 1] == '\n') return at + 2;
    return at + std::max<std::size_t>(1, characterLength(text, at));
}

std::size_t characterLength(std::string_view text, std::size_t at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char c = byte(at);
    if (c < 0x80) return 1;
    if (c < 0xC2 || c > 0xF4) return 0;
    const std::size_t need = c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    if (at + need > text.size()) return 0;
    // The second byte's range excludes overlong forms, surrogates and code points past U+10FFFF.
    const unsigned char low = c == 0xE0 ? 0xA0 : c == 0xF0 ? 0x90 : 0x80;
    const unsigned char high = c == 0xED ? 0x9F : c == 0xF4 ? 0x8F : 0xBF;
    if (byte(at + 1) < low || byte(at + 1) > high) return 0;
    for (std::size_t i = 2; i < need; ++i)
        if (!continuationByte(text[at + i])) return 0;
    return need;
}

std::size_t characterCount(std::string_view text) {
    std::size_t count = 0;
    for (std::size_t at = 0; at < text.size(); ++count) {
        // Eight ASCII bytes at a time: most text is mostly ASCII or long runs of it.
        if (at + 8 <= text.size()) {
            std::uint64_t word;
            std::memcpy(&word, text.data() + at, 8);
            if ((word & 0x8080808080808080ull) == 0) {
                at += 8;
                count += 7;
                continue;
            }
        }
        at += std::max<std::size_t>(1, characterLength(text, at));
    }
    return count;
}

} // namespace platform::text_search
