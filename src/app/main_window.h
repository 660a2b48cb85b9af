#pragma once
// MainWindow builds the widgets of the frame and the page area and wires every event to
// its handler; what the handlers do lives in the subsystem folders.
#include "app/program.h"
#include "platform/system/file_watch.h"
#include "platform/system/timer.h"
#include "platform/text/edit_box.h"
#include "platform/widgets/animated_picture.h"
#include "platform/widgets/picture_button.h"
#include "platform/widgets/tab_strip.h"

#include <QGroupBox>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QProgressBar>
#include <QStatusBar>
#include <QSystemTrayIcon>
#include <map>

namespace app {

class MainWindow : public QMainWindow {
    Q_OBJECT
  public:
    explicit MainWindow(Program& program);
    ~MainWindow() override;

    Program& program;

    platform::TabStrip* 高级选择夹_标签;
    platform::EditBox* 编辑框_文本显示;
    QStatusBar* 状态条;
    QLabel* statusPanes[3];
    QLabel* encodingPane; // a click opens the encoding menu
    QLabel* lineEndPane;  // "CRLF", "LF", "CR" or "混合"
    QLabel* caretPane; // "行 L，列 C"
    QProgressBar* 进度条;
    platform::AnimatedPicture* 图片框_哆啦A梦播放;
    QGroupBox* 分组框_时间;
    QLabel* 标签_时间冒号;
    QLabel* 标签_时间冒号1;
    QSystemTrayIcon* trayIcon;

    platform::Timer* 时钟_滚动;
    platform::Timer* 时钟_自动报时;
    platform::Timer* 时钟_显示当前时间;
    platform::Timer* 时钟_优化内存;
    platform::FileWatch* fileWatch; // the shown page's file

    QMenu* 托盘菜单;
    QMenu* 标签选项;

    // Toolbar buttons by name, e.g. "图形按钮_新建".
    platform::PictureButton* button(const QString& name) const;
    // A menu item by its exact caption; in is the menu (nullptr: the menu bar's menus).
    QAction* action(const QString& caption, const QMenu* in = nullptr) const;
    QMenu* menu(const QString& caption) const;

    bool isTopmost() const;
    void setTopmost(bool on);

    // The close box asks this before the window closes; true lets it close.
    std::function<bool()> onCloseRequested;
    // Ends the program at once, without asking onCloseRequested.
    void destroyNow();
    // True once the program is ending (destroyNow, or a close onCloseRequested let through).
    bool isDestroyed() const { return destroyed_; }

  protected:
    // Every secondary window is owned: it stays above MainWindow, also after always-on-top
    // gave MainWindow a new native window.
    void childEvent(QChildEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    void buildPageArea(QWidget* client);
    void buildToolbar(QWidget* client);
    void buildClock(QWidget* client);
    void buildMenus();
    void buildTimers();
    void layoutClient();
    void layoutByOuterWidth();
    void keepOwnedWindowsAbove();

    std::map<QString, platform::PictureButton*> buttons_;
    std::vector<QMenu*> menus_;
    bool destroyed_ = false;
};

} // namespace app
