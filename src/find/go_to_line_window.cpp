/*
 * Lets the user type a line number and moves the caret of the current page to that line. refresh
 * fills the label with the page's line count and the field with the caret's line. goToLine checks
 * the number against the count, shows the problem in red when it is out of range, and otherwise
 * moves the caret, closes the window and gives focus back to the text. openGoToLineWindow reuses
 * one window through the Finder.
 */
#include "find/go_to_line_window.h"

#include "app/frame.h"
#include "app/main_window.h"
#include "find/finder.h"
#include "platform/widgets/small_window.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QRegularExpressionValidator>

namespace find {

GoToLineWindow::GoToLineWindow(app::Program& program, QWidget* owner)
    : QWidget(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                         Qt::MSWindowsFixedSizeDialogHint),
      p_(program) {
    platform::closeOnEscape(*this);
    platform::dressSmallWindow(*this, "GoToLineWindow", "转到行");
    标签_行号 = new QLabel(this);
    标签_行号->setObjectName("标签_行号");
    编辑框_行号 = new QLineEdit(this);
    编辑框_行号->setObjectName("编辑框_行号");
    编辑框_行号->setMinimumWidth(200);
    // Digits only: anything else typed is not taken.
    编辑框_行号->setValidator(
        new QRegularExpressionValidator(QRegularExpression("[0-9]{0,18}"), 编辑框_行号));
    platform::onWhite(*编辑框_行号);
    标签_行号->setBuddy(编辑框_行号);
    按钮_转到 = new QPushButton("转到(&G)", this);
    按钮_转到->setObjectName("按钮_转到");
    按钮_取消 = new QPushButton("取消", this);
    按钮_取消->setObjectName("按钮_取消");
    标签_提示 = new QLabel(this);
    标签_提示->setObjectName("标签_提示");
    标签_提示->setStyleSheet("color: #c00000;");

    auto* layout = new QGridLayout(this);
    layout->addWidget(标签_行号, 0, 0, 1, 2);
    layout->addWidget(编辑框_行号, 1, 0, 1, 2);
    layout->addWidget(标签_提示, 2, 0, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(按钮_转到);
    buttons->addWidget(按钮_取消);
    layout->addLayout(buttons, 3, 0, 1, 2);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(按钮_转到, &QPushButton::clicked, this, [this] { goToLine(); });
    connect(编辑框_行号, &QLineEdit::returnPressed, this, [this] { goToLine(); });
    connect(按钮_取消, &QPushButton::clicked, this, &QWidget::close);
    // Typing clears an earlier complaint, which would otherwise stay until the next attempt.
    connect(编辑框_行号, &QLineEdit::textEdited, 标签_提示, &QLabel::clear);
    refresh();
}

void GoToLineWindow::refresh() {
    platform::EditBox& box = *p_.window->编辑框_文本显示;
    标签_行号->setText(QString("行号（1 - %1）(&L)：").arg(box.lineCount()));
    编辑框_行号->setText(QString::number(box.caretPlace().line));
    编辑框_行号->selectAll();
    标签_提示->clear();
}

void GoToLineWindow::goToLine() {
    platform::EditBox& box = *p_.window->编辑框_文本显示;
    const long lines = box.lineCount();
    bool ok = false;
    const long long line = 编辑框_行号->text().toLongLong(&ok);
    // This refuses an empty field (ok is false), 0, and anything beyond the page's line count;
    // after the check, the cast to long cannot overflow.
    if (!ok || line < 1 || line > lines) {
        标签_提示->setText(QString("没有这一行：请输入 1 到 %1 之间的行号").arg(lines));
        编辑框_行号->setFocus();
        编辑框_行号->selectAll();
        return;
    }
    box.goToLine(static_cast<long>(line));
    close();
    // Typing goes on at that line.
    p_.window->activateWindow();
    box.setFocus();
}

void openGoToLineWindow(app::Program& p) {
    Finder& f = finder(p);
    // The pointer is stored as a QWidget, so it is cast back. QPointer becomes null once the
    // closed window is destroyed, and then a new window is made.
    auto* window = qobject_cast<GoToLineWindow*>(f.goToLineWindow.data());
    if (!window) {
        window = new GoToLineWindow(p, p.window);
        f.goToLineWindow = window;
    }
    // refresh runs on every opening, so the range and the caret line follow the current page even
    // for a window that was already open.
    window->refresh();
    app::presentOverMainWindow(*window, *p.window);
    window->编辑框_行号->setFocus();
}

} // namespace find
