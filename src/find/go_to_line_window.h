#pragma once
// GoToLineWindow: "转到行", the caret to the start of a line given by its number (1 to the
// page's number of lines, shown in the label), that line in the middle of the view. A number
// out of range is refused in the window. Non-modal, owned by MainWindow, destroyed when closed.
#include "app/program.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

namespace find {

class GoToLineWindow : public QWidget {
    Q_OBJECT
  public:
    GoToLineWindow(app::Program& program, QWidget* owner);

    // The label and the field for the current page and its caret.
    void refresh();

    QLabel* 标签_行号 = nullptr;
    QLineEdit* 编辑框_行号 = nullptr;
    QPushButton* 按钮_转到 = nullptr;
    QPushButton* 按钮_取消 = nullptr;
    QLabel* 标签_提示 = nullptr;

  private:
    void goToLine();

    app::Program& p_;
};

// "转到(&G)...": opens GoToLineWindow, or brings the open one forward.
void openGoToLineWindow(app::Program& p);

} // namespace find
