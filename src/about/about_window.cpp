/*
 * Builds the program's about window: a frameless tool window drawn from a skin picture and cut to
 * its outline, holding a banner, a close button, the about text and two links to the program's
 * readme. loadAboutWindow creates it once, hidden, as a direct child of the main window named
 * "AboutWindow"; aboutWindow finds it again by that name. showAboutWindow and
 * showAboutWindowCentred bring it up, and do nothing when it was never loaded. Its close button
 * only hides it, so the one instance is reused each time.
 */
#include "about/about_window.h"

#include "app/frame.h"
#include "app/main_window.h"
#include "app/program_readme.h"
#include "platform/system/desktop.h"
#include "platform/widgets/background_drag.h"
#include "platform/widgets/small_window.h"

#include <QBitmap>
#include <QMouseEvent>
#include <QPainter>
#include <QWindow>

namespace about {

namespace {

constexpr int kWidth = 520;
constexpr int kHeight = 330;

QLabel* linkLabel(const char* name, const QString& text, const QUrl& target, QRect place, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    // The 9-pixel font and the 12-pixel box height set at the call sites match the contact lines'
    // 9px size and 12px line height in aboutHtml.
    label->setText(QString("<a href=\"%1\" style=\"color:#4dff9a;\">%2</a>").arg(target.toString(), text));
    label->setTextFormat(Qt::RichText);
    label->setCursor(Qt::PointingHandCursor);
    label->setGeometry(place);
    QFont tiny = label->font();
    tiny.setPixelSize(9);
    label->setFont(tiny);
    return label;
}

} // namespace

QString aboutText() {
    return "  首先欢迎使用本汀页本。\n"
           "  它把多个文档放在一个窗口的标签页里，每一页都有自己的背景色和文字颜色。\n"
           "  它可以代替系统自带的记事本，打开文件比它更快。\n"
           "  它会按时用语音报时，报时的间隔可以自己设置。\n"
           "  内存优化默认是打开的；如果程序仍然占用很多内存或处理器时间，请在“设置”菜单里关掉它。\n"
           "  本程序不读取任何隐私数据，也不带任何多余的插件。\n"
           "  发现问题请告诉我们，谢谢！\n"
           "  联系方式：\n"
           "  说明：\n"
           "  反馈渠道：\n";
}

namespace {

// The text as the label shows it: the contact block small and close, so that its last two
// lines end where the two links begin; the label keeps its text at the bottom.
QString aboutHtml(const QString& text) {
    QStringList lines = text.split('\n');
    // split leaves an empty item after the final line break; dropping it keeps an empty div out of
    // the label and makes the three contact lines the list's last three.
    lines.removeLast(); // after the last line break
    constexpr int kContactLines = 3;
    QString html;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const bool contact = i >= lines.size() - kContactLines;
        QString line = lines[i].toHtmlEscaped();
        // Rich text would collapse the two-space indent to a single space, so each pair becomes
        // two non-breaking spaces.
        line.replace("  ", "&nbsp;&nbsp;");
        html += contact ? QString("<div style=\"font-size:9px; line-height:12px;\">%1</div>").arg(line)
                        : QString("<div>%1</div>").arg(line);
    }
    return html;
}

} // namespace

AboutWindow::AboutWindow(app::Program& program, QWidget* owner)
    : QWidget(owner, Qt::Tool | Qt::FramelessWindowHint), skin_(":/about/skin.png") {
    setObjectName("AboutWindow");
    setWindowTitle("关于—柯岚专用版记事本");
    platform::closeOnEscape(*this);
    setFixedSize(kWidth, kHeight);
    QFont small = font();
    small.setPixelSize(12);
    setFont(small);

    图形按钮1 = new platform::PictureButton("图形按钮1", ":/about/banner.svg", "", this);
    图形按钮1->setFixedSize(200, 40);
    图形按钮1->setCursor(Qt::ArrowCursor);
    图形按钮1->move(248, 45);

    图形按钮_关闭 =
        new platform::PictureButton("图形按钮_关闭", ":/window/close.svg", ":/window/close_hot.svg", this);
    图形按钮_关闭->setFixedSize(35, 35);
    图形按钮_关闭->move(478, 50);
    connect(图形按钮_关闭, &QAbstractButton::clicked, this, [this] { hide(); });

    标签1 = new QLabel(aboutHtml(aboutText()), this);
    标签1->setObjectName("标签1");
    标签1->setTextFormat(Qt::RichText);
    标签1->setGeometry(245, 90, 262, 216); // its last line ends inside the box, above its edge at 312
    标签1->setWordWrap(true);
    标签1->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
    QFont textFont = small;
    textFont.setPixelSize(11);
    标签1->setFont(textFont);
    标签1->setStyleSheet("color: #c8ffe0;");

    const QUrl readme = platform::desktop::programReadme(program.programDirectory);
    超级链接框1 = linkLabel("超级链接框1", "说明文件", readme, {275, 282, 56, 12}, this);
    超级链接框2 = linkLabel("超级链接框2", "说明文件中的问题反馈", readme, {299, 294, 147, 12}, this);
    for (QLabel* link : {超级链接框1, 超级链接框2})
        connect(link, &QLabel::linkActivated, this,
                [this, &program] { app::openProgramReadme(program, this); });

    // The outline: every magenta pixel of the picture lies outside the window.
    setMask(skin_.createMaskFromColor(QColor(255, 0, 255), Qt::MaskInColor));
    // owner is dereferenced here, so the window cannot be built without one.
    app::centreOverMainWindow(*this, *owner);
    // A drag on the free background moves the window as its title bar would.
    platform::moveByBackground(*this);
}

void AboutWindow::paintEvent(QPaintEvent*) {
    // The whole skin is painted each time; the mask set in the constructor keeps the magenta parts
    // off screen.
    QPainter(this).drawPixmap(0, 0, skin_);
}

void loadAboutWindow(app::Program& p) {
    auto* window = new AboutWindow(p, p.window);
    // The main window as parent is what lets aboutWindow find this instance later with a
    // direct-child search.
    window->hide();
}

AboutWindow* aboutWindow(app::Program& p) {
    return p.window->findChild<AboutWindow*>("AboutWindow", Qt::FindDirectChildrenOnly);
}

void showAboutWindow(app::Program& p) {
    AboutWindow* w = aboutWindow(p);
    if (!w) return;
    w->show();
    w->raise();
    w->activateWindow();
}

void showAboutWindowCentred(app::Program& p) {
    // Centring happens only when the window exists; otherwise showAboutWindow returns without
    // doing anything.
    if (AboutWindow* w = aboutWindow(p)) app::centreOverMainWindow(*w, *p.window);
    showAboutWindow(p);
}

} // namespace about
