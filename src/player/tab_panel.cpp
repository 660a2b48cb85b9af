/*
 * Tab i of the bar shows page i of the stack, since addPage always adds one page and one tab
 * together; every page covers the whole panel, and the bar lies over the top 20 pixels.
 */
#include "player/tab_panel.h"

namespace player {

namespace {
constexpr int kHeaderHeight = 20;
}

TabPanel::TabPanel(const QString& name, QWidget* parent) : QWidget(parent) {
    setObjectName(name);
    pages_ = new QStackedWidget(this);
    tabs_ = new QTabBar(this);
    tabs_->setDrawBase(false);
    tabs_->setExpanding(false); // the close button sits at the strip's top right
    tabs_->setFocusPolicy(Qt::NoFocus);
    connect(tabs_, &QTabBar::currentChanged, pages_, &QStackedWidget::setCurrentIndex);
}

QWidget* TabPanel::addPage(const QString& label) {
    auto* page = new QWidget;
    page->setObjectName(label);
    pages_->addWidget(page);
    tabs_->addTab(label);
    // Keeps the bar stacked above the pages.
    tabs_->raise();
    return page;
}

void TabPanel::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    pages_->setGeometry(rect());
    tabs_->setGeometry(0, 0, width(), kHeaderHeight);
}

} // namespace player
