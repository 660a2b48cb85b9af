/*
 * Builds the help window: a table of eighteen rows pairs each MainWindow toolbar button with its
 * text, and the constructor lays the rows out in two columns above a wrapped note. openHelpWindow
 * creates the window, copies the toolbar's pictures into it, shows it, then fits its outer size to
 * the frame the window manager adds. The window is destroyed on close, so each opening builds a
 * fresh one.
 */
#include "about/help_window.h"
#include "platform/widgets/small_window.h"

#include "app/frame.h"
#include "app/main_window.h"

#include <QKeyEvent>
#include <QWindow>

namespace about {

// Row i here is row i of buttons and labels, and each toolbarButton must name a MainWindow toolbar
// button.
const std::array<HelpRow, HelpWindow::kRows> kHelpRows = {{
    {"图形按钮_新建", "新建文本文件"},
    {"图形按钮_打开文件", "打开文件,支持批量打开"},
    {"图形按钮_保存", "保存当前编辑文件"},
    {"图形按钮_剪切", "剪切已选中的文本"},
    {"图形按钮_复制", "复制已选中的文本"},
    {"图形按钮_粘贴", "粘贴剪切板中的文本"},
    {"图形按钮_MP3播放器", "MP3播放器"},
    {"图形按钮_撤消", "撤消操作"},
    {"图形按钮_复制全部文本到剪切板", "复制本页所有文字到剪切板"},
    {"图形按钮_打印", "打印当前页"},
    {"图形按钮_设置", "打开程序选项"},
    {"图形按钮_帮助", "打开程序帮助"},
    {"图形按钮_关于", "打开关于窗口"},
    {"图形按钮_关闭当前", "关闭当前页"},
    {"图形按钮_到最前", "到最前页，右击以5页的速度向前翻动"},
    {"图形按钮_最后", "到最后页, 右击以5页的速度向后翻动"},
    {"图形按钮_日历", "打开日历"},
    {"图形按钮_报时", "语言报时"},
}};

const char* const kHelpNote = "\r\n  程序只支持打开编码格式为ANSI的文本文件，其他的编码格式会乱码！\r\n"
                              "本程序支持设置为默认的文本打开程序，支持拖入打开文件。由于文本的大小不同，打开"
                              "的速度也不同，但是一次尽量不要"
                              "打开太多，最好不要超过200-500个，过多的话就会造成程序卡死。\r\n"
                              "  但是，我会尽量优化程序打开文件的方式，以减少程序的内存占用！";

HelpWindow::HelpWindow(app::Program& program, QWidget* owner)
    : QWidget(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                         Qt::MSWindowsFixedSizeDialogHint),
      p_(program) {
    platform::closeOnEscape(*this);
    setObjectName("HelpWindow");
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle("程序帮助");
    setWindowIcon(owner->windowIcon());
    // A guessed frame of 5 by 22 pixels, until fitOuterSize learns the real one after the first
    // show.
    setFixedSize(kOuterWidth - 5, kOuterHeight - 22); // until the window manager's frame is known
    QFont small = font();
    small.setPixelSize(12);
    setFont(small);

    for (int i = 0; i < kRows; ++i) {
        // Rows 0 to 8 fill the left column and rows 9 to 17 the right. For example, i = 10 gives
        // column 191 and top (10 % 9) * 30 = 30.
        const int column = i < 9 ? 0 : 191;
        const int top = (i % 9) * 30;
        // Created without pictures; copyToolbarPictures fills them from MainWindow.
        auto* b = new platform::PictureButton(QString("图形按钮%1").arg(i + 1), "", "", this);
        b->setCursor(Qt::ArrowCursor); // the pictures explain; clicking does nothing
        b->move(column, top);
        buttons[static_cast<std::size_t>(i)] = b;
        auto* l = new QLabel(kHelpRows[static_cast<std::size_t>(i)].text, this);
        l->setObjectName(QString("标签%1").arg(i + 1));
        // Rows 14 and 15 carry the longest texts, those of the two paging buttons.
        const bool wide = i == 14 || i == 15;
        l->setGeometry(column + 33, top, wide ? 200 : 158, 30);
        labels[static_cast<std::size_t>(i)] = l;
    }
    // A label shows line breaks as "\n"; the note's own breaks are "\r\n".
    标签19 = new QLabel(QString(kHelpNote).replace("\r\n", "\n"), this);
    标签19->setObjectName("标签19");
    标签19->setGeometry(6, 270, 424, 82); // a margin on either side, as the rows above have
    标签19->setWordWrap(true);
    标签19->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QFont noteFont = small;
    noteFont.setPixelSize(11);
    标签19->setFont(noteFont);
}

// Must run after MainWindow's toolbar exists; it reads each row's button by name.
void HelpWindow::copyToolbarPictures() {
    for (int i = 0; i < kRows; ++i) {
        const platform::PictureButton* from =
            p_.window->button(kHelpRows[static_cast<std::size_t>(i)].toolbarButton);
        platform::PictureButton* to = buttons[static_cast<std::size_t>(i)];
        to->setPicture(from->picture());
        to->setHotPicture(from->hotPicture());
    }
}

void HelpWindow::fitOuterSize() {
    // The frame margins are only known once a native window is shown; with none known, the guessed
    // size stays.
    const QMargins frame = windowHandle() ? windowHandle()->frameMargins() : QMargins();
    if (frame.isNull()) return;
    // For example, margins of 8, 31, 8 and 8 give an inside of 441 - 16 = 425 by 374 - 39 = 335.
    setFixedSize(kOuterWidth - frame.left() - frame.right(), kOuterHeight - frame.top() - frame.bottom());
}

void openHelpWindow(app::Program& p) {
    // Found by its object name among MainWindow's direct children. A closed window is already
    // deleted, so only an open one can be found.
    auto* open = p.window->findChild<HelpWindow*>("HelpWindow", Qt::FindDirectChildrenOnly);
    if (open && open->isVisible()) {
        if (open->isMinimized()) open->showNormal();
        open->raise();
        open->activateWindow();
        return;
    }
    auto* window = new HelpWindow(p, p.window);
    // Centred once before showing, so that it first appears near its place.
    app::centreOverMainWindow(*window, *p.window);
    window->copyToolbarPictures();
    window->show();
    window->fitOuterSize();
    // Centred again, because fitOuterSize changed the outer size.
    app::centreOverMainWindow(*window, *p.window);
    window->activateWindow();
}

} // namespace about
