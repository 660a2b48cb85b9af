/*
 * Builds and runs the encrypt and decrypt window: a password box, a mode check box, two algorithm
 * radio buttons and a note label at fixed pixel positions. Each control writes straight into the
 * shared Program: the radio buttons set cipherAlgorithm, the password box sets cipherPassword, and
 * the button hands the Program to encryptCurrentPage or decryptFileToNewPage. The mode is read
 * back from the button's caption, which the check box swaps. openCipherWindow brings a visible
 * window forward instead of making another, and the outer size is fitted again once moveEvent
 * first sees the frame.
 */
#include "cipher/cipher_window.h"

#include "app/commands.h"
#include "app/frame.h"
#include "app/main_window.h"
#include "cipher/cipher_files.h"
#include "platform/media/cipher.h"
#include "platform/widgets/small_window.h"

#include <QButtonGroup>
#include <QKeyEvent>
#include <QWindow>
#include <algorithm>

namespace cipher {

namespace {

const char* const kEncryptCaption = "加密文件";
const char* const kDecryptCaption = "解密文件";
const char* const kEncryptTitle = "对当前页面文本进行加密！";
const char* const kDecryptTitle = "对加密后的文本进行解密！";
const char* const kEncryptPrompt = "加密密码：";
const char* const kDecryptPrompt = "解密密码：";
// The label's line break is the platform's own.
const char* const kNote = "  加密文件只对当前页面文本文件操作，解密文件对加密后的文本文件进行操作！\n"
                          "注意：加密时请记清楚加密的算法，解密时必须需要相同的算法和密码！";

// The radio buttons' captions do not fit their 62 pixels beside the indicator in our font.
void widenToFit(QWidget& control) {
    // Only grows: a control already wider than its size hint keeps its width, and the height stays
    // as laid out.
    control.resize(std::max(control.width(), control.sizeHint().width()), control.height());
}

} // namespace

// Every control sits at fixed coordinates inside the 386 x 162 size, so moving one means checking
// it against its neighbours by hand.
CipherWindow::CipherWindow(app::Program& program, QWidget* owner)
    : QWidget(owner, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                         Qt::MSWindowsFixedSizeDialogHint),
      p_(program) {
    platform::closeOnEscape(*this);
    platform::dressSmallWindow(*this, "CipherWindow", kEncryptTitle);
    setFixedSize(kOuterWidth, kOuterHeight);

    标签1 = new QLabel(kEncryptPrompt, this);
    标签1->setObjectName("标签1");
    标签1->setGeometry(3, 0, 69, 20);

    编辑框_密码 = new QLineEdit(this);
    编辑框_密码->setObjectName("编辑框_密码");
    编辑框_密码->setGeometry(3, 21, 293, 26);
    platform::onWhite(*编辑框_密码);

    按钮_加密 = new QPushButton(kEncryptCaption, this);
    按钮_加密->setObjectName("按钮_加密");
    按钮_加密->setGeometry(308, 22, 66, 26);
    // Stays disabled until onPasswordChanged sees a non-empty password and at least one algorithm.
    按钮_加密->setEnabled(false);

    选择框_加密解密 = new QCheckBox(kDecryptCaption, this);
    选择框_加密解密->setObjectName("选择框_加密解密");
    选择框_加密解密->setGeometry(3, 60, 74, 18);

    单选框1 = new QRadioButton("DES算法", this);
    单选框1->setObjectName("单选框1");
    单选框1->setGeometry(138, 64, 62, 14);
    widenToFit(*单选框1);
    // Value 1 stands for this button and 2 for the second, as the clicked handlers below set them.
    单选框1->setChecked(true);
    单选框2 = new QRadioButton("RC4算法", this);
    单选框2->setObjectName("单选框2");
    单选框2->setGeometry(231, 64, 62, 14);
    widenToFit(*单选框2);
    // The group keeps the two radio buttons exclusive and is parented to the window, so it goes
    // with it.
    auto* group = new QButtonGroup(this);
    group->addButton(单选框1);
    group->addButton(单选框2);

    标签2 = new QLabel(kNote, this);
    标签2->setObjectName("标签2");
    标签2->setGeometry(9, 86, 368, 48);
    标签2->setWordWrap(true);
    // A size smaller, so that the note's second sentence fits on one line and all of it in the
    // label's three lines.
    QFont note = font();
    note.setPixelSize(11);
    标签2->setFont(note);
    标签2->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    // Set before offerAvailableAlgorithms, which may change it to 2 when only RC4 can run.
    p_.cipherAlgorithm = 1;
    offerAvailableAlgorithms();
    connect(编辑框_密码, &QLineEdit::textChanged, this,
            [this](const QString& text) { onPasswordChanged(text); });
    // Enter in the password box does what the button does.
    connect(编辑框_密码, &QLineEdit::returnPressed, this, [this] {
        if (按钮_加密->isEnabled()) 按钮_加密->click();
    });
    connect(选择框_加密解密, &QCheckBox::clicked, this, [this] { onModeClicked(); });
    connect(单选框1, &QRadioButton::clicked, this, [this] {
        if (单选框1->isChecked()) p_.cipherAlgorithm = 1;
    });
    connect(单选框2, &QRadioButton::clicked, this, [this] {
        if (单选框2->isChecked()) p_.cipherAlgorithm = 2;
    });
    connect(按钮_加密, &QPushButton::clicked, this, [this] { onButtonClicked(); });
}

void CipherWindow::fitOuterSize() {
    platform::fitOuterSize(*this, {kOuterWidth, kOuterHeight});
}

void CipherWindow::moveEvent(QMoveEvent* event) {
    // The window manager's frame becomes known once it has placed the window.
    const QMargins frame = windowHandle() ? windowHandle()->frameMargins() : QMargins();
    // fittedToFrame_ makes this run once: the first move with a non-empty frame fits the outer
    // size and recentres, and later moves only pass through.
    if (!fittedToFrame_ && !frame.isNull()) {
        fittedToFrame_ = true;
        fitOuterSize();
        app::centreOverMainWindow(*this, *p_.window);
    }
    QWidget::moveEvent(event);
}

void CipherWindow::offerAvailableAlgorithms() {
    const bool des = platform::cipher::available(platform::cipher::kDes);
    const bool rc4 = platform::cipher::available(platform::cipher::kRc4);
    // With both available nothing changes: both stay enabled, the first button stays checked and
    // the note keeps its text.
    if (des && rc4) return;
    单选框1->setEnabled(des);
    单选框2->setEnabled(rc4);
    // Only RC4 left: it is checked and chosen, so the Program's algorithm matches the checked
    // button.
    if (!des && rc4) {
        单选框2->setChecked(true);
        p_.cipherAlgorithm = 2;
    }
    // noAlgorithm_ keeps the button disabled in onPasswordChanged whatever is typed.
    noAlgorithm_ = !des && !rc4;
    // With exactly one missing the note gives that one's reason: des true and rc4 false names
    // kRc4.
    标签2->setText(noAlgorithm_ ? "DES和RC4算法都不可用：本机的加密库缺少 OpenSSL 的 legacy 模块，无法加密或解密。"
                                : platform::cipher::unavailableReason(des ? platform::cipher::kRc4
                                                                          : platform::cipher::kDes) +
                                      "，该算法不能选用。");
}

void CipherWindow::onPasswordChanged(const QString& text) {
    // An emptied box keeps the last password; only a typed one replaces it.
    按钮_加密->setEnabled(!text.isEmpty() && !noAlgorithm_);
    if (!text.isEmpty()) p_.cipherPassword = text;
}

void CipherWindow::onModeClicked() {
    const bool decrypt = 选择框_加密解密->isChecked();
    // This caption is what onButtonClicked compares against to pick the action.
    按钮_加密->setText(decrypt ? kDecryptCaption : kEncryptCaption);
    setWindowTitle(decrypt ? kDecryptTitle : kEncryptTitle);
    标签1->setText(decrypt ? kDecryptPrompt : kEncryptPrompt);
}

void CipherWindow::onButtonClicked() {
    // Any caption other than the encrypt one means decrypt mode.
    if (按钮_加密->text() != kEncryptCaption) {
        decryptFileToNewPage(p_);
        return;
    }
    // The window's own line says where the encrypted copy went.
    if (const QString written = encryptCurrentPage(p_); !written.isEmpty())
        标签2->setText("已加密保存到：" + written);
}

void openCipherWindow(app::Program& p) {
    if (QWidget* open = p.cipherWindow; open && open->isVisible()) {
        if (open->isMinimized()) open->showNormal();
        open->raise();
        open->activateWindow();
        return;
    }
    auto* window = new CipherWindow(p, p.window);
    p.cipherWindow = window;
    // Centred before show and again after fitOuterSize, because fitting changes the outer size the
    // first centring used.
    app::centreOverMainWindow(*window, *p.window);
    window->show();
    window->fitOuterSize();
    app::centreOverMainWindow(*window, *p.window);
    window->activateWindow();
}

void connectCipherCommands(app::Program& p) {
    // The menu action runs openCipherWindow with the Program through app::onAction.
    app::onAction(p, p.window->action("加密解密(&J)"), openCipherWindow);
}

} // namespace cipher
