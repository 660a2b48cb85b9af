/*
 * Builds and drives the settings window. The constructor lays out controls at fixed places and
 * loads the saved opacity, association flag and interval into them. Only after that does it
 * connect each control to a handler, which applies the change at once and writes it to the
 * settings file or the page store. Colour choices go to the edit box and to the current page's
 * stored pair, and are refused when text and background would be equal. The interval box is
 * checked on every edit and falls back to the timer's stored period when the text cannot become a
 * number. The window is created hidden, found again by its object name, and closing only hides it.
 */
#include "settings/settings_window.h"

#include "app/frame.h"
#include "app/main_window.h"
#include "app/page_switching.h"
#include "app/settings_file.h"
#include "app/start.h"
#include "platform/system/files.h"
#include "platform/system/text_association.h"
#include "platform/text/codepage.h"
#include "platform/text/numbers.h"
#include "platform/widgets/small_window.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSignalBlocker>
#include <QWindow>

namespace settings {

namespace {

using platform::codepage::fromQString;

constexpr const char* kSection = "程序设置";

// The stored pair with one of its two parts replaced.
std::string withPart(const std::string& pair, int part, long colour) {
    // Reads the stored pair, overwrites the background (part 0) or the text colour (any other
    // part), and writes the pair back out as text.
    app::ColourPair c = app::readColourPair(pair);
    (part == 0 ? c.background : c.text) = colour;
    return app::colourPairText(c.background, c.text);
}

// Stores a colour of the current page: part 0 is the background, part 1 the text colour.
void storePageColour(app::Program& p, int part, long colour) {
    // Page 0 keeps its colours in firstPageColors. Any later page i keeps them in pageColors[i -
    // 1].
    const int i = app::currentPage(p);
    if (i == 0) {
        p.store.firstPageColors[static_cast<std::size_t>(part)] = colour;
        return;
    }
    std::vector<std::string>& pairs = p.store.pageColors;
    // With no pairs, or a page past the end, nothing is stored. For example, page 3 with only two
    // pairs returns here, while page 2 writes pageColors[1].
    if (pairs.empty() || static_cast<std::size_t>(i) > pairs.size()) return;
    pairs[static_cast<std::size_t>(i - 1)] = withPart(pairs[static_cast<std::size_t>(i - 1)], part, colour);
}

enum class IntervalText { Number, Unfinished, Refused };

// A number of minutes is digits with at most one decimal point, full-width forms and blanks
// around allowed; an empty box or a lone point may still become one.
IntervalText readInterval(const QString& text) {
    // Accepts "5", "5.", ".5" and "12.25", with blanks around them.
    static const QRegularExpression number(R"(^\s*(\d+\.?\d*|\.\d+)\s*$)");
    // An empty box, blanks only, or a lone "." counts as unfinished; anything else, such as
    // "1.2.3" or "abc", is refused.
    static const QRegularExpression unfinished(R"(^\s*\.?\s*$)");
    // NFKC normalisation turns full-width digits and points into ASCII first, so "５" matches as
    // "5".
    const QString plain = text.normalized(QString::NormalizationForm_KC);
    if (number.match(plain).hasMatch()) return IntervalText::Number;
    return unfinished.match(plain).hasMatch() ? IntervalText::Unfinished : IntervalText::Refused;
}

} // namespace

QString minutesText(int periodMs) {
    // Milliseconds become minutes; for example 90000 gives 1.5.
    return QString::fromStdString(platform::numbers::decimalText(periodMs / 60000.0));
}

SettingsWindow::SettingsWindow(app::Program& program, QWidget* owner)
    : QWidget(owner, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                         Qt::MSWindowsFixedSizeDialogHint),
      p_(program) {
    platform::closeOnEscape(*this);
    setObjectName("SettingsWindow");
    setWindowTitle("程序设置");
    // A guess at the frame's size; fitOuterSize corrects it once the window is shown and its real
    // frame margins are known.
    setFixedSize(kOuterWidth - 6, kOuterHeight - 26); // until the window manager's frame is known
    QFont small = font();
    small.setPixelSize(12);
    setFont(small);
    build();
    // Runs before any signal is connected, so loading the slider and the box neither applies nor
    // writes anything.
    loadSavedState();
    setWindowIcon(owner->windowIcon());
    app::centreOverMainWindow(*this, *owner);

    // onUserChange fires only for a colour chosen in the dialog. The silent setColour calls from
    // showEditBoxColours therefore never store page colours.
    颜色选择器->onUserChange = [this] { onBackgroundChosen(); };
    颜色选择器_前景色->onUserChange = [this] { onTextColourChosen(); };
    connect(选择框_所有, &QCheckBox::clicked, this, [this] { onCopyToAllClicked(); });
    connect(选择框_默认记事本, &QCheckBox::clicked, this, [this] { onAssociationClicked(); });
    connect(滑块条1, &QSlider::valueChanged, this, [this](int position) { onSliderMoved(position); });
    connect(组合框1, &QComboBox::editTextChanged, this,
            [this](const QString& text) { onIntervalEdited(text); });
    // When editing ends on text that is not a number, such as an empty box, the timer's stored
    // interval is shown again.
    connect(组合框1->lineEdit(), &QLineEdit::editingFinished, this, [this] {
        if (readInterval(组合框1->currentText()) != IntervalText::Number) showStoredInterval(false);
    });
}

SettingsWindow::~SettingsWindow() {
    // The box loses the focus as the children go, after this window's own part is gone.
    组合框1->lineEdit()->disconnect(this);
}

void SettingsWindow::build() {
    // Creates a named label at a fixed place, owned by this window.
    auto label = [this](const char* name, const char* text, QRect place) {
        auto* l = new QLabel(text, this);
        l->setObjectName(name);
        l->setGeometry(place);
        return l;
    };
    标签1 = label("标签1", "文本背景色：", {4, 10, 74, 24});
    颜色选择器 = new ColourPicker(p_, "颜色选择器", this);
    颜色选择器->setGeometry(79, 10, 70, 24);
    标签2 = label("标签2", "文本前景色：", {4, 60, 74, 24});
    颜色选择器_前景色 = new ColourPicker(p_, "颜色选择器_前景色", this);
    颜色选择器_前景色->setGeometry(79, 60, 70, 24);

    选择框_所有 = new QCheckBox("现有页面使用本页属性", this);
    选择框_所有->setObjectName("选择框_所有");
    选择框_所有->setGeometry(215, 15, 140, 17);
    选择框_默认记事本 = new QCheckBox("设置为系统默认记事本", this);
    选择框_默认记事本->setObjectName("选择框_默认记事本");
    选择框_默认记事本->setGeometry(216, 48, 144, 32);

    标签3 = label("标签3", "自动报时设置：", {3, 106, 81, 24});
    组合框1 = new QComboBox(this);
    组合框1->setObjectName("组合框1");
    组合框1->setEditable(true);
    // Typed values are never added to the list of choices.
    组合框1->setInsertPolicy(QComboBox::NoInsert);
    // What is typed is what is stored: no completion from the list ("5" must not become 50).
    组合框1->setCompleter(nullptr);
    组合框1->addItems({"10", "20", "30", "40", "50", "60", "90", "120"});
    组合框1->setGeometry(85, 109, 64, 20);
    // Only a starting value; loadSavedState replaces it with the timer's period.
    组合框1->setEditText("30");

    标签4 = label("标签4", "程序透明度调节:", {1, 143, 87, 15});
    滑块条1 = new QSlider(Qt::Horizontal, this);
    滑块条1->setObjectName("滑块条1");
    滑块条1->setGeometry(4, 161, 366, 37); // the handle whole at either end
    // onSliderMoved stores 255 - position, so positions 1 to 100 give opacity values 254 down to
    // 155.
    滑块条1->setRange(1, 100);
    // Set before the slider is connected, so no opacity is applied or written here.
    滑块条1->setValue(1);
    滑块条1->setPageStep(5);
    滑块条1->setSingleStep(1);
    滑块条1->setTickPosition(QSlider::TicksBelow);
    滑块条1->setTickInterval(5);
}

void SettingsWindow::loadSavedState() {
    const std::string opacity = app::readSetting(p_, kSection, "程序透明度");
    if (!opacity.empty()) { // as the main window took it at start
        const long long v = app::savedOpacity(opacity);
        // The slider shows 255 minus the saved value; for example, 230 puts it at 25. QSlider
        // clamps any value outside 1 to 100.
        滑块条1->setValue(static_cast<int>(255 - v));
        app::applyOpacity(*this, v);
    }
    if (app::readSetting(p_, kSection, "是否为默认") == fromQString("是"))
        选择框_默认记事本->setChecked(true);
    // The box shows the running timer's period, not a separately saved text.
    组合框1->setEditText(minutesText(p_.window->时钟_自动报时->period()));
}

void SettingsWindow::fitOuterSize() {
    const QMargins frame = windowHandle() ? windowHandle()->frameMargins() : QMargins();
    // Before the window has a native frame, the margins are null and the guessed size stays. With
    // margins of 3, 23, 3 and 3, the inside becomes 374 x 198.
    if (frame.isNull()) return;
    setFixedSize(kOuterWidth - frame.left() - frame.right(), kOuterHeight - frame.top() - frame.bottom());
}

void SettingsWindow::showEditBoxColours() {
    颜色选择器->setColour(p_.window->编辑框_文本显示->background());
    颜色选择器_前景色->setColour(p_.window->编辑框_文本显示->foreground());
}

void SettingsWindow::closeEvent(QCloseEvent* event) {
    // Closing only hides: the window and its controls keep their state for the next showing.
    hide();
    // Ignoring the event keeps the widget from closing, after hide() has already taken it off
    // screen.
    event->ignore();
}

void sayColoursMustDiffer(app::Program& p, QWidget* over) {
    app::suspendTopmost(p, 1);
    p.ui->message(over, {"如果前景色和背景色相同的话，阅读就没有意义了！", "错误！", platform::Buttons::Ok,
                         platform::Icon::Information});
    app::suspendTopmost(p, 0);
}

bool SettingsWindow::refuseEqualColours() {
    // Returns false as long as the two pickers differ. Otherwise it shows the message and returns
    // true, and the caller puts the refused picker back to the edit box's colour.
    if (颜色选择器->colour() != 颜色选择器_前景色->colour()) return false;
    sayColoursMustDiffer(p_, this);
    return true;
}

void SettingsWindow::onBackgroundChosen() {
    platform::EditBox& box = *p_.window->编辑框_文本显示;
    if (refuseEqualColours()) {
        // Silent, so no second onBackgroundChosen runs.
        颜色选择器->setColour(box.background());
        return;
    }
    // The edit box keeps its text colour, and the new background is stored as part 0 of the
    // current page.
    box.setColours(颜色选择器->colour(), box.foreground());
    storePageColour(p_, 0, 颜色选择器->colour());
}

void SettingsWindow::onTextColourChosen() {
    platform::EditBox& box = *p_.window->编辑框_文本显示;
    if (refuseEqualColours()) {
        颜色选择器_前景色->setColour(box.foreground());
        return;
    }
    // The background stays, and the new text colour is stored as part 1 of the current page.
    box.setColours(box.background(), 颜色选择器_前景色->colour());
    storePageColour(p_, 1, 颜色选择器_前景色->colour());
}

void SettingsWindow::onCopyToAllClicked() {
    // Only checking the box copies anything; unchecking it does nothing, and the box is never
    // unchecked here.
    if (!选择框_所有->isChecked()) return;
    app::suspendTopmost(p_, 1);
    const long background = 颜色选择器->colour();
    const long text = 颜色选择器_前景色->colour();
    // Every stored page pair and the first page's colours take the two picker colours, whatever
    // each page had before.
    for (std::string& pair : p_.store.pageColors)
        pair = app::colourPairText(background, text);
    p_.store.firstPageColors = {background, text};
    p_.ui->message(
        this, {"所有窗口使用本页属性完毕！", "信息", platform::Buttons::Ok, platform::Icon::Information});
    app::suspendTopmost(p_, 0);
}

void SettingsWindow::onAssociationClicked() {
    using platform::association::OpenerResult;
    const bool on = 选择框_默认记事本->isChecked();
    const OpenerResult r =
        platform::association::setTextFileOpener(on, QCoreApplication::applicationFilePath());
    // Only these two outcomes count as failure; any other outcome records the new flag below.
    if (r.outcome == OpenerResult::PathRefused || r.outcome == OpenerResult::Unreadable) {
        // Nothing was changed: the box shows what is in force and the flag stays as it was.
        选择框_默认记事本->setChecked(!on);
        const QString reason =
            r.outcome == OpenerResult::PathRefused
                ? QString("程序的路径含有换行符或制表符，桌面文件中写不下")
                : QString("这个文件无法读取（%1），改写它会丢失其中的其他设置").arg(r.reason);
        app::suspendTopmost(p_, 1);
        p_.ui->message(
            this, {QString("%1：%2\r\n原因：%3")
                       .arg(on ? "没有设置为系统默认记事本" : "没有恢复原来的默认记事本", r.path, reason),
                   "设置失败", platform::Buttons::Ok, platform::Icon::Error});
        app::suspendTopmost(p_, 0);
        return;
    }
    // Stored in the same encoding that loadSavedState compares against when it reads "是".
    app::writeSetting(p_, kSection, "是否为默认", fromQString(on ? "是" : "否"));
}

void SettingsWindow::onSliderMoved(int position) {
    // For example, position 25 gives 230. That value is applied to the main window and to this
    // window, and stored as the text "230".
    const long long t = 255 - position;
    app::applyOpacity(*p_.window, t);
    app::applyOpacity(*this, t);
    app::writeSetting(p_, kSection, "程序透明度", platform::numbers::integerToText(t));
}

void SettingsWindow::showStoredInterval(bool selected) {
    // Blocks editTextChanged while the text is replaced, so onIntervalEdited does not run on its
    // own output.
    const QSignalBlocker quiet(组合框1);
    组合框1->setEditText(minutesText(p_.window->时钟_自动报时->period()));
    if (selected) 组合框1->lineEdit()->selectAll(); // the next key replaces what was refused
}

void SettingsWindow::onIntervalEdited(const QString& text) {
    const IntervalText kind = readInterval(text);
    if (kind == IntervalText::Unfinished) return; // the stored value comes back when editing ends
    if (kind == IntervalText::Refused) {
        showStoredInterval(true);
        return;
    }
    // "1.5" minutes becomes 90000 ms, truncated, and announcementPeriod decides the period the
    // timer actually gets.
    const double minutes = platform::numbers::toNumber(text);
    const long long ms = platform::numbers::truncateToInteger(minutes * 60000);
    platform::Timer& timer = *p_.window->时钟_自动报时;
    timer.setPeriod(app::announcementPeriod(ms));
    app::writeSetting(p_, kSection, "报时时间", platform::numbers::integerToText(timer.period()));
    // Less than a minute counts as one, and the longest period is the timer's: the box says so.
    if (platform::numbers::toNumber(minutesText(timer.period())) != minutes) showStoredInterval(false);
}

void SettingsWindow::hideEvent(QHideEvent* event) {
    // Text left unfinished, such as "" or ".", is replaced by the stored interval, so the window
    // shows it when it next appears.
    if (readInterval(组合框1->currentText()) != IntervalText::Number) showStoredInterval(false);
    QWidget::hideEvent(event);
}

void loadSettingsWindow(app::Program& p) {
    // Owned by the main window as a direct child named "SettingsWindow", which is how
    // settingsWindow finds it.
    auto* window = new SettingsWindow(p, p.window);
    window->hide();
    // Refreshes the pickers only while the window is visible; openSettingsWindow refreshes them
    // each time it is shown.
    p.showColoursInSettings = [window](app::Program&) {
        if (window->isVisible()) window->showEditBoxColours();
    };
}

SettingsWindow* settingsWindow(app::Program& p) {
    return p.window->findChild<SettingsWindow*>("SettingsWindow", Qt::FindDirectChildrenOnly);
}

void openSettingsWindow(app::Program& p) {
    SettingsWindow* w = settingsWindow(p);
    // Before loadSettingsWindow has run there is no window, and the command does nothing.
    if (!w) return;
    w->showEditBoxColours();
    w->show();
    // After show(), because the frame margins fitOuterSize needs exist only once the window is on
    // screen.
    w->fitOuterSize();
    w->raise();
    w->activateWindow();
}

} // namespace settings
