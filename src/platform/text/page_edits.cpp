/*
 * Makes a replace-all's edits on a page outside the library's undo record, and plays them back for
 * undo and redo. PageEdits first copies the text each edit will remove and sets the page
 * read-only. makeMore then applies the edits from the last to the first, so the positions of those
 * not yet made stay valid. stop takes back the ones made so far. finish hands the step to the page
 * and adds one library undo action naming it by token. playOwnUndoStep uses the stored new and old
 * texts to redo or undo a whole step.
 */
#include "platform/text/page_edits.h"

#include "platform/text/document_workbench.h"
#include "platform/text/page_changes.h"

namespace platform {

using namespace documents;

namespace {

void replace(QsciScintillaBase& view, std::size_t start, std::size_t end, std::string_view with) {
    // The length is passed explicitly, so `with` may hold zero bytes.
    view.SendScintilla(S::SCI_SETTARGETRANGE, static_cast<unsigned long>(start), static_cast<long>(end));
    view.SendScintilla(S::SCI_REPLACETARGET, static_cast<unsigned long>(with.size()), with.data());
}

long change(const text_replace::Edits::Edit& e) {
    // Positive when an edit lengthens the text: replacing 3 bytes with 5 gives +2.
    return static_cast<long>(e.to - e.from) - static_cast<long>(e.end - e.start);
}

// Takes back edits [first, n) of a step, all made: each from the last, where the edits before
// it (from `first` on) have moved it to.
void takeBack(QsciScintillaBase& view, const OwnUndoStep& step, std::size_t first) {
    const auto& list = step.edits.list;
    long before = 0; // what the made edits before edit i changed in length
    // Only edits from `first` on have been made, since they are made from the end backwards.
    for (std::size_t i = first; i < list.size(); ++i)
        before += change(list[i]);
    for (std::size_t i = list.size(); i-- > first;) {
        // Walking back from the last edit, before becomes the change made by the made edits ahead
        // of edit i. Example: an edit at 10 (3 to 5 bytes) and one at 20 (1 to 0 bytes) give
        // before 1 at first; edit 1 then gets before 2 and is restored at 22, and edit 0 gets
        // before 0 and is restored at 10.
        before -= change(list[i]);
        const std::size_t start = list[i].start + before;
        replace(view, start, start + (list[i].to - list[i].from), step.oldTextOf(i));
    }
}

} // namespace

std::string_view OwnUndoStep::oldTextOf(std::size_t i) const {
    // oldEnds holds running ends, so edit 0's old text starts at 0.
    const std::size_t from = i == 0 ? 0 : oldEnds[i - 1];
    return std::string_view(oldTexts).substr(from, oldEnds[i] - from);
}

std::pair<std::size_t, std::size_t> playOwnUndoStep(QsciScintillaBase& view, const OwnUndoStep& step,
                                                    bool undo) {
    const auto& list = step.edits.list;
    if (list.empty()) return {0, 0};
    long grown = 0;
    for (const auto& e : list)
        grown += change(e);
    if (undo) {
        takeBack(view, step, 0);
        // Once undone, the text is as it was before, so the edits' own ranges are the answer.
        return {list.front().start, list.back().end};
    }
    // From the last edit to the first, so each edit's start is still its start in the unchanged
    // text.
    for (std::size_t i = list.size(); i-- > 0;)
        replace(view, list[i].start, list[i].end, step.edits.textOf(list[i]));
    // The end moves by the total growth: a last edit ending at 21 with +2 overall gives 23.
    return {list.front().start, list.back().end + grown};
}

PageEdits::PageEdits(const PageText& text, text_replace::Edits edits)
    : text_(text), step_(std::make_shared<OwnUndoStep>()) {
    // Heard before anything changes, as page_changes expects.
    page_changes::editing(text_);
    // What each edit will take away, read before any is made.
    const std::string_view before = text_.documentView();
    step_->oldEnds.reserve(edits.list.size());
    for (const auto& e : edits.list) {
        step_->oldTexts.append(before.substr(e.start, e.end - e.start));
        step_->oldEnds.push_back(step_->oldTexts.size());
    }
    step_->edits = std::move(edits);
    text_.setReadOnly(true);
}

PageEdits::~PageEdits() {
    if (!over_) stop();
}

bool PageEdits::makeMore(std::size_t count) {
    const auto& list = step_->edits.list;
    Workbench::instance().with(text_.document(), [&](QsciScintillaBase& view) {
        // Writing is allowed only for this slice, and the library records none of it.
        view.SendScintilla(S::SCI_SETREADONLY, 0UL);
        view.SendScintilla(S::SCI_SETUNDOCOLLECTION, 0UL);
        for (std::size_t k = 0; k < count && made_ < list.size(); ++k, ++made_) {
            // made_ counts from the end: made_ 0 takes the last edit.
            const auto& e = list[list.size() - 1 - made_];
            replace(view, e.start, e.end, step_->edits.textOf(e));
        }
        view.SendScintilla(S::SCI_SETUNDOCOLLECTION, 1UL);
        view.SendScintilla(S::SCI_SETREADONLY, 1UL);
    });
    // The count of line ends is made again once the job is over (finish or stop): counting a
    // large text after every slice would cost more than the job.
    return made_ == list.size();
}

void PageEdits::stop() {
    if (over_) return;
    over_ = true;
    Workbench::instance().with(text_.document(), [&](QsciScintillaBase& view) {
        view.SendScintilla(S::SCI_SETREADONLY, 0UL);
        view.SendScintilla(S::SCI_SETUNDOCOLLECTION, 0UL);
        // The made edits are the last made_ of the list, so takeBack starts at list size minus
        // made_.
        takeBack(view, *step_, step_->edits.list.size() - made_);
        // Read-only is not set again, so the page is editable after a stop.
        view.SendScintilla(S::SCI_SETUNDOCOLLECTION, 1UL);
    });
    text_.forgetLineEnds();
    made_ = 0;
}

void PageEdits::finish(std::optional<Encoding> encoding) {
    if (over_) return;
    over_ = true;
    text_.forgetLineEnds();
    // If the encoding is the same and the mark is already there, nothing changes; otherwise the
    // old encoding and mark are kept so that undo can bring them back.
    if (encoding && (*encoding != text_.encoding() || !text_.utf16Mark())) {
        step_->encoding = OwnUndoStep::EncodingChange{text_.encoding(), text_.utf16Mark(), *encoding};
        text_.setEncoding(*encoding);
    }
    // A step with no edits and no change of encoding gets no token and no library undo action.
    const long token = step_->edits.list.empty() && !step_->encoding ? 0 : text_.keepOwnUndoStep(step_);
    Workbench::instance().with(text_.document(), [&](QsciScintillaBase& view) {
        view.SendScintilla(S::SCI_SETREADONLY, 0UL);
        // The library's record gets one entry carrying the token of the kept step.
        if (token) view.SendScintilla(S::SCI_ADDUNDOACTION, static_cast<unsigned long>(token), 0L);
    });
}

} // namespace platform
