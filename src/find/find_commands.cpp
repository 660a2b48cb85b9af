/*
 * Runs the last search over the current page's whole text and acts on the result. Each command
 * first asks the Finder for its pattern and does nothing when there is none. searchFrom chooses
 * where to search from the selection and direction and wraps when asked. findInDirection turns the
 * result into a selection and a status report. replaceOne and countMatches walk matches through
 * Pattern::forEach, and a pattern that proves too complex is reported instead of a match.
 */
#include "find/find_commands.h"

#include "app/main_window.h"
#include "find/find_window.h"
#include "find/finder.h"
#include "platform/text/text_replace.h"

namespace find {

namespace {

using platform::text_search::Match;
using platform::text_search::Outcome;
using platform::text_search::Pattern;
using platform::text_search::Result;

// Upward searches end before the selection's start and downward ones begin at its end. wrapped is
// set once the first pass found nothing and a second pass over the other side ran, whatever that
// pass finds.
Result searchFrom(const Pattern& pattern, std::string_view text, long selectionStart, long selectionEnd,
                  bool upward, bool wrapAround, bool& wrapped) {
    const auto start = static_cast<std::size_t>(selectionStart), end = static_cast<std::size_t>(selectionEnd);
    wrapped = false;
    if (upward) {
        Result r = pattern.findBefore(text, start);
        if (r.outcome != Outcome::NotFound || !wrapAround) return r;
        wrapped = true;
        return pattern.findBefore(text, text.size() + 1);
    }
    // For example, with the caret at 10 and nothing selected, a pattern that can match empty text
    // finds [10,10] again. The search then moves on one whole character, not one byte, so a
    // multi-byte character is never split.
    Result r = pattern.findFrom(text, end);
    // An empty match where the caret already is would be found again and again.
    if (r.outcome == Outcome::Found && r.match == Match{start, end} && start == end && end < text.size())
        r = pattern.findFrom(text, platform::text_search::nextCharacterStart(text, end));
    if (r.outcome != Outcome::NotFound || !wrapAround) return r;
    wrapped = true;
    // The wrapped downward pass covers only 0 to end, the part the first pass did not reach.
    return pattern.findIn(text, 0, end);
}

} // namespace

bool findInDirection(app::Program& p, bool upward) {
    Finder& f = finder(p);
    const Pattern* pattern = f.pattern();
    if (!pattern) return false;
    platform::EditBox& box = *p.window->编辑框_文本显示;
    bool wrapped = false;
    const Result r = searchFrom(*pattern, box.wholeText(), box.selectionStart(), box.selectionEnd(), upward,
                                f.search.wrapAround, wrapped);
    if (r.outcome == Outcome::TooComplex) {
        report(p, tooComplexText(), true);
        return false;
    }
    if (r.outcome == Outcome::NotFound) {
        report(p, notFoundText(f.search.needle));
        return false;
    }
    const auto start = static_cast<long>(r.match.start), end = static_cast<long>(r.match.end);
    // The caret goes to the far end in the search's direction.
    if (upward)
        box.showRange(end, start);
    else
        box.showRange(start, end);
    report(p, wrapped ? (upward ? "已到开头，从末尾继续查找" : "已到末尾，从开头继续查找") : QString());
    return true;
}

void findNext(app::Program& p) {
    // With no needle yet, the key opens the find window instead of searching.
    if (finder(p).search.needle.isEmpty()) return openFindWindow(p);
    findInDirection(p, false);
}

void findPrevious(app::Program& p) {
    if (finder(p).search.needle.isEmpty()) return openFindWindow(p);
    findInDirection(p, true);
}

void replaceOne(app::Program& p) {
    Finder& f = finder(p);
    const Pattern* pattern = f.pattern();
    if (!pattern) return;
    const platform::text_replace::Template replacement(f.search.replacement.toStdString(), f.search.regex,
                                                       pattern->groupCount());
    // A template naming a group the pattern lacks is reported, and nothing is replaced or
    // searched.
    if (replacement.problem()) {
        report(p, missingGroupText(*replacement.problem()), true);
        return;
    }
    platform::EditBox& box = *p.window->编辑框_文本显示;
    const auto start = static_cast<std::size_t>(box.selectionStart()),
               end = static_cast<std::size_t>(box.selectionEnd());
    std::string with;
    bool selectionIsAMatch = false;
    // The callback returns false, so forEach stops after the first match from start. The
    // replacement is built from its groups only when that match covers exactly the selection.
    const Outcome outcome =
        pattern->forEach(box.wholeText(), start, [&](const platform::text_search::Groups& groups) {
            selectionIsAMatch = groups.whole() == Match{start, end};
            if (selectionIsAMatch) replacement.appendTo(with, groups);
            return false;
        });
    if (outcome == Outcome::TooComplex) return report(p, tooComplexText(), true);
    if (selectionIsAMatch) {
        box.replaceSelection(with);
        // Searching upwards goes on before what was put in, never into it.
        if (f.search.upward) box.showRange(static_cast<long>(start), static_cast<long>(start));
    }
    // Runs whether or not a replacement was made, so a selection that is not a match simply moves
    // on to the next one.
    findInDirection(p, f.search.upward);
}

void countMatches(app::Program& p) {
    Finder& f = finder(p);
    const Pattern* pattern = f.pattern();
    if (!pattern) return;
    std::size_t count = 0;
    // Counts from offset 0 over the whole page, whatever the selection.
    const Outcome outcome = pattern->forEach(p.window->编辑框_文本显示->wholeText(), 0, [&](const auto&) {
        ++count;
        return true;
    });
    if (outcome == Outcome::TooComplex) return report(p, tooComplexText(), true);
    report(p, count == 0 ? notFoundText(f.search.needle) : QString("共找到 %1 处").arg(count));
}

} // namespace find
