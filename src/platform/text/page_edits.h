#pragma once
// Many edits of a page's text (replacing all matches) made as one step of its undo record.
//
// The library's own record keeps two entries and two copies of text per edit: hundreds of
// megabytes for a million edits. So the edits are made without it, the page keeps one compact
// list of them, and a single step of the library's record names that list; the edit box plays
// the list back and forth when that step is undone or redone.
//
// The edits are made a slice at a time, so that a long job can show its progress and be
// stopped; stopped, it puts the text back as it was.
#include "platform/text/page_text.h"
#include "platform/text/text_replace.h"

#include <Qsci/qsciscintillabase.h>
#include <memory>
#include <optional>

namespace platform {

// What one "replace all" changed: each edit's range in the text before it, its new text, and
// the text it took away.
struct OwnUndoStep {
    text_replace::Edits edits;
    std::string oldTexts;
    std::vector<std::size_t> oldEnds; // edit i took away oldTexts[oldEnds[i - 1], oldEnds[i])
    // A conversion's change of the page's encoding and UTF-16 byte-order mark.
    struct EncodingChange {
        Encoding from;
        bool fromMark;
        Encoding to;
    };
    std::optional<EncodingChange> encoding;

    std::string_view oldTextOf(std::size_t i) const;
};

// Plays a step back (undo) or forth (redo) on the document attached to view. The caller turns
// the library's record off around it. Returns the range of text it changed, in the text after.
std::pair<std::size_t, std::size_t> playOwnUndoStep(QsciScintillaBase& view, const OwnUndoStep& step,
                                                    bool undo);

class PageEdits {
  public:
    PageEdits(const PageText& text, text_replace::Edits edits);
    ~PageEdits(); // a job neither finished nor stopped is stopped
    PageEdits(const PageEdits&) = delete;
    PageEdits& operator=(const PageEdits&) = delete;

    std::size_t total() const { return step_->edits.list.size(); }
    std::size_t made() const { return made_; }
    // Makes up to `count` more edits, from the end of the text backwards; true once all are
    // made. Until finished or stopped the text is read-only: nothing else may change it.
    bool makeMore(std::size_t count);
    // Puts back what was changed so far: the text is as it was before.
    void stop();
    // Records the edits as one step of the page's undo record; call once all are made. With
    // an encoding, the page is written in it from now on (UTF-16 with its byte-order mark),
    // and undoing the step brings back the one it had.
    void finish(std::optional<Encoding> encoding = std::nullopt);

  private:
    PageText text_;
    std::shared_ptr<OwnUndoStep> step_;
    std::size_t made_ = 0;
    bool over_ = false;
};

} // namespace platform
