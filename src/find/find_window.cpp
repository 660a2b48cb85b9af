/*
 * Builds the find and replace window, keeps its controls in step with the shared Search held by
 * the Finder, and runs the find commands from it. Every button except Cancel, and both shortcuts,
 * go through run, which copies the controls into the shared search, clears the result line and
 * then calls a command that takes the Program. The commands answer through report and, while a
 * replace all runs, through showJob and showProgress. open creates the window once, stores it in
 * the Finder and reuses it after that, switching the mode to show or hide the replace controls;
 * closing clears that pointer and cancels a replace all.
 */
#include "find/find_window.h"

#include "app/frame.h"
#include "app/main_window.h"
#include "find/find_commands.h"
#include "find/find_results.h"
#include "find/replace_job.h"
#include "platform/widgets/small_window.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QShortcut>
#include <QVBoxLayout>

namespace find {

namespace {

const char* const kFindTitle = "查找";
const char* const kReplaceTitle = "替换";

// Auto-default is turned off so that no button takes Enter as the default button; Enter in the
// fields is connected to find next in connectControls instead.
QPushButton* button(const char* text, const char* name, QWidget* parent) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    return b;
}

QCheckBox* checkBox(const char* text, const char* name, QWidget* parent) {
    auto* c = new QCheckBox(text, parent);
    c->setObjectName(name);
    return c;
}

} // namespace

// The order matters: build creates the controls that connectControls and showSearch use. setMode
// hides the replace controls, and open sets the mode again afterwards.
FindWindow::FindWindow(app::Program& program, QWidget* owner)
    // A dialog-type window stays above MainWindow, also while that is always on top.
    : QWidget(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                         Qt::MSWindowsFixedSizeDialogHint),
      p_(program) {
    platform::closeOnEscape(*this);
    platform::dressSmallWindow(*this, "FindWindow", kFindTitle);
    build();
    connectControls();
    // The last search outlives the window, so a new window starts with it; the Finder must already
    // exist, and connectFindCommands creates it.
    showSearch(finder(p_).search);
    setMode(Mode::Find);
}

void FindWindow::build() {
    标签_查找内容 = new QLabel("查找内容(&N)：", this);
    标签_查找内容->setObjectName("标签_查找内容");
    编辑框_查找内容 = new QLineEdit(this);
    编辑框_查找内容->setObjectName("编辑框_查找内容");
    编辑框_查找内容->setMinimumWidth(240);
    platform::onWhite(*编辑框_查找内容);
    标签_查找内容->setBuddy(编辑框_查找内容);
    标签_替换为 = new QLabel("替换为(&P)：", this);
    标签_替换为->setObjectName("标签_替换为");
    编辑框_替换为 = new QLineEdit(this);
    编辑框_替换为->setObjectName("编辑框_替换为");
    platform::onWhite(*编辑框_替换为);
    标签_替换为->setBuddy(编辑框_替换为);

    选择框_区分大小写 = checkBox("区分大小写(&C)", "选择框_区分大小写", this);
    选择框_全字匹配 = checkBox("全字匹配(&W)", "选择框_全字匹配", this);
    选择框_正则表达式 = checkBox("正则表达式(&E)", "选择框_正则表达式", this);
    选择框_循环查找 = checkBox("循环查找(&R)", "选择框_循环查找", this);
    选择框_所有页面 = checkBox("全部替换用于所有页面(&L)", "选择框_所有页面", this);

    分组框_方向 = new QGroupBox("方向", this);
    分组框_方向->setObjectName("分组框_方向");
    单选框_向上 = new QRadioButton("向上(&U)", 分组框_方向);
    单选框_向上->setObjectName("单选框_向上");
    单选框_向下 = new QRadioButton("向下(&D)", 分组框_方向);
    单选框_向下->setObjectName("单选框_向下");
    auto* directions = new QButtonGroup(this);
    directions->addButton(单选框_向上);
    directions->addButton(单选框_向下);
    auto* directionRow = new QHBoxLayout(分组框_方向);
    directionRow->addWidget(单选框_向上);
    directionRow->addWidget(单选框_向下);

    按钮_查找下一个 = button("查找下一个(&F)", "按钮_查找下一个", this);
    按钮_替换 = button("替换(&R)", "按钮_替换", this);
    按钮_全部替换 = button("全部替换(&A)", "按钮_全部替换", this);
    按钮_计数 = button("计数(&T)", "按钮_计数", this);
    按钮_在所有页面中查找 = button("在所有页面中查找(&I)", "按钮_在所有页面中查找", this);
    按钮_取消 = button("取消", "按钮_取消", this);

    标签_结果 = new QLabel(this);
    标签_结果->setObjectName("标签_结果");
    标签_结果->setWordWrap(true);
    // Two lines of height let a wrapped report of up to two lines fit without the label growing.
    标签_结果->setMinimumHeight(标签_结果->fontMetrics().height() * 2);
    进度条_替换 = new QProgressBar(this);
    进度条_替换->setObjectName("进度条_替换");
    // The range is in permille, the unit that ReplaceJob::progress returns: 1000 means every page
    // is done.
    进度条_替换->setRange(0, 1000);
    进度条_替换->setTextVisible(false);

    auto* fields = new QGridLayout;
    fields->addWidget(标签_查找内容, 0, 0);
    fields->addWidget(编辑框_查找内容, 0, 1);
    fields->addWidget(标签_替换为, 1, 0);
    fields->addWidget(编辑框_替换为, 1, 1);
    auto* options = new QVBoxLayout;
    for (QWidget* w : {static_cast<QWidget*>(选择框_区分大小写), static_cast<QWidget*>(选择框_全字匹配),
                       static_cast<QWidget*>(选择框_正则表达式), static_cast<QWidget*>(选择框_循环查找)})
        options->addWidget(w);
    auto* optionRow = new QHBoxLayout;
    optionRow->addLayout(options);
    optionRow->addWidget(分组框_方向, 0, Qt::AlignTop);
    auto* left = new QVBoxLayout;
    left->addLayout(fields);
    left->addLayout(optionRow);
    left->addWidget(选择框_所有页面);
    left->addWidget(标签_结果);
    left->addWidget(进度条_替换);
    left->addStretch();
    auto* buttons = new QVBoxLayout;
    for (QPushButton* b :
         {按钮_查找下一个, 按钮_替换, 按钮_全部替换, 按钮_计数, 按钮_在所有页面中查找, 按钮_取消})
        buttons->addWidget(b);
    buttons->addStretch();
    auto* whole = new QHBoxLayout(this);
    whole->addLayout(left, 1);
    whole->addLayout(buttons);
    whole->setSizeConstraint(QLayout::SetFixedSize); // each mode has the size it needs

    setTabOrder(编辑框_查找内容, 编辑框_替换为);
    // The progress bar and Cancel stay hidden until a replace all starts.
    showJob(false);
}

void FindWindow::connectControls() {
    // command is a plain function pointer; the captureless lambda at the next line converts to
    // one.
    auto on = [this](QPushButton* b, void (*command)(app::Program&)) {
        connect(b, &QPushButton::clicked, this, [this, command] { run(command); });
    };
    // The direction comes from the shared search, which run has just filled from the radio
    // buttons.
    on(按钮_查找下一个, [](app::Program& p) { findInDirection(p, finder(p).search.upward); });
    on(按钮_替换, replaceOne);
    on(按钮_全部替换, replaceAll);
    on(按钮_计数, countMatches);
    on(按钮_在所有页面中查找, findInAllPages);
    // Cancel does not go through run, so it neither retakes the search nor clears the result line
    // while a job is running.
    connect(按钮_取消, &QPushButton::clicked, this, [this] { cancelReplaceAll(p_); });
    // Enter in either field finds the next match.
    for (QLineEdit* field : {编辑框_查找内容, 编辑框_替换为})
        connect(field, &QLineEdit::returnPressed, 按钮_查找下一个, &QPushButton::click);
    // F3 and Shift+F3 work here as in the main window.
    auto* next = new QShortcut(QKeySequence("F3"), this);
    // Going through run makes F3 use what the fields show now, even if no button has been pressed.
    connect(next, &QShortcut::activated, this, [this] { run(findNext); });
    auto* previous = new QShortcut(QKeySequence("Shift+F3"), this);
    connect(previous, &QShortcut::activated, this, [this] { run(findPrevious); });
}

void FindWindow::closeEvent(QCloseEvent* event) {
    finder(p_).window = nullptr; // what is said from now on goes to the status bar
    // This does nothing when no replace all is under way.
    cancelReplaceAll(p_);
    QWidget::closeEvent(event);
}

void FindWindow::run(void (*command)(app::Program&)) {
    takeSearch();
    // The result line is emptied and set back to its normal colour, so an earlier message does not
    // stand next to the new command's outcome.
    report(QString(), false);
    command(p_);
}

void FindWindow::setMode(Mode mode) {
    mode_ = mode;
    const bool replacing = mode == Mode::Replace;
    setWindowTitle(replacing ? kReplaceTitle : kFindTitle);
    // With the fixed-size layout, the window shrinks when these controls are hidden in find mode
    // and grows when they are shown in replace mode.
    for (QWidget* w : {static_cast<QWidget*>(标签_替换为), static_cast<QWidget*>(编辑框_替换为),
                       static_cast<QWidget*>(按钮_替换), static_cast<QWidget*>(按钮_全部替换),
                       static_cast<QWidget*>(选择框_所有页面)})
        w->setVisible(replacing);
}

void FindWindow::report(const QString& text, bool problem) {
    // An empty style sheet returns the label to its default colour after a problem.
    标签_结果->setStyleSheet(problem ? "color: #c00000;" : "");
    标签_结果->setText(text);
}

void FindWindow::showJob(bool running) {
    进度条_替换->setVisible(running);
    // The bar is reset both when a job starts and when it ends, so the next job starts from zero.
    进度条_替换->setValue(0);
    按钮_取消->setVisible(running);
    // Only Cancel stays usable while a job runs, so no second command can start from these
    // buttons.
    for (QPushButton* b : {按钮_查找下一个, 按钮_替换, 按钮_全部替换, 按钮_计数, 按钮_在所有页面中查找})
        b->setEnabled(!running);
}

void FindWindow::showProgress(int permille) {
    进度条_替换->setValue(permille);
}

void FindWindow::showSearch(const Search& s) {
    编辑框_查找内容->setText(s.needle);
    编辑框_替换为->setText(s.replacement);
    选择框_区分大小写->setChecked(s.matchCase);
    选择框_全字匹配->setChecked(s.wholeWord);
    选择框_正则表达式->setChecked(s.regex);
    选择框_循环查找->setChecked(s.wrapAround);
    选择框_所有页面->setChecked(s.allPages);
    (s.upward ? 单选框_向上 : 单选框_向下)->setChecked(true);
}

void FindWindow::takeSearch() {
    Search& s = finder(p_).search;
    s.needle = 编辑框_查找内容->text();
    s.replacement = 编辑框_替换为->text();
    s.matchCase = 选择框_区分大小写->isChecked();
    s.wholeWord = 选择框_全字匹配->isChecked();
    s.regex = 选择框_正则表达式->isChecked();
    s.wrapAround = 选择框_循环查找->isChecked();
    s.allPages = 选择框_所有页面->isChecked();
    // Only the up button is read: any state other than up counts as down.
    s.upward = 单选框_向上->isChecked();
}

namespace {

// Example: a selection made of the single byte xFF decodes to U+FFFD, which encodes back as EF BF
// BD. The round trip does not match, so the field keeps its earlier text.
void open(app::Program& p, FindWindow::Mode mode) {
    Finder& f = finder(p);
    // A selection within one line is what the user wants to find.
    platform::EditBox& box = *p.window->编辑框_文本显示;
    const std::string selected = box.hasSelection() ? box.selectedUtf8() : std::string();
    const QString selection = QString::fromUtf8(selected);
    const bool usable = !selected.empty() && selected.find_first_of("\r\n") == std::string::npos &&
                        selection.toUtf8().toStdString() == selected; // no bytes of no character
    FindWindow* window = f.window;
    const bool fresh = !window;
    if (fresh) {
        window = new FindWindow(p, p.window);
        f.window = window;
    }
    window->setMode(mode);
    // When the selection is not usable, the field keeps the last needle; selecting it all lets
    // typing replace it.
    if (usable) window->编辑框_查找内容->setText(selection);
    window->编辑框_查找内容->setFocus();
    window->编辑框_查找内容->selectAll();
    // fresh tells presentOverMainWindow whether the window was just created.
    app::presentOverMainWindow(*window, *p.window, fresh);
}

} // namespace

void openFindWindow(app::Program& p) {
    open(p, FindWindow::Mode::Find);
}

void openReplaceWindow(app::Program& p) {
    open(p, FindWindow::Mode::Replace);
}

} // namespace find
