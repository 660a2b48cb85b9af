#pragma once
// The player's tab strip: a row of tabs over pages that cover the whole strip, so that the
// controls of a page are placed from the strip's top left corner, header included, and the
// window's picture shows through the pages.
#include <QStackedWidget>
#include <QTabBar>

namespace player {

class TabPanel : public QWidget {
    Q_OBJECT
  public:
    TabPanel(const QString& name, QWidget* parent);

    // A new page under a new tab; its controls are its children.
    QWidget* addPage(const QString& label);
    QTabBar* tabBar() const { return tabs_; }
    int current() const { return tabs_->currentIndex(); }
    void setCurrent(int index) { tabs_->setCurrentIndex(index); }

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    QTabBar* tabs_;
    QStackedWidget* pages_;
};

} // namespace player
