#include "player/player_window.h"

#include "app/frame.h"
#include "app/main_window.h"
#include "platform/system/files.h"
#include "platform/widgets/background_drag.h"
#include "platform/widgets/small_window.h"
#include "player/player_settings.h"

#include <QBitmap>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QStorageInfo>
#include <QWindow>

namespace player {

namespace {

const char* const kStyle =
    "QLabel, QCheckBox { color: #7be8c8; }"
    "QListWidget { background: #040a09; color: #7be8c8; border: 1px solid #183029; }"
    "QListWidget::item:selected { background: #10392f; color: #d2fff0; }"
    "QCheckBox::indicator { width: 11px; height: 11px; border: 1px solid #2a8f74; background: #040a09; }"
    "QCheckBox::indicator:checked { background: #33c49c; }"
    "QLineEdit { background: #040a09; color: #7be8c8; border: 1px solid #183029; }"
    "QComboBox { background: #040a09; color: #7be8c8; border: 1px solid #183029; padding-left: 2px; }"
    "QComboBox QAbstractItemView { background: #08120f; color: #7be8c8; selection-background-color: #10392f; "
    "}"
    "QTabBar::tab { background: #08120f; color: #33c49c; border: 1px solid #183029; height: 18px; width: "
    "52px; }"
    "QTabBar::tab:selected { background: #10392f; color: #d2fff0; border-color: #2a8f74; }";

const char* const kAbout =
    "  "
    "本程序附带于汀页本，仅提供给用户免费使用，以增加记事本的使用效果，你可以设置程序启动时，是否开启背景音乐"
    "。\n"
    "  由于本程序是精简附带的，所以只支持MP3格式，还是将就用吧！双击文件名可以播放选中文件。";

QLabel* label(const QString& name, const QString& text, QWidget* page, const QRect& geometry) {
    auto* l = new QLabel(text, page);
    l->setObjectName(name);
    l->setGeometry(geometry);
    return l;
}

QLineEdit* readOnlyBox(const QString& name, QWidget* page, const QRect& geometry) {
    auto* box = new QLineEdit(page);
    box->setObjectName(name);
    box->setReadOnly(true);
    box->setGeometry(geometry);
    return box;
}

} // namespace

PlayerWindow::PlayerWindow(app::Program& program, QWidget* owner)
    // A dialog-type window, so that the window manager keeps it above its always-on-top owner.
    : QWidget(owner, Qt::Dialog | Qt::FramelessWindowHint), p_(program) {
    setObjectName("PlayerWindow");
    setWindowTitle("MP3播放器");
    // Escape closes it as every secondary window does: through the close question.
    platform::closeOnEscape(*this);
    setWindowIcon(QIcon(":/player/icon.svg"));
    setFixedSize(kWidth, kHeight);
    QFont small = font();
    small.setPixelSize(12);
    setFont(small);

    // The outline: the picture's magenta pixels lie outside the window.
    skin_ = QPixmap(":/player/skin.png");
    const QImage outline = skin_.toImage().convertToFormat(QImage::Format_RGB32);
    setMask(QBitmap::fromImage(outline.createMaskFromColor(qRgb(255, 0, 255), Qt::MaskInColor)));
    grooveCover_ = outline.pixelColor(303, 260); // the panel beside the meter's groove
    // A drag on the free background moves the window as its title bar would.
    platform::moveByBackground(*this, [this](const QPoint& at) { return childAt(at) == nullptr; });

    高级选择夹1 = new TabPanel("高级选择夹1", this);
    高级选择夹1->setGeometry(311, 38, 205, 287);
    // The skin's colours for the tab strip's controls only: the dialogs and message boxes
    // opened over this window keep the system's look.
    高级选择夹1->setStyleSheet(kStyle);
    buildPlaylistTab(高级选择夹1->addPage("播放列表"));
    buildSearchTab(高级选择夹1->addPage("磁盘搜索"));
    buildSettingsTab(高级选择夹1->addPage("设置"));
    高级选择夹1->setCurrent(0);

    图形按钮_关闭 = pictureButton("图形按钮_关闭", "window/close", this, 485, 33);
    图形按钮_关闭->setFixedSize(35, 35);

    图形按钮_频率 = new LevelMeter("图形按钮_频率", this);
    图形按钮_频率->setGeometry(307, 242, 2, 50);
    // Hidden until music plays: the timer shows MainWindow's picture box together with it,
    // so a meter already visible would leave the picture box hidden when playing starts
    // before the first tick.
    图形按钮_频率->hide();

    buildMenus();
    connectControls();
    fillSettingsTab();

    时钟1 = new platform::Timer("时钟1", 100, this);
    时钟1->onTick = [this] { onTimer(); };
}

platform::PictureButton* PlayerWindow::pictureButton(const QString& name, const QString& picture,
                                                     QWidget* page, int x, int y) {
    auto* button = new platform::PictureButton(name, QString(":/%1.svg").arg(picture),
                                               QString(":/%1_hot.svg").arg(picture), page);
    button->move(x, y);
    return button;
}

QListWidget* PlayerWindow::checkList(const QString& name, QWidget* page, const QRect& geometry) {
    auto* list = new QListWidget(page);
    list->setObjectName(name);
    list->setGeometry(geometry);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // One line each: a search that adds thousands of items, with events run between them,
    // would otherwise measure every item again at each relayout.
    list->setUniformItemSizes(true);
    return list;
}

void PlayerWindow::buildPlaylistTab(QWidget* page) {
    标签1 = label("标签1", "播放列表：", page, {0, 20, 120, 12});
    // The path list lies under the name list.
    选择列表框_文件路径1 = checkList("选择列表框_文件路径1", page, {0, 59, 203, 146});
    选择列表框_文件路径1->hide(); // never seen: hidden, it costs no painting while a list grows
    选择列表框_文件列表1 = checkList("选择列表框_文件列表1", page, {-13, 34, 217, 220});
    图形按钮_播放2 = pictureButton("图形按钮_播放2", "player/note", page, 0, 256);
    图形按钮_暂停 = pictureButton("图形按钮_暂停", "player/pause", page, 30, 256);
    图形按钮_播放 = pictureButton("图形按钮_播放", "player/play", page, 30, 256); // above the pause button
    图形按钮_播放1 = pictureButton("图形按钮_播放1", "player/disc", page, 60, 256);
    图形按钮_播放3 = pictureButton("图形按钮_播放3", "player/stop", page, 90, 256);
    图形按钮_打开文件1 = pictureButton("图形按钮_打开文件1", "player/hide", page, 134, 255);
    图形按钮_打开文件 = pictureButton("图形按钮_打开文件", "player/add", page, 176, 257);
}

void PlayerWindow::buildSearchTab(QWidget* page) {
    标签2 = label("标签2", "搜索到的文件列表：", page, {0, 20, 120, 12});
    选择列表框_文件路径 = checkList("选择列表框_文件路径", page, {0, 162, 203, 81});
    选择列表框_文件路径->hide();
    选择列表框_文件列表 = checkList("选择列表框_文件列表", page, {-12, 34, 217, 220});
    QStringList frames;
    for (int i = 0; i < 8; ++i)
        frames << QString(":/player/search%1.svg").arg(i);
    图片框_搜索 = new platform::AnimatedPicture(frames, 100, page);
    图片框_搜索->setObjectName("图片框_搜索");
    图片框_搜索->setGeometry(58, 99, 100, 100);
    图片框_搜索->hide();

    驱动器框 = new QComboBox(page);
    驱动器框->setObjectName("驱动器框");
    驱动器框->setGeometry(1, 261, 157, 20);
    // The mounted volumes; a volume is searched from its mount point.
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes())
        if (volume.isValid() && volume.isReady()) 驱动器框->addItem(volume.rootPath(), volume.rootPath());
    const int current = 驱动器框->findData(QStorageInfo(QDir::currentPath()).rootPath());
    if (current >= 0) 驱动器框->setCurrentIndex(current);

    图形按钮_搜索 = pictureButton("图形按钮_搜索", "player/search", page, 171, 257);
}

void PlayerWindow::buildSettingsTab(QWidget* page) {
    标签4 = label("标签4", "默认的音乐文件夹：", page, {0, 20, 120, 12});
    编辑框_音乐文件夹 = readOnlyBox("编辑框_音乐文件夹", page, {0, 37, 164, 20});
    图形按钮_文件夹 = pictureButton("图形按钮_文件夹", "player/folder", page, 169, 31);
    标签5 = label("标签5", "程序启动时播放的背景音乐：", page, {0, 66, 161, 12});
    编辑框_背景音乐 = readOnlyBox("编辑框_背景音乐", page, {0, 84, 164, 20});
    图形按钮_文件夹1 = pictureButton("图形按钮_文件夹1", "player/music_file", page, 169, 78);
    选择框_启动是播放 = new QCheckBox("程序启动时播放背景音乐", page);
    选择框_启动是播放->setObjectName("选择框_启动是播放");
    选择框_启动是播放->setGeometry(0, 121, 152, 13);
    // Its text needs more than 86 pixels of height at any readable size: the label reaches
    // down to the page's bottom instead, and its font is a little smaller.
    标签3 = label("标签3", kAbout, page, {9, 169, 192, 114});
    QFont smaller = 标签3->font();
    smaller.setPixelSize(11);
    标签3->setFont(smaller);
    标签3->setWordWrap(true);
    标签3->setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void PlayerWindow::buildMenus() {
    播放列表 = new QMenu("播放列表(&L)", this);
    播放列表->setObjectName("播放列表(&L)");
    播放列表->addAction("播放(&B)", this, [this] { playSelected(); });
    播放列表->addSeparator();
    播放列表->addAction("停止(&T)", this, [this] { onStopClicked(); });
    播放列表->addSeparator();
    播放列表->addAction("背景(&B)", this, [this] { setSelectedAsBackground(playlist()); });
    播放列表->addSeparator();
    播放列表->addAction("删除(&Del)", this, [this] { playlist().removeSelected(); });
    播放列表->addSeparator();
    播放列表->addAction("清空(&Q)", this, [this] { playlist().clear(); });

    右键菜单 = new QMenu("右键菜单", this);
    右键菜单->setObjectName("右键菜单");
    右键菜单->addAction("添加(&T)", this, [this] { addSelectedResult(); });
    右键菜单->addSeparator();
    右键菜单->addAction("背景(&B)", this, [this] { setSelectedAsBackground(results()); });
    右键菜单->addSeparator();
    右键菜单->addAction("删除(&Del)", this, [this] { results().removeSelected(); });
}

void PlayerWindow::connectControls() {
    connect(图形按钮_关闭, &QAbstractButton::clicked, this, [this] { askToClose(); });
    connect(图形按钮_播放, &QAbstractButton::clicked, this, [this] { onPlayClicked(); });
    connect(图形按钮_暂停, &QAbstractButton::clicked, this, [this] { onPauseClicked(); });
    connect(图形按钮_播放3, &QAbstractButton::clicked, this, [this] { onStopClicked(); });
    connect(图形按钮_打开文件1, &QAbstractButton::clicked, this, [this] { hide(); });
    connect(图形按钮_打开文件, &QAbstractButton::clicked, this, [this] { addFiles(); });
    connect(图形按钮_搜索, &QAbstractButton::clicked, this, [this] { search(); });
    connect(图形按钮_文件夹, &QAbstractButton::clicked, this, [this] { chooseMusicFolder(); });
    connect(图形按钮_文件夹1, &QAbstractButton::clicked, this, [this] { chooseBackgroundMusic(); });
    connect(选择框_启动是播放, &QCheckBox::clicked, this, [this] { onStartupSwitchClicked(); });
    for (QListWidget* list : {选择列表框_文件列表1, 选择列表框_文件列表}) {
        list->installEventFilter(this);
        list->viewport()->installEventFilter(this);
    }
}

void PlayerWindow::fillSettingsTab() {
    if (!platform::files::exists(p_.settingsPath())) return;
    编辑框_音乐文件夹->setText(readSetting(p_, "默认音乐文件夹"));
    编辑框_背景音乐->setText(readSetting(p_, "默认背景音乐"));
    选择框_启动是播放->setChecked(readSetting(p_, "是否自动播放背景音乐") == "是");
}

bool PlayerWindow::eventFilter(QObject* watched, QEvent* event) {
    const bool onPlaylist = watched == 选择列表框_文件列表1 || watched == 选择列表框_文件列表1->viewport();
    const bool onResults = watched == 选择列表框_文件列表 || watched == 选择列表框_文件列表->viewport();
    if (!onPlaylist && !onResults) return QWidget::eventFilter(watched, event);
    QListWidget* list = onPlaylist ? 选择列表框_文件列表1 : 选择列表框_文件列表;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        if (static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
            if (list->count() == 0) return true;
            // The menu acts on the row under the pointer: it is selected first (below the
            // last row nothing is).
            const QPoint at =
                list->viewport()->mapFromGlobal(static_cast<QMouseEvent*>(event)->globalPosition().toPoint());
            if (QListWidgetItem* row = list->itemAt(at))
                list->setCurrentItem(row);
            else
                list->clearSelection();
            (onPlaylist ? 播放列表 : 右键菜单)->popup(QCursor::pos());
            return true;
        }
        break;
    case QEvent::MouseButtonDblClick:
        if (watched == list->viewport() && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            // The first press of the double click has selected the item.
            if (onPlaylist)
                playSelected();
            else
                playSelectedResult();
        }
        break;
    case QEvent::KeyPress:
        if (watched == list && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
            (onPlaylist ? playlist() : results()).removeSelected();
            return true;
        }
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

QRect PlayerWindow::meterGroove() const {
    return 图形按钮_频率->geometry().adjusted(-2, -2, 2, 2);
}

void PlayerWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawPixmap(0, 0, skin_);
    // The meter's groove shows only with the meter in it: empty, it was a bar of no use.
    if (图形按钮_频率->isHidden()) painter.fillRect(meterGroove(), grooveCover_);
}

// Closed by the window manager (Alt+F4, the task bar): the same question as the close button.
// As the program ends (its one question answered), the player goes without asking.
void PlayerWindow::closeEvent(QCloseEvent* event) {
    if (closing_ || p_.window->isDestroyed()) {
        event->accept();
        return;
    }
    event->ignore();
    askToClose();
}

PlayerWindow* openPlayerWindow(app::Program& p) {
    for (auto* w : p.window->findChildren<PlayerWindow*>(Qt::FindDirectChildrenOnly))
        if (!w->isClosing()) return w;
    return nullptr;
}

void showPlayerWindow(app::Program& p) {
    if (PlayerWindow* open = openPlayerWindow(p)) {
        open->show();
        open->raise();
        open->activateWindow();
        return;
    }
    auto* window = new PlayerWindow(p, p.window);
    app::centreOverMainWindow(*window, *p.window, 10);
    window->show();
    window->activateWindow();
}

} // namespace player
