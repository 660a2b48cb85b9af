#pragma once
// SettingsWindow: the current page's colours (and their copy to every page), the text-file
// association, the announcement interval and the windows' opacity. Every change takes effect
// and is written to the settings file at once. Created hidden at start and only ever hidden.
#include "app/program.h"
#include "settings/colour_picker.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QSlider>
#include <QWidget>

namespace settings {

class SettingsWindow : public QWidget {
    Q_OBJECT
  public:
    SettingsWindow(app::Program& program, QWidget* owner);
    ~SettingsWindow() override;

    QLabel* 标签1;
    ColourPicker* 颜色选择器;
    QLabel* 标签2;
    ColourPicker* 颜色选择器_前景色;
    QCheckBox* 选择框_所有;
    QCheckBox* 选择框_默认记事本;
    QLabel* 标签3;
    QComboBox* 组合框1;
    QLabel* 标签4;
    QSlider* 滑块条1;

    static constexpr int kOuterWidth = 380;
    static constexpr int kOuterHeight = 224;

    // The pickers take the edit box's current colours.
    void showEditBoxColours();
    // Makes the outer size 380 x 224 once the window manager's frame is known.
    void fitOuterSize();

  protected:
    void closeEvent(QCloseEvent* event) override;
    // An interval left unfinished (an empty box) shows the stored one again.
    void hideEvent(QHideEvent* event) override;

  private:
    void build();
    void loadSavedState();
    void onBackgroundChosen();
    void onTextColourChosen();
    bool refuseEqualColours();
    void onCopyToAllClicked();
    void onAssociationClicked();
    void onSliderMoved(int position);
    void onIntervalEdited(const QString& text);
    // The box shows the stored interval; selected, the next key typed replaces it.
    void showStoredInterval(bool selected);

    app::Program& p_;
};

// Creates the window, hidden; run once at start.
void loadSettingsWindow(app::Program& p);
// The window created at start (nullptr before).
SettingsWindow* settingsWindow(app::Program& p);
// The menu item and toolbar button: pickers from the edit box, then shown.
void openSettingsWindow(app::Program& p);

// Refuses a text colour equal to the background, over the given window.
void sayColoursMustDiffer(app::Program& p, QWidget* over);

// The announcement period in minutes as the combo box shows it: 13 significant digits at
// most, no trailing zeros.
QString minutesText(int periodMs);

} // namespace settings
