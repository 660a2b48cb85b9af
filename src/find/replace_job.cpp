/*
 * Replaces every match in one page or in all pages without blocking the window: the work is cut
 * into slices that run one after another through zero-delay timers. Each page first collects its
 * edits in slices of matches, then has them made in slices of edits, and the job then moves on to
 * the next page. The pages are read-only from start until end. finishAll keeps every edit, while
 * end on a stop puts every page back; both clear Finder::job and delete the job later. replaceAll
 * creates the job and cancelReplaceAll stops it.
 */
#include "find/replace_job.h"

#include "app/main_window.h"
#include "find/find_window.h"
#include "find/finder.h"

#include <QTimer>

namespace find {

namespace {

using platform::text_search::Outcome;

// A slice is some tens of milliseconds of work.
constexpr std::size_t kMatchesPerSlice = 50'000;
constexpr std::size_t kEditsPerSlice = 40'000;

} // namespace

// The job is a child of the Finder, so it is destroyed with it if it is never ended.
ReplaceJob::ReplaceJob(app::Program& p, std::vector<platform::PageText> pages,
                       platform::text_search::Pattern pattern, platform::text_replace::Template replacement)
    : QObject(&finder(p)), p_(p), pattern_(std::move(pattern)), replacement_(std::move(replacement)) {
    for (auto& text : pages)
        pages_.push_back({std::move(text), {}, {}, nullptr});
}

ReplaceJob::~ReplaceJob() {
    // A job destroyed while running is cancelled first, so its pages are put back and made
    // writable again.
    if (!over_) cancel();
}

void ReplaceJob::start() {
    for (const Page& page : pages_)
        page.text.setReadOnly(true); // nothing may change a text between two slices
    if (FindWindow* w = finder(p_).window) w->showJob(true);
    // The first slice runs only after control returns to the event loop, so the window can show
    // the job first.
    QTimer::singleShot(0, this, [this] { step(); });
}

// Example: with 2 pages, current_ at 1 and 20 of 40 edits made, done is 1 + 0.3 + 0.35 = 1.65, and
// the result is 1000 × 1.65 / 2 = 825.
int ReplaceJob::progress() const {
    if (pages_.empty()) return 1000;
    double done = static_cast<double>(current_);
    if (current_ < pages_.size()) {
        const Page& page = pages_[current_];
        // Finding takes about a third of the time, making the edits the rest.
        if (page.making)
            done += 0.3 + 0.7 * static_cast<double>(page.making->made()) /
                              static_cast<double>(std::max<std::size_t>(1, page.making->total()));
        else
            done += 0.3 * static_cast<double>(page.scan.from) /
                    static_cast<double>(std::max<std::size_t>(1, page.text.documentLength()));
    }
    return static_cast<int>(1000 * done / static_cast<double>(pages_.size()));
}

// The scan resumes from page.scan. Finding the pattern too complex ends the whole job, with every
// page put back, and the false result stops step from scheduling more. Once the scan is complete,
// the matches are counted and the edits move into a PageEdits object that later slices make.
bool ReplaceJob::collectSlice(Page& page) {
    const std::string_view text = page.text.documentView();
    if (platform::text_replace::collectEdits(text, pattern_, replacement_, page.scan, page.edits,
                                             kMatchesPerSlice) == Outcome::TooComplex) {
        end(tooComplexText(), true);
        return false;
    }
    if (!page.scan.done) return true;
    if (const platform::Encoding e = page.text.encoding();
        e == platform::Encoding::CodePage || e == platform::Encoding::Big5)
        platform::text_replace::keepRawBytesApart(text, page.edits, e);
    matches_ += page.edits.matches;
    page.making = std::make_unique<platform::PageEdits>(page.text, std::move(page.edits));
    return true;
}

void ReplaceJob::step() {
    if (over_) return;
    if (current_ < pages_.size()) {
        Page& page = pages_[current_];
        if (!page.making) {
            if (!collectSlice(page)) return;
        } else if (page.making->makeMore(kEditsPerSlice)) {
            // The next page is reached only when makeMore reports that this page's edits are all
            // made.
            ++current_;
        }
    }
    // This point is reached only after every page has been collected and made, so each page has a
    // making object in finishAll.
    if (current_ == pages_.size()) return finishAll();
    if (FindWindow* w = finder(p_).window) w->showProgress(progress());
    QTimer::singleShot(0, this, [this] { step(); });
}

void ReplaceJob::finishAll() {
    std::size_t changed = 0;
    for (Page& page : pages_) {
        // Only pages that had at least one edit count as changed. Example: 3 pages, 2 of them with
        // matches, 17 matches in all gives "已在 2 个页面中替换 17 处".
        if (page.making->total() > 0) ++changed;
        page.making->finish();
    }
    // over_ is set before end is called, so end keeps the edits instead of undoing them.
    over_ = true;
    QString text;
    if (matches_ == 0)
        text = notFoundText(finder(p_).search.needle);
    else if (pages_.size() > 1)
        text = QString("已在 %1 个页面中替换 %2 处").arg(changed).arg(matches_);
    else
        text = QString("已替换 %1 处").arg(matches_);
    end(text, false);
}

void ReplaceJob::cancel() {
    if (over_) return;
    end("已取消替换，文本没有改动", false);
}

void ReplaceJob::end(const QString& text, bool problem) {
    if (!over_) {
        // Stopped: every page as it was.
        over_ = true;
        for (Page& page : pages_) {
            if (page.making)
                page.making->stop();
            else
                page.text.setReadOnly(false);
        }
    }
    Finder& f = finder(p_);
    // The job clears itself from the Finder here, because deleteLater removes it only after
    // control returns to the event loop.
    f.job = nullptr; // a new job may start at once
    if (FindWindow* w = f.window) w->showJob(false);
    report(p_, text, problem);
    deleteLater();
}

void replaceAll(app::Program& p) {
    Finder& f = finder(p);
    // Only one replace all may run at a time: a second request while a job runs is ignored.
    if (f.job) return;
    const platform::text_search::Pattern* compiled = f.pattern();
    // A null pattern means an empty needle, or a problem that pattern() has already reported.
    if (!compiled) return;
    platform::text_replace::Template replacement(f.search.replacement.toStdString(), f.search.regex,
                                                 compiled->groupCount());
    if (replacement.problem()) return report(p, missingGroupText(*replacement.problem()), true);
    const int pages = p.window->高级选择夹_标签->count();
    std::vector<platform::PageText> texts;
    if (f.search.allPages) {
        const platform::Answer answer =
            p.ui->message(f.window ? static_cast<QWidget*>(f.window) : p.window,
                          {QString("在全部 %1 个页面中替换？").arg(pages), "全部替换",
                           platform::Buttons::YesNo, platform::Icon::Question});
        if (answer != platform::Answer::Yes) return;
        for (int k = 0; k < pages; ++k)
            texts.push_back(p.store.textOf(k));
    } else {
        texts.push_back(p.store.textOf(p.window->高级选择夹_标签->current()));
    }
    // The job is given its own newly built Pattern, because it takes the pattern by value while
    // the Finder keeps the cached one.
    auto* job =
        new ReplaceJob(p, std::move(texts),
                       platform::text_search::Pattern(f.search.needle.toStdString(), f.search.options()),
                       std::move(replacement));
    f.job = job;
    job->start();
}

void cancelReplaceAll(app::Program& p) {
    if (ReplaceJob* job = finder(p).job) job->cancel();
}

} // namespace find
