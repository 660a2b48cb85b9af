#pragma once
// CipherWindow: encrypts the current page's text into a file, or decrypts a file into a new
// page, with DES or RC4 under one password. Non-modal, owned by MainWindow, destroyed when
// closed. The mode lives in the caption of its button.
#include "app/program.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QWidget>

namespace cipher {

class CipherWindow : public QWidget {
    Q_OBJECT
  public:
    CipherWindow(app::Program& program, QWidget* owner);

    QLabel* 标签1 = nullptr;
    QLineEdit* 编辑框_密码 = nullptr;
    QPushButton* 按钮_加密 = nullptr;
    QCheckBox* 选择框_加密解密 = nullptr;
    QRadioButton* 单选框1 = nullptr;
    QRadioButton* 单选框2 = nullptr;
    QLabel* 标签2 = nullptr;

    static constexpr int kOuterWidth = 386;
    static constexpr int kOuterHeight = 162;

    // Makes the outer size 386 x 162 once the window manager's frame is known.
    void fitOuterSize();

  protected:
    void moveEvent(QMoveEvent* event) override;

  private:
    void onModeClicked();
    void onPasswordChanged(const QString& text);
    void onButtonClicked();
    // Disables the algorithms this system cannot run and says so in the note.
    void offerAvailableAlgorithms();

    app::Program& p_;
    bool fittedToFrame_ = false;
    bool noAlgorithm_ = false;
};

// "加密解密(&J)": opens CipherWindow, or brings the open one to the front.
void openCipherWindow(app::Program& p);

void connectCipherCommands(app::Program& p);

} // namespace cipher
