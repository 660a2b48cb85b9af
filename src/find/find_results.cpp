/*
 * Searches every open page with one pattern and lists the matches in a non-modal window.
 * searchPages walks the tabs in order, keeps hits up to the listed limit while counting every
 * match, and fills each hit's line number and page name after that page's pass. shownText turns
 * the bytes around each match into display text. HitsModel serves the hits to a three-column tree
 * view whose text column MarkedText paints with the match highlighted. Double click or Enter goes
 * back to the match, finding its page by document rather than by tab index.
 */
#include "find/find_results.h"

#include "app/frame.h"
#include "app/main_window.h"
#include "app/page_switching.h"
#include "find/finder.h"
#include "platform/widgets/small_window.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace find {

namespace {

using platform::text_search::Outcome;

constexpr std::size_t kAround = 160; // bytes of the line shown before and after a match

bool lineEnd(char c) {
    return c == '\r' || c == '\n';
}

// Where the shown piece of the line around [start, end) begins and ends.
std::pair<std::size_t, std::size_t> lineAround(std::string_view text, std::size_t start, std::size_t end) {
    // Walks back at most kAround bytes and stops just after a CR or LF, so the piece never reaches
    // into the previous line. For example, a match at 500 on a line beginning at 450 gives from
    // 450.
    std::size_t from = start;
    while (from > 0 && start - from < kAround && !lineEnd(text[from - 1]))
        --from;
    while (from < start && (static_cast<unsigned char>(text[from]) & 0xC0) == 0x80)
        ++from; // a character cut at the edge is left out
    std::size_t to = end;
    while (to < text.size() && to - end < kAround && !lineEnd(text[to]))
        ++to;
    // On the right the cut character is dropped by stepping back to where it begins. At the end of
    // the text there is nothing to check.
    while (to > end && to < text.size() && (static_cast<unsigned char>(text[to]) & 0xC0) == 0x80)
        --to;
    return {from, to};
}

// Column order of the model and the view: page name, line number, line text.
enum Column { PageColumn, LineColumn, TextColumn };

// Paints the line's text with the match marked.
class MarkedText : public QStyledItemDelegate {
  public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        if (index.column() != TextColumn) return QStyledItemDelegate::paint(painter, option, index);
        QStyleOptionViewItem o = option;
        initStyleOption(&o, index);
        const Hit& hit = static_cast<const HitsModel*>(index.model())->hit(index.row());
        // The item's background and selection are drawn with the text removed, then the three
        // pieces are drawn over them.
        o.text.clear();
        o.widget->style()->drawControl(QStyle::CE_ItemViewItem, &o, painter, o.widget);
        painter->save();
        QRect r = o.rect.adjusted(3, 0, -3, 0);
        const QFontMetrics metrics(o.font);
        auto draw = [&](const QString& piece, bool marked) {
            const int width = metrics.horizontalAdvance(piece);
            const QRect box(r.left(), r.top(), width, r.height());
            if (marked) {
                // The match gets a yellow fill and black text whether or not the row is selected.
                painter->fillRect(box.adjusted(0, 1, 0, -1), QColor(255, 214, 0));
                painter->setPen(Qt::black);
            } else {
                painter->setPen(o.palette.color(o.state & QStyle::State_Selected ? QPalette::HighlightedText
                                                                                 : QPalette::Text));
            }
            painter->drawText(box, Qt::AlignVCenter | Qt::TextSingleLine, piece);
            // Each piece starts where the previous one's advance ended, so before, match and after
            // read as one line.
            r.setLeft(r.left() + width);
        };
        draw(hit.before, false);
        draw(hit.matched, true);
        draw(hit.after, false);
        painter->restore();
    }
};

} // namespace

// Bytes no character starts at (length 0) become x and the byte in upper-case hex. C0 controls
// become Control Pictures, so 0x01 gives U+2401, and DEL gives U+2421. A tab becomes a space and
// each line end one ↵. Runs of plain characters are copied in one piece by flush.
QString shownText(std::string_view text) {
    QString out;
    std::size_t plain = 0; // start of the characters not yet copied
    auto flush = [&](std::size_t to) {
        out += QString::fromUtf8(text.data() + plain, static_cast<qsizetype>(to - plain));
    };
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = platform::text_search::characterLength(text, at);
        const auto byte = static_cast<unsigned char>(text[at]);
        if (length == 0 || byte < 0x20 || byte == 0x7F) {
            flush(at);
            if (length == 0)
                out += "x" + QString::number(byte, 16).toUpper(); // as the edit box shows it
            else if (lineEnd(text[at])) {
                out += QChar(0x21B5); // ↵, once for a CR LF
                // A CR followed by LF is taken together here, and plain then moves past both
                // because at has already advanced.
                if (text[at] == '\r' && at + 1 < text.size() && text[at + 1] == '\n') ++at;
            } else if (byte == '\t')
                out += ' ';
            else
                out += QChar(byte == 0x7F ? 0x2421 : 0x2400 + byte);
            plain = at + 1;
        }
        // A zero length still moves one byte on, so invalid bytes cannot stall the loop.
        at += std::max<std::size_t>(length, 1);
    }
    flush(text.size());
    return out;
}

AllPagesResult searchPages(app::Program& p, const platform::text_search::Pattern& pattern,
                           std::size_t listed) {
    AllPagesResult result;
    const int pages = p.window->高级选择夹_标签->count();
    // Stops after the first page whose search was too complex; the pages before it keep their
    // hits.
    for (int k = 0; k < pages && !result.tooComplex; ++k) {
        const platform::PageText& page = p.store.textOf(k);
        const std::string_view text = page.documentView();
        const std::size_t first = result.hits.size();
        std::vector<std::size_t> starts;
        // total counts every match on every page, while hits holds at most listed of them.
        const Outcome outcome = pattern.forEach(text, 0, [&](const platform::text_search::Groups& groups) {
            ++result.total;
            if (result.hits.size() >= listed) return true; // counted only
            const auto m = groups.whole();
            const auto [from, to] = lineAround(text, m.start, m.end);
            Hit hit{page,
                    QString(),
                    m.start,
                    m.end,
                    0,
                    shownText(text.substr(from, m.start - from)),
                    shownText(text.substr(m.start, m.end - m.start)),
                    shownText(text.substr(m.end, to - m.end))};
            result.hits.push_back(std::move(hit));
            starts.push_back(m.start);
            return true;
        });
        result.tooComplex = outcome == Outcome::TooComplex;
        // Line numbers for all the page's starts come from one call and are zero-based, hence the
        // +1. starts and the page's new hits share length and order.
        if (starts.empty()) continue;
        const QString name = app::tipOf(p, k);
        const std::vector<long> lines = page.linesOf(starts);
        for (std::size_t i = 0; i < lines.size(); ++i) {
            result.hits[first + i].line = lines[i] + 1;
            result.hits[first + i].pageName = name;
        }
    }
    return result;
}

void HitsModel::setHits(std::vector<Hit> hits) {
    beginResetModel();
    hits_ = std::move(hits);
    endResetModel();
}

int HitsModel::rowCount(const QModelIndex& parent) const {
    // A flat list: only the root has rows and columns.
    return parent.isValid() ? 0 : static_cast<int>(hits_.size());
}

int HitsModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : 3;
}

QVariant HitsModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    const Hit& h = hit(index.row());
    if (role == Qt::DisplayRole) {
        switch (index.column()) {
        case PageColumn:
            return h.pageName;
        case LineColumn:
            return QVariant::fromValue(static_cast<qlonglong>(h.line));
        default:
            return h.before + h.matched + h.after;
        }
    }
    if (role == Qt::TextAlignmentRole && index.column() == LineColumn)
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

QVariant HitsModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    const char* const titles[] = {"页面", "行", "内容"};
    return QString(titles[section]);
}

FindResultsWindow::FindResultsWindow(app::Program& program, QWidget* owner)
    : QWidget(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                         Qt::WindowMaximizeButtonHint),
      p_(program) {
    platform::closeOnEscape(*this);
    platform::dressSmallWindow(*this, "FindResultsWindow", "查找结果");
    标签_摘要 = new QLabel(this);
    标签_摘要->setObjectName("标签_摘要");
    列表_结果 = new QTreeView(this);
    列表_结果->setObjectName("列表_结果");
    列表_结果->setRootIsDecorated(false);
    列表_结果->setUniformRowHeights(true); // 10,000 rows lay out at once
    列表_结果->setAllColumnsShowFocus(true);
    列表_结果->setEditTriggers(QAbstractItemView::NoEditTriggers);
    列表_结果->setItemDelegateForColumn(TextColumn, new MarkedText(列表_结果));
    model = new HitsModel(this);
    列表_结果->setModel(model);
    列表_结果->header()->setStretchLastSection(true);
    列表_结果->setColumnWidth(PageColumn, 150);
    列表_结果->setColumnWidth(LineColumn, 70);
    列表_结果->installEventFilter(this);
    // Double click here and Enter through the event filter both go to the row's match.
    connect(列表_结果, &QTreeView::doubleClicked, this,
            [this](const QModelIndex& index) { goTo(index.row()); });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(标签_摘要);
    layout->addWidget(列表_结果);
    resize(680, 360);
}

void FindResultsWindow::showResult(AllPagesResult result, const QString& needle) {
    QString summary;
    // For example, 12,000 matches with 10,000 listed give 共 12000 处，列出前 10000 处，其余 2000 处未列出.
    if (result.total == 0)
        summary = notFoundText(needle);
    else if (result.total > result.hits.size())
        summary = QString("“%1”共 %2 处，列出前 %3 处，其余 %4 处未列出")
                      .arg(needle)
                      .arg(result.total)
                      .arg(result.hits.size())
                      .arg(result.total - result.hits.size());
    else
        summary = QString("“%1”共 %2 处").arg(needle).arg(result.total);
    if (result.tooComplex) summary += "。" + tooComplexText();
    标签_摘要->setText(summary);
    model->setHits(std::move(result.hits));
    if (model->rowCount() > 0) 列表_结果->setCurrentIndex(model->index(0, 0));
}

void FindResultsWindow::goTo(int row) {
    if (row < 0 || row >= model->rowCount()) return;
    const Hit& hit = model->hit(row);
    platform::TabStrip& tabs = *p_.window->高级选择夹_标签;
    // The hit's page is found again by comparing documents, so moved tabs still lead to the right
    // page. A closed page gives a status message instead.
    for (int k = 0; k < tabs.count(); ++k) {
        if (!p_.store.textOf(k).sameDocument(hit.page)) continue;
        tabs.setCurrent(k);
        platform::EditBox& box = *p_.window->编辑框_文本显示;
        // Offsets are clamped to the current text length, since the page may have been edited
        // since the search.
        const auto length = static_cast<std::size_t>(box.wholeText().size());
        box.showRange(static_cast<long>(std::min(hit.start, length)),
                      static_cast<long>(std::min(hit.end, length)));
        return;
    }
    p_.window->状态条->showMessage("这一处所在的页面已经关闭", 5000);
}

bool FindResultsWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == 列表_结果 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Enter is consumed here so the view does not also act on it.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            goTo(列表_结果->currentIndex().row());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void findInAllPages(app::Program& p) {
    Finder& f = finder(p);
    const platform::text_search::Pattern* pattern = f.pattern();
    if (!pattern) return;
    AllPagesResult result = searchPages(p, *pattern);
    report(p, result.total == 0 ? notFoundText(f.search.needle) : QString("共找到 %1 处").arg(result.total),
           false);
    // When the Finder holds no results window a new one is made and remembered there; otherwise
    // the existing one is refilled.
    auto* window = qobject_cast<FindResultsWindow*>(f.resultsWindow.data());
    const bool fresh = !window;
    if (fresh) {
        window = new FindResultsWindow(p, p.window);
        f.resultsWindow = window;
    }
    window->showResult(std::move(result), f.search.needle);
    // Only a new or hidden window is placed over the main window; one already showing keeps its
    // position. Centring again after show uses the size once the frame is known.
    if (fresh || !window->isVisible()) {
        app::centreOverMainWindow(*window, *p.window);
        window->show();
        app::centreOverMainWindow(*window, *p.window);
    }
    window->raise();
    window->activateWindow();
    window->列表_结果->setFocus();
}

} // namespace find
