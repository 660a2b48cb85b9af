#pragma once
// FindWindow: "查找" and, with a second field, "替换". Non-modal, owned by MainWindow,
// destroyed when closed; the search it shows outlives it (see finder.h).
#include "app/program.h"
#include "find/finder.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QWidget>

namespace find {

class FindWindow : public QWidget {
    Q_OBJECT
  public:
    enum class Mode { Find, Replace };
    FindWindow(app::Program& program, QWidget* owner);

    void setMode(Mode mode);
    Mode mode() const { return mode_; }
    // A line about the last command's outcome; a problem in red.
    void report(const QString& text, bool problem);
    // While a replace all runs: its progress and the cancel button in place of the buttons.
    void showJob(bool running);
    void showProgress(int permille);

    QLabel* 标签_查找内容 = nullptr;
    QLineEdit* 编辑框_查找内容 = nullptr;
    QLabel* 标签_替换为 = nullptr;
    QLineEdit* 编辑框_替换为 = nullptr;
    QCheckBox* 选择框_区分大小写 = nullptr;
    QCheckBox* 选择框_全字匹配 = nullptr;
    QCheckBox* 选择框_正则表达式 = nullptr;
    QCheckBox* 选择框_循环查找 = nullptr;
    QCheckBox* 选择框_所有页面 = nullptr;
    QGroupBox* 分组框_方向 = nullptr;
    QRadioButton* 单选框_向上 = nullptr;
    QRadioButton* 单选框_向下 = nullptr;
    QPushButton* 按钮_查找下一个 = nullptr;
    QPushButton* 按钮_替换 = nullptr;
    QPushButton* 按钮_全部替换 = nullptr;
    QPushButton* 按钮_计数 = nullptr;
    QPushButton* 按钮_在所有页面中查找 = nullptr;
    QLabel* 标签_结果 = nullptr;
    QProgressBar* 进度条_替换 = nullptr;
    QPushButton* 按钮_取消 = nullptr;

  protected:
    // Closing the window cancels a replace all under way: its progress would be out of sight.
    void closeEvent(QCloseEvent* event) override;

  private:
    void build();
    void connectControls();
    void showSearch(const Search& search);
    // The controls into the shared search, before every command.
    void takeSearch();
    void run(void (*command)(app::Program&));

    app::Program& p_;
    Mode mode_ = Mode::Find;
};

// "查找(&F)..." and "替换(&R)...": opens FindWindow in that mode (or brings the open one
// forward in it), its field filled from a selection within one line.
void openFindWindow(app::Program& p);
void openReplaceWindow(app::Program& p);

} // namespace find
