#pragma once
// Replacing every match in the current page, or in every page: a job done a slice at a time
// between the window's events, so that the window stays responsive, shows the progress and
// can cancel. Each page changed gets one undo step; a cancelled job leaves every page as it
// was. While the job runs its pages are read-only.
#include "app/program.h"
#include "platform/text/page_edits.h"
#include "platform/text/text_replace.h"

#include <QObject>
#include <memory>
#include <vector>

namespace find {

class ReplaceJob : public QObject {
  public:
    ReplaceJob(app::Program& p, std::vector<platform::PageText> pages, platform::text_search::Pattern pattern,
               platform::text_replace::Template replacement);
    ~ReplaceJob() override;

    void start();
    void cancel();
    // What the job is at, in thousandths.
    int progress() const;

  private:
    struct Page {
        platform::PageText text;
        platform::text_search::Pattern::Scan scan;
        platform::text_replace::Edits edits;
        std::unique_ptr<platform::PageEdits> making;
    };
    void step();
    bool collectSlice(Page& page);
    void finishAll();
    void end(const QString& text, bool problem);

    app::Program& p_;
    std::vector<Page> pages_;
    platform::text_search::Pattern pattern_;
    platform::text_replace::Template replacement_;
    std::size_t current_ = 0;
    std::size_t matches_ = 0;
    bool over_ = false;
};

// "全部替换": asks once before replacing in every page, then starts the job.
void replaceAll(app::Program& p);
void cancelReplaceAll(app::Program& p);

} // namespace find
