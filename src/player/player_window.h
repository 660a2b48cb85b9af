#pragma once
// PlayerWindow: the skinned MP3 player owned by MainWindow. Its first tab holds the playlist
// and the play controls, the second the disk search, the third the player's settings.
#include "app/program.h"
#include "platform/system/timer.h"
#include "platform/widgets/animated_picture.h"
#include "platform/widgets/picture_button.h"
#include "player/level_meter.h"
#include "player/parallel_lists.h"
#include "player/tab_panel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>

namespace player {

class PlayerWindow : public QWidget {
    Q_OBJECT
  public:
    static constexpr int kWidth = 520;
    static constexpr int kHeight = 330;

    PlayerWindow(app::Program& program, QWidget* owner);

    TabPanel* 高级选择夹1;
    platform::PictureButton* 图形按钮_关闭;
    LevelMeter* 图形按钮_频率;
    platform::Timer* 时钟1;

    // The playlist tab.
    QLabel* 标签1;
    QListWidget* 选择列表框_文件路径1;
    QListWidget* 选择列表框_文件列表1;
    platform::PictureButton* 图形按钮_播放2;
    platform::PictureButton* 图形按钮_暂停;
    platform::PictureButton* 图形按钮_播放;
    platform::PictureButton* 图形按钮_播放1;
    platform::PictureButton* 图形按钮_播放3;
    platform::PictureButton* 图形按钮_打开文件1;
    platform::PictureButton* 图形按钮_打开文件;
    QMenu* 播放列表;

    // The disk search tab.
    QLabel* 标签2;
    QListWidget* 选择列表框_文件路径;
    QListWidget* 选择列表框_文件列表;
    platform::AnimatedPicture* 图片框_搜索;
    QComboBox* 驱动器框;
    platform::PictureButton* 图形按钮_搜索;
    QMenu* 右键菜单;

    // The settings tab.
    QLabel* 标签4;
    QLineEdit* 编辑框_音乐文件夹;
    platform::PictureButton* 图形按钮_文件夹;
    QLabel* 标签5;
    QLineEdit* 编辑框_背景音乐;
    platform::PictureButton* 图形按钮_文件夹1;
    QCheckBox* 选择框_启动是播放;
    QLabel* 标签3;

    ParallelLists playlist() const { return {选择列表框_文件列表1, 选择列表框_文件路径1}; }
    ParallelLists results() const { return {选择列表框_文件列表, 选择列表框_文件路径}; }

    // What the controls do; tests call them as the controls would.
    void playSelected();
    // Plays the file, or says why it cannot: something that is no regular file, or a file
    // the mixer cannot play. True when it plays.
    bool startMusic(const QString& path);
    void onPlayClicked();
    void onPauseClicked();
    void onStopClicked();
    void addFiles();
    void setSelectedAsBackground(const ParallelLists& lists);
    void onTimer();
    void askToClose();
    void chooseMusicFolder();
    void chooseBackgroundMusic();
    void onStartupSwitchClicked();
    void search();
    void addSelectedResult();
    void playSelectedResult();

    bool isSearching() const { return searching_; }
    // True once the close question was answered Yes; the window is on its way out.
    bool isClosing() const { return closing_; }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void buildPlaylistTab(QWidget* page);
    void buildSearchTab(QWidget* page);
    void buildSettingsTab(QWidget* page);
    void buildMenus();
    void connectControls();
    void fillSettingsTab();
    platform::PictureButton* pictureButton(const QString& name, const QString& picture, QWidget* page, int x,
                                           int y);
    QListWidget* checkList(const QString& name, QWidget* page, const QRect& geometry);

    app::Program& p_;
    QPixmap skin_;
    QColor grooveCover_; // paints over the meter's empty groove
    // The meter's groove in the skin, around the meter.
    QRect meterGroove() const;
    bool searching_ = false;
    bool closing_ = false;
};

// The player window that is open (shown or hidden), or nullptr.
PlayerWindow* openPlayerWindow(app::Program& p);
// The toolbar button: shows the hidden window, brings a shown one to the front, or creates it.
void showPlayerWindow(app::Program& p);

} // namespace player
