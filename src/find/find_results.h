#pragma once
// "在所有页面中查找": every match in every page, listed one a line (the page, the line number,
// the line's text with the match marked) in an owned window; a double click or Enter shows the
// page with the match selected. At most the first 10,000 matches are listed; the rest are
// counted.
#include "app/program.h"
#include "platform/text/page_text.h"
#include "platform/text/text_search.h"

#include <QAbstractTableModel>
#include <QLabel>
#include <QTreeView>
#include <QWidget>
#include <vector>

namespace find {

struct Hit {
    platform::PageText page; // the page's text: its document finds the page again
    QString pageName;
    std::size_t start = 0, end = 0;
    long line = 0;                  // 1-based
    QString before, matched, after; // the line's text around the match, as shown
};

struct AllPagesResult {
    std::vector<Hit> hits;
    std::size_t total = 0; // every match, listed or not
    bool tooComplex = false;
};

inline constexpr std::size_t kListedMatches = 10'000;

// Every match of pattern in the pages, in page order.
AllPagesResult searchPages(app::Program& p, const platform::text_search::Pattern& pattern,
                           std::size_t listed = kListedMatches);

// The document form as shown: bytes of no character as x80 and the like, control characters
// as their pictures, line ends as ↵.
QString shownText(std::string_view text);

class HitsModel : public QAbstractTableModel {
  public:
    explicit HitsModel(QObject* parent) : QAbstractTableModel(parent) {}
    void setHits(std::vector<Hit> hits);
    const Hit& hit(int row) const { return hits_.at(static_cast<std::size_t>(row)); }
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  private:
    std::vector<Hit> hits_;
};

class FindResultsWindow : public QWidget {
    Q_OBJECT
  public:
    FindResultsWindow(app::Program& program, QWidget* owner);
    void showResult(AllPagesResult result, const QString& needle);
    // Shows the page of a listed match with the match selected.
    void goTo(int row);

    QLabel* 标签_摘要 = nullptr;
    QTreeView* 列表_结果 = nullptr;
    HitsModel* model = nullptr;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    app::Program& p_;
};

// Searches every page with the last search and lists the matches.
void findInAllPages(app::Program& p);

} // namespace find
