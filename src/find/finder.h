#pragma once
// find: finding and replacing in the pages, the result list of a search through all pages,
// and going to a line. The last search lives here, shared by its windows and by F3, which
// works with the windows closed.
#include "app/program.h"
#include "platform/text/text_search.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <memory>

namespace find {

class FindWindow;
class ReplaceJob;

// What the find window says, kept for F3 while it is closed.
struct Search {
    QString needle;
    QString replacement;
    bool matchCase = false;
    bool wholeWord = false;
    bool regex = false;
    bool wrapAround = true;
    bool upward = false;
    bool allPages = false; // replace all: in every page

    platform::text_search::Options options() const { return {matchCase, wholeWord, regex}; }
};

// The state of finding, a child of MainWindow.
class Finder : public QObject {
  public:
    explicit Finder(app::Program& p);

    app::Program& program;
    Search search;
    QPointer<FindWindow> window;
    QPointer<QWidget> resultsWindow;
    QPointer<QWidget> goToLineWindow;
    QPointer<ReplaceJob> job; // a replace all under way

    // The search compiled; nullptr for an empty field, or after reporting what is wrong
    // with the pattern. Compiled again only when the search changed.
    const platform::text_search::Pattern* pattern();

  private:
    std::unique_ptr<platform::text_search::Pattern> pattern_;
    QString compiledNeedle_;
    platform::text_search::Options compiledOptions_;
};

Finder& finder(app::Program& p);

// A line about the outcome: in the find window when it is open, else in the status bar. A
// problem shows in red.
void report(app::Program& p, const QString& text, bool problem = false);

QString notFoundText(const QString& needle);
QString problemText(const platform::text_search::Problem& problem);
QString tooComplexText();
// A replacement text refers to a group the pattern does not have.
QString missingGroupText(const platform::text_search::Problem& problem);

} // namespace find
